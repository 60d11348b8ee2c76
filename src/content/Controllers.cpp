/*
 * Turns lists of clip names and lengths into animator controllers, and extends a finished clip by
 * looking it up, changing a copy and adding that back under its name.
 */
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
        // One name serves as clip and trigger: the entry {"Hide", 0.25f} is started by the trigger
        // "Hide".
        controller->AddClip(animation).MapTrigger(clip, clip);
    }
    return controller;
}

void AddCanvasFade(engine::AnimatorController& controller, const std::string& clip, float from, float to) {
    const engine::AnimationClip* found = controller.FindClip(clip);
    if (!found) return;
    // The lookup gives read-only access, so the curve goes onto a copy.
    engine::AnimationClip fade = *found;
    fade.curves.push_back({engine::AnimatedProperty::CanvasGroupAlpha,
                           engine::AnimationCurve::Linear(0, from, fade.length, to)});
    controller.AddClip(fade);
}

}  // namespace content
