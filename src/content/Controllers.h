#pragma once
// Authored animator controllers: the clips of a scene part and the triggers that start them.
//
// A clip made by MakeController moves what its state name says on the animator's own object:
// "Show", "Open" and "Appear" scale it in from nothing; "Hide", "Close" and "Hide Unscaled"
// scale it out to nothing, which takes it out of the picture and out of reach of presses;
// "Pop", "SimplePop", "Pulse", "Pulsate" and "Idle" swell and settle; "Jump" hops; "Select"
// grows it and keeps it grown, "Deselect" brings it back; "Empty" shakes it. Scale moves are
// relative to the object's own size. Other states start with no motion and get theirs from
// SetMotion.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Animator.h"

namespace content {

/// A controller whose triggers each start a clip of the same name and length (seconds), each with
/// its state's standard motion (see above).
std::shared_ptr<engine::AnimatorController> MakeController(const std::string& name,
                                                           std::initializer_list<std::pair<const char*, float>> clips);

/// The standard motion of a state name over a clip of `length` seconds (empty for other names).
std::vector<engine::AnimatedCurve> StandardMotion(const std::string& state, float length);

/// Gives the controller's clip `clip` these curves in place of its motion (a clip the controller
/// lacks is left alone).
void SetMotion(engine::AnimatorController& controller, const std::string& clip, std::vector<engine::AnimatedCurve> curves);

/// Makes the controller's clip `clip` fade the object's canvas group from `from` to `to` over the
/// clip's length in place of its motion (a clip the controller lacks is left alone).
void AddCanvasFade(engine::AnimatorController& controller, const std::string& clip, float from, float to);

/// The reward rays' controller: "Appear" scales the rays in while they turn.
std::shared_ptr<engine::AnimatorController> RaysController(float appearLength);

/// Curve helpers for authoring: keys joined by straight lines ...
engine::AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys);
/// ... and an on/off curve that switches to `to` at `at` seconds, `from` before.
engine::AnimationCurve Switch(float at, float from, float to);

}  // namespace content
