// The player's hand: its height on the vertical line through the origin, its rest point, its
// climb and descent speeds, its skin and the deep finger cut.
#pragma once

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Object.h"

class HandSkin;

class PlayerHand : public engine::Component {
public:
    /// Fraction of the hand below the blade, 0 to 1.
    float cutAmount = 0;
    float height = 0;
    engine::Ref<HandSkin> skin;
    bool deepCut = false;
    bool handPositionCalculated = false;
    /// Rest height the hand climbs back to.
    float handPointY = 0;
    float deepCutSpeed = 0.04f;

    void Awake() override;

    /// Replaces the skin by a fresh copy of `skinTemplate` under the hand.
    void SetSkin(HandSkin* skinTemplate);
    /// One frame of climbing back to the rest point.
    void GoUp();
    /// One frame of descent at the speed of what the blade is cutting (`curveT` is not used).
    void GoDown(float curveT);
    /// Places the hand at (0, height, 0).
    void ApplyHeight();
    /// Sets the height and places the hand.
    void ApplyHeight(float value);
    /// Recomputes the rest point from the blender and the blendable still hanging.
    void CalculateHandPoint();
    /// Puts the hand at the blender's top.
    void SetToTopOfBlender();
    /// Shows the hand.
    void Enable();
    void SetHandPoint(float value) { handPointY = value; }
    /// The blending curve of the current blendable (or the shared one chosen by the tuning).
    const engine::AnimationCurve& GetBlendingCurve() const;
    /// The deep finger cut: heavy gore, sound and a strong shake, once.
    void GetDeepCut();
};
