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

}  // namespace content
