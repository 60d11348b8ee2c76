#pragma once
// The button in front of every rewarded advert: disabled with a loading look until the SDK
// reports an advert ready for its place.

#include <memory>
#include <string>

#include "platform/Animator.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"
#include "platform/UI.h"

class WatchAdButton : public engine::Button {
public:
    /// The rewarded place name.
    std::string adKey;
    /// The loading and the ready looks.
    engine::Ref<engine::SceneObject> loadingHolder;
    engine::Ref<engine::SceneObject> contentHolder;
    /// The platform badges; either may be missing.
    engine::Ref<engine::SceneObject> watchAdIOS;
    engine::Ref<engine::SceneObject> watchAdAndroid;
    /// Polls (without the delay) whenever the button is enabled.
    bool checkAdOnEnable = true;
    /// Scaled seconds a CheckAd(false) waits before it polls.
    float waitDelay = 1;
    /// Animator controllers of the two looks; either may be missing.
    std::shared_ptr<engine::AnimatorController> loadingADAnimator;
    std::shared_ptr<engine::AnimatorController> loadedADAnimator;
    /// True while a wait runs.
    bool checkingForAd = false;

    /// The animator id of "Idle".
    static int IDLE();

    /// Stops a running wait and starts a new one: loading look, then (after `waitDelay` unless
    /// `onEnable`) polls each frame until an advert is ready, then the ready look.
    void CheckAd(bool onEnable);
    /// True when a rewarded advert for `adKey` can be shown now (always in the authoring editor).
    bool AdAvailable() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence WaitForAd(bool onEnable);
    void SetLook(const std::shared_ptr<engine::AnimatorController>& controller);
    engine::SequenceSlot waiting_{*this};
};
