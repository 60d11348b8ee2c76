/*
 * Turns state names and lengths into animator controllers. MakeController asks StandardMotion for
 * curves by clip name, stores the clip and maps a trigger of the same name to it. SetMotion and
 * AddCanvasFade swap the curves of a clip that is already in the controller, so they have to come
 * after it. StandardMotion scales its key times by the clip length, so a motion ends together with
 * its clip.
 */
#include "content/Controllers.h"

#include <vector>

namespace content {

using engine::AnimatedCurve;
using engine::AnimatedProperty;

// Keys must be given in time order, since each slope comes from neighbours as listed. The first
// key's incoming and the last key's outgoing tangent keep the Keyframe defaults; an empty list or
// a single key skips the loop.
engine::AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys) {
    std::vector<engine::Keyframe> frames;
    for (const auto& [t, v] : keys) frames.emplace_back(t, v);
    // Straight segments: each key leaves towards the next one and arrives from the previous one.
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const float dt = frames[i + 1].time - frames[i].time;
        // Two keys at the same time form a step, and the guard gives them slope 0 instead of
        // dividing by zero. For "Show" over 1 second the first segment gets 1.1 / 0.7, about 1.57,
        // and the second -0.1 / 0.3, about -0.33.
        const float slope = dt > 0 ? (frames[i + 1].value - frames[i].value) / dt : 0.0f;
        frames[i].outTangent = slope;
        frames[i + 1].inTangent = slope;
    }
    return engine::AnimationCurve(std::move(frames));
}

engine::AnimationCurve Switch(float at, float from, float to) { return Keys({{0, from}, {at, from}, {at, to}}); }

namespace {
AnimatedCurve Scale(engine::AnimationCurve curve) { return {AnimatedProperty::Scale, std::move(curve), "", true}; }
}  // namespace

std::vector<AnimatedCurve> StandardMotion(const std::string& state, float l) {
    if (state == "Show" || state == "Open" || state == "Appear")
        return {Scale(Keys({{0, 0}, {0.7f * l, 1.1f}, {l, 1}}))};
    if (state == "Hide" || state == "Close" || state == "Hide Unscaled")
        return {Scale(Keys({{0, 1}, {0.3f * l, 1.1f}, {l, 0}}))};
    if (state == "Pop") return {Scale(Keys({{0, 1}, {0.4f * l, 1.25f}, {l, 1}}))};
    if (state == "SimplePop") return {Scale(Keys({{0, 1}, {0.5f * l, 1.15f}, {l, 1}}))};
    if (state == "Pulse" || state == "Pulsate") return {Scale(Keys({{0, 1}, {0.5f * l, 1.12f}, {l, 1}}))};
    if (state == "Idle") return {Scale(Keys({{0, 1}, {0.5f * l, 1.05f}, {l, 1}}))};
    if (state == "Select") return {Scale(Keys({{0, 1}, {0.6f * l, 1.18f}, {l, 1.12f}}))};
    // Starts at the 1.12 where "Select" ends, so the size does not jump between the two; change
    // both values together.
    if (state == "Deselect") return {Scale(Keys({{0, 1.12f}, {l, 1}}))};
    if (state == "Jump")
        return {{AnimatedProperty::AnchoredPositionY, Keys({{0, 0}, {0.4f * l, 40}, {0.8f * l, -6}, {l, 0}}), "", true}};
    if (state == "Empty")
        return {{AnimatedProperty::RotationZ, Keys({{0, 0}, {0.25f * l, -12}, {0.5f * l, 10}, {0.75f * l, -6}, {l, 0}}), "", true}};
    return {};
}

std::shared_ptr<engine::AnimatorController> MakeController(const std::string& name,
                                                           std::initializer_list<std::pair<const char*, float>> clips) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = name;
    for (const auto& [clip, length] : clips) {
        engine::AnimationClip animation;
        animation.name = clip;
        animation.length = length;
        animation.curves = StandardMotion(clip, length);
        controller->AddClip(animation).MapTrigger(clip, clip);
    }
    return controller;
}

std::shared_ptr<engine::AnimatorController> RaysController(float l) {
    auto controller = MakeController("RewardRays", {{"Appear", l}});
    // SetMotion drops the standard curves, so the scale is listed again beside the turn.
    SetMotion(*controller, "Appear",
              {Scale(Keys({{0, 0}, {0.7f * l, 1.1f}, {l, 1}})),
               {AnimatedProperty::RotationZ, Keys({{0, -40}, {l, 0}}), "", true}});
    return controller;
}

void SetMotion(engine::AnimatorController& controller, const std::string& clip, std::vector<AnimatedCurve> curves) {
    const engine::AnimationClip* found = controller.FindClip(clip);
    if (!found) return;
    // Works on a copy because FindClip gives a const clip. Length, events and the other settings
    // carry over, and the unchanged name still fits the trigger mapped to it.
    engine::AnimationClip changed = *found;
    changed.curves = std::move(curves);
    controller.AddClip(changed);
}

void AddCanvasFade(engine::AnimatorController& controller, const std::string& clip, float from, float to) {
    const engine::AnimationClip* found = controller.FindClip(clip);
    if (!found) return;
    SetMotion(controller, clip, {{AnimatedProperty::CanvasGroupAlpha, engine::AnimationCurve::Linear(0, from, found->length, to)}});
}

}  // namespace content
