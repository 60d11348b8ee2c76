#pragma once
// The widget over one upgradable bar fixture: the price of its next level with a coin button (or,
// for the cheapest fixture once per cool-down, an advert button), an icon telling whether an
// upgrade is possible, and for a fixture that earns money its income, a fill with the time left in
// the period, and the collection once a period has passed.

#include <string>
#include <vector>

#include "gameplay/UpgradeSlotView.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"
#include "platform/UI.h"

class BarUpgradeScreen;
class Upgradable;
class WatchAdButton;

class UpgradeUIElement : public UpgradeSlotView {
public:
    /// The look of the coin button when the player can pay and when not.
    struct UpgradeButtonData {
        float buttonAlpha = 1;
        engine::Color textColor = engine::Color::white();
        engine::Color outlineColor = engine::Color::black();
        std::string buttonSprite;
    };

    static const int POP_TRIGGER;
    static const int PULSATE_BOOL;
    static const int JUMP_TRIGGER;
    static const int EMPTY_TRIGGER;
    static const int HIDE_TRIGGER;
    static const int JUMP_SHOW_BOOL;

    engine::Ref<engine::Animator> notEnoughCoinAnimator;
    engine::Ref<engine::Animator> iconAnimator;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<WatchAdButton> adUpgradeButton;
    engine::Ref<engine::SceneObject> upgradeButtonsContent;
    engine::Ref<engine::SceneObject> incomeObject;
    engine::Ref<engine::SceneObject> incomeProgressObject;
    engine::Ref<engine::SceneObject> barProgress;
    engine::Ref<engine::SceneObject> textProgress;
    /// The collect coin: shown only while a generator has income to collect.
    engine::Ref<engine::SceneObject> collectObject;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> progressIcon;
    engine::Ref<engine::Image> progressFill;
    std::string haveUpgradeIcon;
    std::string haveUpgradeAdIcon;
    std::vector<engine::Ref<engine::Text>> incomeValues;
    engine::Ref<engine::Text> incomeTime;
    UpgradeButtonData haveCoinsButton;
    UpgradeButtonData noCoinsButton;
    engine::Ref<engine::Animator> buttonAnimator;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Image> buttonImage;
    engine::Ref<engine::Image> coinOutline;
    engine::Ref<engine::Outline> costOutline;
    engine::Ref<engine::Text> upgradeCost;
    engine::Ref<Upgradable> representingUpgradable;
    bool upgradeAvailable = false;
    bool advancedProgress = false;
    engine::Ref<BarUpgradeScreen> upgradeScreen;
    engine::Coroutine generateLoop;
    engine::SequenceSlot hideSequnce{*this};

    /// Links the widget and the fixture both ways, places and refreshes it.
    bool Setup(Upgradable* upgradable, BarUpgradeScreen* screen);
    void RefreshPositions() override;
    /// Shows the price, the buttons, the icon and the income; true when the income can be collected.
    bool RefreshButton();
    void IconAnimationStatus(bool iconActive);
    void Select() override;
    void Deselect() override;
    /// Taps the fixture (nothing before the first bar upgrade was made).
    void SelectUpgradable(bool playSound);
    /// True when a generator has earned something.
    bool CollectReady() const;
    void StopTimerLoopCoroutine();
    /// Collects the earned income times `modifier`.
    void Collect(int modifier);
    /// True once the advert upgrade's cool-down has passed.
    static bool IsAdAvailable();

    // ---- button handlers ----
    void UpgradeCurrencyButton();
    void UpgradeAdButton();
    void CollectButton();
    void ToggleProgressButton();
    void ToggleProgressVisuals(bool newValue);
    void PlayNotEnoughCoins();

private:
    bool AdOffer() const;
    bool HaveCoins() const;
    void SetupButton(bool haveCoins);
    void Upgrade(bool forAd);
    void ShowIcon(bool shown);
    bool IconShowsUpgrade() const;
    engine::Sequence IncomeLoop();
    engine::Sequence HideIconSequence();
};
