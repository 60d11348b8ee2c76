#include "content/Controllers.h"

namespace content {

std::shared_ptr<engine::AnimatorController> MakeController(const std::string& name,
                                                           std::initializer_list<std::pair<const char*, float>> clips) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = name;
    for (const auto& [clip, length] : clips) {
        engine::AnimationClip animation;
        animation.name = clip;
        animation.length = length;
        controller->AddClip(animation).MapTrigger(clip, clip);
    }
    return controller;
}

}  // namespace content
