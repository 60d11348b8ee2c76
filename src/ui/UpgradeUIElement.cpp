/*
 * Drives the widget that sits over one bar fixture: its place on the canvas, its upgrade icon and
 * buttons, and the countdown and collecting of its income. Setup ties widget and fixture together,
 * and RefreshButton then redraws the state from the fixture, the balance, the advert cooldown and
 * the tutorial flags in the save. While income is still gathering, RefreshButton starts
 * IncomeLoop, which calls RefreshButton again once there is something to collect. Coin and advert
 * purchases meet in Upgrade, which hands them to the BarUpgradeScreen; Collect pays through the
 * same screen.
 */
#include "ui/UpgradeUIElement.h"

#include "foundation/ShowObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/CatalogueSounds.h"
#include "data/PelmoraApp.h"
#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "foundation/Audio.h"
#include "foundation/QuorvelMath.h"
#include "foundation/QuorvelUI.h"
#include "foundation/WatchAdButton.h"
#include "gameplay/BarController.h"
#include "gameplay/GameLogic.h"
#include "gameplay/World.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/PelmoraSdk.h"
#include "ui/BarUpgradeScreen.h"
#include "ui/CurrencyUI.h"
#include "ui/GameUI.h"

const int UpgradeUIElement::POP_TRIGGER = engine::Animator::StringToHash("Pop");
const int UpgradeUIElement::PULSATE_BOOL = engine::Animator::StringToHash("Pulsate");
const int UpgradeUIElement::JUMP_TRIGGER = engine::Animator::StringToHash("Jump");
const int UpgradeUIElement::EMPTY_TRIGGER = engine::Animator::StringToHash("Empty");
const int UpgradeUIElement::HIDE_TRIGGER = engine::Animator::StringToHash("Hide");
const int UpgradeUIElement::JUMP_SHOW_BOOL = engine::Animator::StringToHash("JumpShow");

namespace {
constexpr float INCOME_LOOP_PERIOD = 0.25f;
constexpr float ICON_HIDE_TIME = 0.25f;

BarController* Bar() {
    World* world = The::world.Get();
    return world ? world->bar.Get() : nullptr;
}

double Balance() { return Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars); }

int OverallLevel() { return Var::gameSaveData.levelPack.overallLevel; }

using objects::Show;

void Click() {
    if (GameUI* ui = The::gameUI.Get()) ui->ClickFeedback(HapticTypes::Selection);
}
}  // namespace

// The cooldown counts from the last upgrade advert and its end is inclusive: with a cooldown of
// 60, the offer is back at exactly 60 elapsed seconds.
bool UpgradeUIElement::IsAdAvailable() {
    const std::int64_t elapsed =
        BarIncome::SecondsBetween(Var::gameSaveData.lastUpgradeAdWatched, engine::Clock::UtcNowTicks());
    return elapsed >= PelmoraGameConfig::Current().barUpgradeForAdCooldown;
}

// At most the bar's cheapest fixture carries the advert offer, and no fixture does during the bar
// tutorial. This asks only about the cooldown, not whether an advert is loaded.
bool UpgradeUIElement::AdOffer() const {
    const BarController* bar = Bar();
    return IsAdAvailable() && bar && representingUpgradable && bar->cheapestUpgradable.Get() == representingUpgradable.Get() &&
           !Var::gameSaveData.barTutorial;
}

// An exact balance is enough: 100 coins buy a price of 100. Without a fixture the answer is false,
// so callers need no check of their own.
bool UpgradeUIElement::HaveCoins() const {
    return representingUpgradable && Balance() >= representingUpgradable->GetUpgradePrice();
}

void UpgradeUIElement::ShowIcon(bool shown) { Show(icon, shown); }

// Tells by the sprite whether the image currently shows one of the two upgrade icons, so it is
// meaningful only after RefreshButton has chosen the sprite.
bool UpgradeUIElement::IconShowsUpgrade() const {
    return icon && icon->gameObject().activeSelf() && (icon->sprite == haveUpgradeIcon || icon->sprite == haveUpgradeAdIcon);
}

// Links both ways, and must set the fixture before the two refreshes that read it. Returns true
// when income is waiting to be collected. A null fixture is accepted: the widget then stays where
// it is and the result is false.
bool UpgradeUIElement::Setup(Upgradable* upgradable, BarUpgradeScreen* screen) {
    representingUpgradable = upgradable;
    upgradeScreen = screen;
    if (upgradable) upgradable->representingUIElement = this;
    RefreshPositions();
    return RefreshButton();
}

void UpgradeUIElement::RefreshPositions() {
    GameUI* ui = The::gameUI.Get();
    // The position is worked out once per call and does not follow the fixture by itself. If any
    // piece is missing, the widget keeps its last place.
    if (!rectTransform || !representingUpgradable || !representingUpgradable->uiElementPoint || !ui || !ui->canvasRect) return;
    rectTransform->SetAnchoredPosition(
        Quorvel::UI::UI::WorldToCanvas(*rectTransform, *representingUpgradable->uiElementPoint, *ui->canvasRect, false));
}

// Rebuilds the widget's state and returns true only when income is ready to collect. It also
// closes the button panel, so a caller that wants the panel open has to show it afterwards, as
// Select does.
bool UpgradeUIElement::RefreshButton() {
    Upgradable* fixture = representingUpgradable.Get();
    BarController* bar = Bar();
    Show(collectObject, false);
    if (!fixture || !bar) return false;
    const int price = fixture->GetUpgradePrice();
    if (upgradeCost) upgradeCost->text = Quorvel::Math::Math::GetNumberWithSuffix(static_cast<double>(price), 1, false);
    // Everything is hidden first because the block below turns on only one of the two buttons, and
    // none for a fixture at its highest level.
    Show(upgradeButtonsContent, false);
    Show(upgradeButton, false);
    Show(adUpgradeButton, false);

    const bool tutorial = Var::gameSaveData.barTutorial;
    // During the tutorial the icon starts out visible only on the bar slot once the overall level
    // is above 0, and on the roof slot once the first upgrade was made. This is a starting state;
    // the steps below may still hide it.
    ShowIcon(!tutorial || (bar->barSlot.Get() == fixture && OverallLevel() > 0) ||
             (bar->barRoofSlot.Get() == fixture && Var::gameSaveData.barFirstUpgradeMade));

    if (!fixture->AtMaxLevel()) {
        const bool adOffer = AdOffer();
        bool haveCoins = false;
        Show(adUpgradeButton, adOffer);
        Show(upgradeButton, !adOffer);
        // The advert offer goes before coins: the balance is not asked then, haveCoins stays false
        // and SetupButton uses the noCoinsButton look.
        if (!adOffer) haveCoins = HaveCoins();
        if (adOffer || haveCoins) {
            // Remembered for Deselect, which brings the icon back without working this out again.
            upgradeAvailable = true;
            if (icon) {
                icon->sprite = adOffer ? haveUpgradeAdIcon : haveUpgradeIcon;
                icon->color.a = 1;
            }
        } else {
            upgradeAvailable = false;
            ShowIcon(false);
        }
        SetupButton(haveCoins);
    } else {
        ShowIcon(false);
    }

    // At overall level 0 the tutorial opens the bar slot's panel without a selection, pulsating
    // only if the price can be paid.
    if (tutorial && bar->barSlot.Get() == fixture && OverallLevel() <= 0) {
        Show(upgradeButtonsContent, true);
        if (buttonAnimator) buttonAnimator->SetBool(PULSATE_BOOL, HaveCoins());
    }
    // At overall level 1 the upgrade icons stay hidden. The test compares sprites, so it has to
    // come after the sprite was set above.
    if (OverallLevel() == 1 && IconShowsUpgrade()) ShowIcon(false);
    IconAnimationStatus(true);

    Show(incomeObject, false);
    Show(incomeProgressObject, false);
    // Without data, or with the Increase type, there is nothing to collect here, so the progress
    // displays go and no loop is started.
    if (!fixture->data || fixture->data->incomeType == UpgradableData::IncomeType::Increase) {
        Show(barProgress, false);
        Show(textProgress, false);
        return false;
    }
    const float income = fixture->GetIncomeAmount();
    // The bar's increase is a percentage on top: an income of 200 with an increase of 15 shows 200
    // + 200 / 100 * 15 = 230.
    const std::string incomeText =
        Quorvel::Math::Math::GetNumberWithSuffix(income + income / 100 * bar->GetIncomeIncrease(), 1, false);
    for (auto& label : incomeValues)
        if (label) label->text = incomeText;
    const bool ready = CollectReady();
    Show(textProgress, false);
    Show(barProgress, fixture->level > 0 && !ready);
    Show(collectObject, ready);
    if (ready) return true;
    // Any earlier loop is stopped first, because each refresh that gets here starts a new one and
    // they would pile up on the game logic.
    StopTimerLoopCoroutine();
    if (GameLogic* logic = The::gameLogic.Get()) generateLoop = logic->StartCoroutine(IncomeLoop());
    return false;
}

void UpgradeUIElement::SetupButton(bool haveCoins) {
    const UpgradeButtonData& look = haveCoins ? haveCoinsButton : noCoinsButton;
    if (canvasGroup) canvasGroup->SetAlpha(look.buttonAlpha);
    if (buttonImage) buttonImage->sprite = look.buttonSprite;
    if (coinOutline) coinOutline->color = look.outlineColor;
    if (costOutline) costOutline->effectColor = look.outlineColor;
    if (upgradeCost) upgradeCost->color = look.textColor;
}

// RefreshButton passes true and fires a one-time trigger, jump or empty; Deselect passes false and
// sets the lasting JumpShow flag instead. At the highest level the icon is hidden and no animation
// is touched.
void UpgradeUIElement::IconAnimationStatus(bool iconActive) {
    if (!representingUpgradable) return;
    if (representingUpgradable->AtMaxLevel()) {
        ShowIcon(false);
        return;
    }
    const bool adOffer = AdOffer();
    const bool positive = adOffer || HaveCoins();
    if (!iconAnimator) return;
    if (iconActive)
        iconAnimator->SetTrigger(positive ? JUMP_TRIGGER : EMPTY_TRIGGER);
    else
        iconAnimator->SetBool(JUMP_SHOW_BOOL, positive);
}

// Only the Add type gathers income to collect. CalculateGeneratedAmount also reports the seconds
// gathered, which are not needed here.
bool UpgradeUIElement::CollectReady() const {
    const Upgradable* fixture = representingUpgradable.Get();
    if (!fixture || !fixture->data || fixture->data->incomeType != UpgradableData::IncomeType::Add) return false;
    double seconds = 0;
    return fixture->CalculateGeneratedAmount(seconds) > 0;
}

engine::Sequence UpgradeUIElement::IncomeLoop() {
    const engine::Ref<UpgradeUIElement> self = this;
    // The loop runs on the game logic and may outlast the widget, so `self` is tested before any
    // member is read in each round.
    while (self && representingUpgradable) {
        double seconds = 0;
        if (representingUpgradable->CalculateGeneratedAmount(seconds) > 0) {
            // The handle is cleared before the refresh, so that a StopTimerLoopCoroutine reached
            // from there does not stop the very coroutine that is running.
            generateLoop = {};
            RefreshButton();
            co_return;
        }
        const double period = static_cast<double>(BarIncome::GatherTime());
        // The share of the gather time that has passed: 50 seconds out of 200 fill a quarter. The
        // clamp holds it at full beyond that.
        if (progressFill)
            progressFill->SetFillAmount(engine::Mathf::Clamp01(engine::Mathf::InverseLerp(0, static_cast<float>(period),
                                                                                          static_cast<float>(seconds))));
        // The icon fades in from 0.4 to 1, starting half a second into the period: with a gather
        // time of 100.5, 50.5 seconds are halfway and give an alpha of 0.7.
        if (progressIcon)
            progressIcon->color.a = 0.4f + 0.6f * engine::Mathf::Clamp01(engine::Mathf::InverseLerp(
                                                      0.5f, static_cast<float>(period), static_cast<float>(seconds)));
        const std::string left = BarIncome::TimeLeftText(engine::Clock::UtcNowTicks(),
                                                         representingUpgradable->lastTimeCollected, BarIncome::GatherTime());
        // An empty text leaves the last countdown standing instead of blanking the label.
        if (incomeTime && !left.empty()) incomeTime->text = left;
        co_yield engine::WaitForSeconds{INCOME_LOOP_PERIOD};
    }
}

void UpgradeUIElement::StopTimerLoopCoroutine() {
    if (generateLoop)
        if (GameLogic* logic = The::gameLogic.Get()) logic->StopCoroutine(generateLoop);
    generateLoop = {};
}

void UpgradeUIElement::Select() {
    // Has to come before the panel is shown below, since the refresh hides it.
    RefreshButton();
    if (Var::gameSaveData.barFirstUpgradeMade) {
        // Kept in a member so that Deselect can break it off during its wait.
        hideSequnce.Run(HideIconSequence());
    } else if (iconAnimator) {
        iconAnimator->SetTrigger(EMPTY_TRIGGER);
    }
    Show(upgradeButtonsContent, true);
    if (buttonAnimator) buttonAnimator->SetBool(PULSATE_BOOL, HaveCoins());
}

engine::Sequence UpgradeUIElement::HideIconSequence() {
    if (iconAnimator) iconAnimator->SetTrigger(HIDE_TRIGGER);
    // Gives the hide animation its quarter second before the icon's object is switched off.
    co_yield engine::WaitForSeconds{ICON_HIDE_TIME};
    ShowIcon(false);
}

void UpgradeUIElement::Deselect() {
    // A hide still waiting must be stopped; otherwise it would switch the icon off a moment after
    // the next lines have shown it again.
    if (hideSequnce.IsRunning()) {
        hideSequnce.Stop();
        ShowIcon(false);
    }
    // upgradeAvailable is not updated for a fixture at its highest level and may still be true
    // from before. The call to IconAnimationStatus that follows hides the icon in that case, so
    // this order matters.
    ShowIcon(upgradeAvailable);
    IconAnimationStatus(false);
    Show(upgradeButtonsContent, false);
}

void UpgradeUIElement::SelectUpgradable(bool playSound) {
    // Before the first upgrade only the tutorial's prompt can buy; a save whose tutorial ended
    // without one (an older version let the forced upgrade be left) is not locked out for good.
    if ((!Var::gameSaveData.barFirstUpgradeMade && Var::gameSaveData.barTutorial) || !representingUpgradable) return;
    Click();
    representingUpgradable->Select();
    if (!playSound) return;
    // Read after the selection, so it reflects the widget as the selection left it. With too few
    // coins but the advert button visible, the normal opening sound plays.
    const bool adShown = adUpgradeButton && adUpgradeButton->gameObject().activeInHierarchy();
    if (!HaveCoins() && !adShown)
        PlayCatalogueSound(&ResourceManager::Sounds::NotEnoughCash);
    else
        PlayCatalogueSound(&ResourceManager::Sounds::openUpgrade);
}

void UpgradeUIElement::UpgradeCurrencyButton() {
    Click();
    // The balance is tested here because Upgrade itself does not look at it. A failed press buys
    // nothing and only gives feedback on the counter and the price.
    if (!HaveCoins()) {
        if (GameUI* ui = The::gameUI.Get(); ui && ui->currency) ui->currency->PlayPop(Var::CurrencyType::Dollars, 5);
        PlayNotEnoughCoins();
        return;
    }
    Upgrade(false);
}

void UpgradeUIElement::UpgradeAdButton() {
    Click();
    if (engine::Application::isEditor()) {
        Upgrade(true);
        return;
    }
    // The reward comes in a later frame: by then the widget may be gone with its scene.
    const engine::Ref<UpgradeUIElement> self = this;
    engine::Pelmora::showRewarded(PelmoraApp::AD_REWARDED_BAR_UPGRADE, [self](bool earned) {
        UpgradeUIElement* widget = self.Get();
        if (!widget) return;
        // Only an earned reward upgrades; otherwise the button is just told to check its advert
        // again.
        if (earned)
            widget->Upgrade(true);
        else if (widget->adUpgradeButton)
            widget->adUpgradeButton->CheckAd(false);
    });
}

void UpgradeUIElement::Upgrade(bool forAd) {
    Upgradable* fixture = representingUpgradable.Get();
    if (!fixture) return;
    // A fixture at level 0 starts its income clock at this moment, in the fixture and in the save,
    // so the time before the purchase earns nothing. This happens before the screen is called,
    // while the level still reads 0; later upgrades leave the clock running.
    if (fixture->level <= 0) {
        const std::int64_t now = engine::Clock::UtcNowTicks();
        fixture->lastTimeCollected = now;
        Var::gameSaveData.savedUpgradableDictionary[fixture->SaveName()].lastCollected = now;
        Var::gameSaveData.Save();
    }
    if (BarUpgradeScreen* screen = upgradeScreen.Get()) screen->Upgrade(forAd, fixture);
}

void UpgradeUIElement::CollectButton() {
    Click();
    Collect(1);
}

void UpgradeUIElement::Collect(int modifier) {
    Upgradable* fixture = representingUpgradable.Get();
    if (!fixture || !fixture->data || fixture->data->incomeType != UpgradableData::IncomeType::Add) return;
    double seconds = 0;
    // Rounded down before the modifier is applied: 12.7 with a modifier of 2 pays 24, not 25. An
    // amount below 1 becomes 0 and returns early, leaving the clock untouched so that it goes on
    // gathering.
    const double amount = std::floor(fixture->CalculateGeneratedAmount(seconds));
    if (amount <= 0) return;
    const std::int64_t now = engine::Clock::UtcNowTicks();
    // The clock is reset and saved before the screen pays, so the same income cannot be collected
    // a second time.
    fixture->lastTimeCollected = now;
    Var::gameSaveData.savedUpgradableDictionary[fixture->SaveName()].lastCollected = now;
    Var::gameSaveData.Save();
    // Multiplied and capped as a double, because converting a value beyond the int range would be
    // undefined.
    const double paid = std::min(amount * modifier, static_cast<double>(std::numeric_limits<int>::max()));
    if (BarUpgradeScreen* screen = upgradeScreen.Get())
        screen->Collect(static_cast<int>(paid), rectTransform ? &rectTransform->transform() : &transform());
    // With the clock reset, this takes the collect object away and starts the countdown again.
    RefreshButton();
}

void UpgradeUIElement::ToggleProgressButton() { ToggleProgressVisuals(!advancedProgress); }

// Shows either the bar or the text, never both, and remembers the choice for the next toggle.
void UpgradeUIElement::ToggleProgressVisuals(bool newValue) {
    advancedProgress = newValue;
    Show(barProgress, !newValue);
    Show(textProgress, newValue);
}

void UpgradeUIElement::PlayNotEnoughCoins() {
    if (notEnoughCoinAnimator) notEnoughCoinAnimator->SetTrigger(POP_TRIGGER);
    PlayCatalogueSound(&ResourceManager::Sounds::NotEnoughCash);
}
