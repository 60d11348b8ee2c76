#pragma once
// Authored animator controllers: the clips of a scene part and the triggers that start them.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "platform/Animator.h"

namespace content {

/// A controller whose triggers each start a clip of the same name and length (seconds).
std::shared_ptr<engine::AnimatorController> MakeController(const std::string& name,
                                                           std::initializer_list<std::pair<const char*, float>> clips);

/// Makes the controller's clip `clip` also fade the object's canvas group from `from` to `to`
/// over the clip's length (a clip the controller lacks is left alone).
void AddCanvasFade(engine::AnimatorController& controller, const std::string& clip, float from, float to);

}  // namespace content
