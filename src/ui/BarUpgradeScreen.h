#pragma once
// The screen over the bar in its upgrade view: one slot widget over each fixture, the in-game day,
// the waiting customer's order glass over its head, continue and settings buttons, the five-fold
// collection for a rewarded advert, and the bar tutorial (the first customers walking in, the
// forced first upgrade of the bar counter, the zoom-out on the tutorial's last day).

#include <vector>

#include "platform/Animator.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"
#include "platform/UI.h"
#include "ui/MenuScreen.h"
#include "ui/UpgradeUIElement.h"

class Upgradable;
class WatchAdButton;

class BarUpgradeScreen : public MenuScreen {
public:
    static const int IDLE_TRIGGER;
    static const int CAN_PULSATE_BOOL;

    engine::Ref<engine::RectTransform> elementsRectTransform;
    engine::Ref<engine::Animator> continueButtonAnimator;
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Button> firstEntranceCoinButton;
    engine::Ref<WatchAdButton> adClaimButton;
    engine::Ref<engine::Text> dayText;
    std::vector<engine::Ref<UpgradeUIElement>> upgradeUiElements;
    engine::Ref<engine::RectTransform> glassHolder;
    engine::Ref<engine::RectTransform> uiGlassRect;
    engine::Ref<UpgradeUIElement> upgradeUiElementTemplate;
    bool setupCompleted = false;
    bool continueButtonState = true;
    bool tutorialCustomerComingIn = false;
    engine::SequenceSlot disabledExitCoroutine{*this};

    void Open(bool useAnimation, bool setPreviousMenu) override;

    /// Sets the bar's cheapest fixture that can still be upgraded.
    void GetCheapestUpgradable();
    void SetContinueButtonAnimationStatus(bool canPulsate);
    /// Upgrades `fixture` (the calling widget's), or the bar's selected fixture when none is given;
    /// nothing when there is neither. Pays the price, or records the advert time.
    void Upgrade(bool forAd, Upgradable* fixture = nullptr);
    /// Pays out collected income with a coin flight from `startTransform`.
    void Collect(int amount, engine::Transform* startTransform);

    // ---- button handlers ----
    void BackButton();
    void InventoryButton();
    void SettingsButton();
    void FirstEntranceCoinSButton();
    void CollectForAdButton();
    void CollectButtonStatus(bool collectReady);

    /// True while the tutorial makes the player buy the counter's first upgrade before leaving.
    bool ForcedUpgradeWaiting() const;

private:
    void SetupElements();
    void PlaceGlassHolder();
    void RefreshElements();
    void StopElementLoops();
    void AutoSelect();
    void CollectFiveFold();
    void WalkInBarCustomers(bool markMoving);
    void DisableExitCoroutine(float delay);
    engine::Sequence DisableExitSequence(float delay);
    engine::Sequence ContinueButtonSequence();
    engine::Sequence CollectSequence(int amount);
    engine::Sequence BackSequence();
};
