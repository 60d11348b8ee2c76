// The blending input: reads the finger after every frame's updates, lowers the hand, cuts the
// blendable along its curve, scores the cut, fills the glass and cuts the finger when the player
// holds on too long.
#pragma once

#include <vector>

#include "gameplay/SceneOrder.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/UI.h"

class PlayerHand;

class Player : public engine::Component {
public:
    /// What the blade cuts in the current frame.
    enum class BlendingType { None = 0, Blendable = 1, Hand = 2, AfterBlendable = 3 };

    engine::Ref<PlayerHand> hand;
    bool reachedPerfect = false;
    BlendingType blendingType = BlendingType::None;
    float nextHandTickAmount = 0;
    bool cutting = false;
    bool touching = false;
    bool blendableCut = false;
    bool handCut = false;
    bool blendingEffectsActive = false;
    bool streamEffectActive = false;
    float bladePoint = 0;
    float handBottomPoint = 0;
    float handTopPoint = 0;
    float blendableBottomPoint = 0;
    float blendableTopPoint = 0;
    float blendablePerfectPoint = 0;
    float localCuttingCurveT = 0;
    float remoteBlendTime = 4;
    float curvedCutAmount = 0;
    float curvedCutAmountOffset = 0;
    std::vector<engine::RaycastResult> raycastResults;
    /// The press being held began on a UI element; it never blends until it is released.
    bool pressStartedOnUI = false;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    /// Its place in the scene's order (gameplay/SceneOrder.h says why).
    int ExecutionOrder() const override { return SceneOrder::PLAYER; }

private:
    void HandleControls();
    void HandlePressedFinger();
    void HandleReleasedFinger();
    void Blend();
    void CutFinger();
    void StopArmCutting();
    void RefreshBlendingEffects(float newCut, float currentCut);
    void StopBlendingEffects();
    void FixCutLine();
    bool PressBeganOnUI();
    engine::Sequence AuchSequence();
};
