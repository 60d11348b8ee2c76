/*
 * Builds and runs the bar's upgrade view from the saved game data and the scene's BarController.
 * Open builds the widgets on its first run and refreshes them later, then branches on the saved
 * tutorial flag and the day. Widgets call back into Upgrade and Collect, which change the saved
 * balance or start the coin flight, and then hide the exit buttons for a while when the rules ask
 * for it. Leaving runs through BackSequence, which swaps the scene to game mode behind the closed
 * curtain. World, bar, UI and resources are looked up on use and may be null, so most steps are
 * guarded rather than assumed.
 */
#include "ui/BarUpgradeScreen.h"

#include "foundation/ShowObject.h"

#include <algorithm>
#include <limits>

#include "data/PelmoraApp.h"
#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "foundation/Audio.h"
#include "foundation/ObjectExt.h"
#include "foundation/QuorvelUI.h"
#include "foundation/RandomExt.h"
#include "foundation/WatchAdButton.h"
#include "gameplay/BarController.h"
#include "gameplay/Customer.h"
#include "gameplay/DecorationCollection.h"
#include "gameplay/GameLogic.h"
#include "gameplay/JuiceGlass.h"
#include "gameplay/World.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/PelmoraSdk.h"
#include "platform/Scene.h"
#include "ui/CurrencyUI.h"
#include "ui/GameUI.h"
#include "ui/OptionsScreen.h"
#include "ui/ShutterUI.h"
#include "ui/StageProgressionUI.h"

const int BarUpgradeScreen::IDLE_TRIGGER = engine::Animator::StringToHash("Idle");
const int BarUpgradeScreen::CAN_PULSATE_BOOL = engine::Animator::StringToHash("CanPulsate");

namespace {
// Seconds between opening the screen and the continue button appearing, when no forced upgrade is
// waiting.
constexpr float CONTINUE_BUTTON_DELAY = 2.5f;
// Seconds the settings and continue buttons stay hidden after a collection or a tutorial upgrade.
constexpr float EXIT_LOCK = 1.0f;
// Seconds given to the closing curtain before BackSequence rearranges the scene behind it.
constexpr float BACK_DELAY = 0.75f;
constexpr float BACK_HINT_DELAY = 0.2f;
constexpr float TUTORIAL_START_ROTATION = -70.0f;
constexpr int FIVE_FOLD = 5;
// Upper limit on the coins asked for in a collection's flight; the amount itself is passed on
// uncapped.
constexpr int MAX_COINS = 10;
// World-space offset added to the head position before the point is projected onto the canvas.
const engine::Vector3 GLASS_ABOVE_HEAD{1.5f, 8, 0};

// Null when there is no world or the world has no bar; callers test the result before they rely on
// it.
BarController* Bar() {
    World* world = The::world.Get();
    return world ? world->bar.Get() : nullptr;
}

int OverallLevel() { return Var::gameSaveData.levelPack.overallLevel; }

using objects::Show;

void Click() {
    if (GameUI* ui = The::gameUI.Get()) ui->ClickFeedback(HapticTypes::Selection);
}

void CloseCurtain() {
    if (GameUI* ui = The::gameUI.Get(); ui && ui->shutterUI) ui->shutterUI->CloseHorizontal(true);
}

void RefreshCurrencyFromSave() {
    if (GameUI* ui = The::gameUI.Get(); ui && ui->currency) ui->currency->Refresh(true);
}
}  // namespace

void BarUpgradeScreen::Open(bool useAnimation, bool setPreviousMenu) {
    BarController* bar = Bar();
    World* world = The::world.Get();
    GameUI* ui = The::gameUI.Get();
    GetCheapestUpgradable();
    // Widgets and glass are instantiated once per screen object. Later openings refresh the
    // existing widgets, since a second setup would append duplicates to upgradeUiElements.
    if (!setupCompleted) {
        setupCompleted = true;
        SetupElements();
    } else {
        for (auto& element : upgradeUiElements)
            if (element) element->RefreshButton();
    }
    PlaceGlassHolder();

    Show(firstEntranceCoinButton, false);
    const int day = world ? world->day : 0;
    // Days count from zero in the world, so day 0 reads "DAY 1". The widening to long long keeps
    // the addition from overflowing at the largest int.
    if (dayText) dayText->text = "DAY " + std::to_string(static_cast<long long>(day) + 1);
    SetContinueButtonAnimationStatus(true);
    // Hidden on entry whatever SetupElements left it as; ContinueButtonSequence or
    // DisableExitSequence brings it back later.
    Show(continueButton, false);

    bool forcedUpgrade = false;
    if (Var::gameSaveData.barTutorial) {
        // The flag keeps a second opening at overall level 0 from sending the customers in again.
        if (OverallLevel() == 0 && !tutorialCustomerComingIn) {
            tutorialCustomerComingIn = true;
            WalkInBarCustomers(false);
        }
        if (ForcedUpgradeWaiting()) {
            // The counter is known to exist here, because ForcedUpgradeWaiting is false without a
            // bar or a counter.
            Upgradable* counter = bar->barSlot.Get();
            Show(settingsButton, false);
            const int price = counter->GetUpgradePrice();
            // Topped up in memory only: the upgrade that follows saves the balance.
            if (Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars) < price)
                Var::gameSaveData.AddCurrency(Var::CurrencyType::Dollars, price);
            counter->Select();
            forcedUpgrade = true;
        }
        // Any day from the tutorial's last on: a player who missed that day (a game over, an
        // offer, a deleted cocktail) still gets the zoom-out that ends the tutorial.
        if (day >= 2) {
            Show(settingsButton, false);
            if (bar) bar->ZoomOut();
            Close(true);
            return;
        }
        if (ui) ui->UnhideCurrency(true);
        MenuScreen::Open(useAnimation, setPreviousMenu);
        // Repeated after the base class has opened the screen, so that the player has no continue
        // button until the counter is bought.
        if (forcedUpgrade) Show(continueButton, false);
    } else {
        Show(glassHolder, true);
        Show(settingsButton, true);
        if (ui) ui->UnhideCurrency(true);
        MenuScreen::Open(useAnimation, setPreviousMenu);
    }
    // With a forced upgrade the timer must not start, or the continue button would appear after
    // 2.5 seconds and let the player out.
    if (!forcedUpgrade) {
        for (auto& element : upgradeUiElements)
            if (element) element->RefreshButton();
        StartCoroutine(ContinueButtonSequence());
    }
    for (auto& element : upgradeUiElements)
        if (element) element->IconAnimationStatus(true);
    AutoSelect();
}

// Turns false by itself once the counter's level rises above 0, so no separate "done" flag has to
// be kept. Open, Collect and DisableExitSequence share this test and must agree on it.
bool BarUpgradeScreen::ForcedUpgradeWaiting() const {
    const BarController* bar = Bar();
    const World* world = The::world.Get();
    const Upgradable* counter = bar ? bar->barSlot.Get() : nullptr;
    return Var::gameSaveData.barTutorial && OverallLevel() >= 1 && world && world->day <= 1 && counter &&
           counter->level <= 0;
}

void BarUpgradeScreen::SetupElements() {
    ResourceManager* resources = The::resources.Get();
    // Seeds the generator with the overall level, so random picks made below repeat for the same
    // level. The saved state is put back afterwards, which keeps the rest of the game's random
    // sequence unaffected. Picks added, removed or reordered between the two calls can change the
    // outcome for a given level.
    const engine::Random::State saved = RandomExt::InitState(OverallLevel());
    const JuiceGlass* glass = resources ? resources->GetStageGlass(true, false) : nullptr;
    World* world = The::world.Get();
    const std::vector<engine::Color> colors = world ? world->GetColorsForVegetablesForStageIdx(0) : std::vector<engine::Color>{};
    const std::optional<ResourceManager::Decor> decor = resources ? resources->GetStageDecor(false) : std::nullopt;
    if (glass && glassHolder && !glass->UIElement.empty()) {
        if (engine::SceneObject* copy = engine::Templates::Instantiate(glass->UIElement, &glassHolder->gameObject().transform())) {
            if (auto* uiGlass = copy->GetComponentInChildren<UIGlass>(true)) uiGlass->Setup(colors);
            if (decor && decor->type != DecorationCollection::DecorType::None)
                if (auto* decorations = copy->GetComponentInChildren<Decorations2D>(true))
                    decorations->EnableRandomDecorations({{decor->type, decor->name}});
            if (auto* animator = copy->GetComponentInChildren<engine::Animator>(true)) animator->SetEnabled(false);
            copy->SetActive(true);
            if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
                uiGlassRect = rect;
                rect->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
                rect->SetAnchoredPosition({0, 15});
            }
        }
    }
    // Left hidden here; Open shows it outside the tutorial.
    Show(glassHolder, false);
    RandomExt::RestoreState(saved);

    if (BarController* bar = Bar(); bar && upgradeUiElementTemplate && elementsRectTransform) {
        const std::string& name = upgradeUiElementTemplate->gameObject().name;
        // Empty fixture entries and copies without an UpgradeUIElement are skipped, so an index
        // into upgradeUiElements need not match the same index in bar->upgradables. Use the
        // widget's representingUpgradable to get from one to the other.
        for (auto& fixture : bar->upgradables) {
            if (!fixture) continue;
            engine::SceneObject* copy = engine::Templates::Instantiate(name, &elementsRectTransform->gameObject().transform());
            UpgradeUIElement* element = copy ? copy->GetComponent<UpgradeUIElement>() : nullptr;
            if (!element) continue;
            copy->SetActive(true);
            element->Setup(fixture.Get(), this);
            upgradeUiElements.emplace_back(element);
        }
    }
    // The template serves as the pattern for the copies and as the source of the icon names in
    // AutoSelect, but is not shown as a slot of its own.
    Show(upgradeUiElementTemplate, false);
    Show(continueButton, true);
}

void BarUpgradeScreen::PlaceGlassHolder() {
    BarController* bar = Bar();
    GameUI* ui = The::gameUI.Get();
    if (!bar || !glassHolder || !ui || !ui->canvasRect) return;
    const Customer* first = nullptr;
    for (const auto& customer : bar->barSceneCustomers)
        if ((first = customer.Get())) break;
    // A bar without customers (or one without a head) leaves the glass where it is.
    if (!first || !first->headAnimator) return;
    const engine::Vector3 point = first->headAnimator->transform().position() + GLASS_ABOVE_HEAD;
    glassHolder->SetAnchoredPosition(Quorvel::UI::UI::WorldToCanvas(*glassHolder, point, *ui->canvasRect, false));
}

void BarUpgradeScreen::WalkInBarCustomers(bool markMoving) {
    BarController* bar = Bar();
    if (!bar) return;
    for (std::size_t i = 0; i < bar->barSceneCustomers.size(); ++i) {
        Customer* customer = bar->barSceneCustomers[i].Get();
        if (!customer) continue;
        // The first entry has its own start point and later ones share the second. Without a start
        // point the customer walks in from where it stands.
        engine::Transform* start = i == 0 ? bar->day2Customer1StartPoint : bar->day2Customer2StartPoint;
        if (markMoving) customer->moving = true;
        // Activated before ComeIn, because the tutorial may have kept the customer hidden until
        // now.
        customer->gameObject().SetActive(true);
        customer->ComeIn(start ? start->position() : customer->transform().position(), false, TUTORIAL_START_ROTATION);
    }
}

void BarUpgradeScreen::GetCheapestUpgradable() {
    BarController* bar = Bar();
    if (!bar) return;
    // The counter is the starting pick even when it is maxed, and any fixture that can still be
    // upgraded then replaces it. If nothing can be upgraded, the result is the counter itself, or
    // null without one, so readers must not assume that the pick is upgradable.
    Upgradable* pick = bar->barSlot.Get();
    for (auto& ref : bar->upgradables) {
        Upgradable* fixture = ref.Get();
        if (!fixture || fixture->AtMaxLevel()) continue;
        // The strict comparison keeps the earlier pick on a tie. With the counter at 100 and
        // others at 100 and 80, the one at 80 wins; without it the counter stays.
        if (!pick || pick->AtMaxLevel() || fixture->GetUpgradePrice() < pick->GetUpgradePrice()) pick = fixture;
    }
    bar->cheapestUpgradable = pick;
}

void BarUpgradeScreen::SetContinueButtonAnimationStatus(bool canPulsate) {
    // Stored before the animator check, so that ContinueButtonSequence can apply the same state
    // again once the button is visible.
    continueButtonState = canPulsate;
    if (!continueButtonAnimator) return;
    continueButtonAnimator->SetBool(CAN_PULSATE_BOOL, canPulsate);
    // The trigger is sent only to a visible button. A call made while it is hidden sets just the
    // bool, which is why the sequences call this again after showing it.
    if (continueButton && continueButton->gameObject().activeInHierarchy()) continueButtonAnimator->SetTrigger(IDLE_TRIGGER);
}

engine::Sequence BarUpgradeScreen::ContinueButtonSequence() {
    co_yield engine::WaitForSeconds{CONTINUE_BUTTON_DELAY};
    Show(continueButton, true);
    SetContinueButtonAnimationStatus(continueButtonState);
}

void BarUpgradeScreen::AutoSelect() {
    BarController* bar = Bar();
    if (!bar) return;
    // Finds the cheapest widget whose visible icon is the given sprite. The displayed icon thus
    // decides what counts as available, so widgets must be refreshed before this runs. On equal
    // prices the earlier widget wins.
    auto cheapestShowing = [this](const std::string& sprite) -> UpgradeUIElement* {
        UpgradeUIElement* best = nullptr;
        for (auto& ref : upgradeUiElements) {
            UpgradeUIElement* element = ref.Get();
            if (!element || !element->icon || !element->icon->gameObject().activeSelf() || element->icon->sprite != sprite ||
                !element->representingUpgradable)
                continue;
            if (!best || element->representingUpgradable->GetUpgradePrice() < best->representingUpgradable->GetUpgradePrice())
                best = element;
        }
        return best;
    };
    // An upgrade offered for an advert takes precedence over one offered for money, even when the
    // latter is cheaper.
    UpgradeUIElement* found = upgradeUiElementTemplate ? cheapestShowing(upgradeUiElementTemplate->haveUpgradeAdIcon) : nullptr;
    if (!found && upgradeUiElementTemplate) found = cheapestShowing(upgradeUiElementTemplate->haveUpgradeIcon);
    // Skips a fixture that is already selected, so reopening the screen does not select it again.
    if (found && bar->selectedUpgardable != found->representingUpgradable) found->SelectUpgradable(false);
}

void BarUpgradeScreen::Upgrade(bool forAd, Upgradable* fixture) {
    BarController* bar = Bar();
    if (!fixture && bar) fixture = bar->selectedUpgardable.Get();
    if (!fixture) return;
    // The first upgrade ever lets the fixtures be selected; set whenever it is still missing, so a
    // remote day rhythm that skips overall level 1 cannot lock the bar. The customers walk in
    // where the tutorial kept them hidden until now; at overall level 0 they are already walking
    // in, and outside the tutorial they were never hidden.
    const bool first = !Var::gameSaveData.barFirstUpgradeMade;
    if (first || OverallLevel() == 1) {
        Var::gameSaveData.barFirstUpgradeMade = true;
        if (OverallLevel() == 1 || (first && Var::gameSaveData.barTutorial && OverallLevel() > 1)) WalkInBarCustomers(true);
    }
    // The lock's check runs after its delay, when the upgrade below has already raised the
    // counter's level, so the exit buttons come back.
    if (Var::gameSaveData.barTutorial) DisableExitCoroutine(EXIT_LOCK);
    if (forAd) {
        Var::gameSaveData.lastUpgradeAdWatched = engine::Clock::UtcNowTicks();
    } else {
        // Charged before fixture->Upgrade changes the level, so the amount is the price of the
        // level being bought and not of the next one.
        Var::gameSaveData.AddCurrency(Var::CurrencyType::Dollars, -fixture->GetUpgradePrice());
        RefreshCurrencyFromSave();
    }
    Var::gameSaveData.Save();
    fixture->Upgrade(true);
    for (auto& element : upgradeUiElements)
        if (element) element->RefreshButton();
    if (ResourceManager* resources = The::resources.Get()) Audio::PlayClip(resources->sounds.perfectBlend.get(), 1, 1, false);
    // The new level changes this fixture's price or maxes it out, so the bar's cheapest pick has
    // to be worked out again.
    GetCheapestUpgradable();
    SetContinueButtonAnimationStatus(true);
}

void BarUpgradeScreen::Collect(int amount, engine::Transform* startTransform) {
    // The forced first upgrade keeps the counter selected: it cannot be picked again before the
    // first upgrade, so a deselected counter would leave nothing to buy.
    if (BarController* bar = Bar(); bar && !ForcedUpgradeWaiting())
        if (Upgradable* selected = bar->selectedUpgardable.Get()) selected->Deselect(false);
    if (GameUI* ui = The::gameUI.Get(); ui && ui->currency)
        ui->currency->PlayCurrencyAnimation(Var::CurrencyType::Dollars, amount, startTransform, false, MAX_COINS, 0, true);
    StartCoroutine(CollectSequence(amount));
    DisableExitCoroutine(EXIT_LOCK);
}

engine::Sequence BarUpgradeScreen::CollectSequence(int amount) {
    co_yield engine::WaitForSeconds{static_cast<float>(std::min(std::max(amount, 0), MAX_COINS)) * 0.035f + 0.1f};
}

void BarUpgradeScreen::DisableExitCoroutine(float delay) {
    disabledExitCoroutine.Run(DisableExitSequence(delay));
}

// The forced-upgrade test comes after the wait, not before, so a counter bought during the delay
// counts. If it is still unbought, both buttons stay hidden until a later call.
engine::Sequence BarUpgradeScreen::DisableExitSequence(float delay) {
    Show(settingsButton, false);
    Show(continueButton, false);
    co_yield engine::WaitForSeconds{delay};
    // No way out of the bar before the forced first upgrade is bought.
    if (ForcedUpgradeWaiting()) co_return;
    Show(continueButton, true);
    SetContinueButtonAnimationStatus(true);
    Show(settingsButton, true);
}

void BarUpgradeScreen::FirstEntranceCoinSButton() {
    // Cleared before Collect, whose ForcedUpgradeWaiting test then fails: the selected fixture is
    // deselected and the buttons return after the lock.
    Var::gameSaveData.barTutorial = false;
    Var::gameSaveData.Save();
    Show(firstEntranceCoinButton, false);
    // A remote value below zero would take money away: it pays nothing instead.
    Collect(std::max(PelmoraGameConfig::Current().barFirstEntranceCoins, 0),
            firstEntranceCoinButton ? &firstEntranceCoinButton->transform() : &transform());
    for (auto& element : upgradeUiElements)
        if (element) element->RefreshButton();
}

void BarUpgradeScreen::CollectForAdButton() {
    Click();
    // In the editor the reward is paid at once, without showing an advert.
    if (engine::Application::isEditor()) {
        CollectFiveFold();
        return;
    }
    // The reward arrives in a later frame, when the screen may be gone with its scene.
    const engine::Ref<BarUpgradeScreen> self = this;
    engine::Pelmora::showRewarded(PelmoraApp::AD_REWARDED_BAR_CLAIM_X5, [self](bool earned) {
        BarUpgradeScreen* screen = self.Get();
        if (!screen) return;
        if (earned)
            screen->CollectFiveFold();
        else if (screen->adClaimButton)
            screen->adClaimButton->CheckAd(false);
    });
}

// Hands the multiplier to each widget, which handles its own income; no total is added up here.
void BarUpgradeScreen::CollectFiveFold() {
    for (auto& element : upgradeUiElements)
        if (element) element->Collect(FIVE_FOLD);
}

void BarUpgradeScreen::StopElementLoops() {
    for (auto& element : upgradeUiElements)
        if (element) element->StopTimerLoopCoroutine();
}

// Both buttons go first, so they cannot be pressed again while the curtain closes and BackSequence
// waits.
void BarUpgradeScreen::BackButton() {
    Click();
    Show(continueButton, false);
    Show(settingsButton, false);
    CloseCurtain();
    StopElementLoops();
    StartCoroutine(BackSequence());
}

engine::Sequence BarUpgradeScreen::BackSequence() {
    co_yield engine::WaitForSeconds{BACK_DELAY};
    BarController* bar = Bar();
    World* world = The::world.Get();
    GameUI* ui = The::gameUI.Get();
    if (bar) {
        // Selection and effects belong to the upgrade view, so they are removed while the bar is
        // still in that mode.
        if (Upgradable* selected = bar->selectedUpgardable.Get()) selected->Deselect(false);
        if (bar->upgradeEffectsHolder) TransformExt::DestroyChildren(*bar->upgradeEffectsHolder);
    }
    if (world && bar && !bar->customerGameViewPoints.empty()) {
        const int points = static_cast<int>(bar->customerGameViewPoints.size());
        for (int i = 0; i < static_cast<int>(world->customers.size()); ++i) {
            Customer* customer = world->customers[static_cast<size_t>(i)].Get();
            // Customers beyond the last view point share it: with three points, five customers use
            // points 0, 1, 2, 2 and 2. The emptiness check above keeps the index from becoming -1.
            engine::Transform* point = bar->customerGameViewPoints[static_cast<size_t>(std::min(i, points - 1))];
            if (!customer || !point) continue;
            // The added 180 degrees turns the customer to face against the view point's own
            // direction, about the vertical axis only.
            customer->ResetPositionAndRotation(point->position(), {0, point->eulerAngles().y + 180, 0});
        }
    }
    if (bar) bar->SetBarMode(BarController::BarMode::Game);
    // Raised before the state change so that code run by it can tell this return from an ordinary
    // one, and lowered after the tutorial hint is shown.
    if (ui) ui->upgradeTransition = true;
    if (GameLogic* logic = The::gameLogic.Get()) logic->SetGameState(GameLogic::GameState::MainMenu, true);
    if (ui && ui->shutterUI) ui->shutterUI->OpenHorizontal();
    RefreshCurrencyFromSave();
    co_yield engine::WaitForSeconds{BACK_HINT_DELAY};
    if (ui) {
        ui->ShowInGameTutorial(0);
        ui->upgradeTransition = false;
    }
}

void BarUpgradeScreen::InventoryButton() {
    Click();
    Show(continueButton, false);
    Show(settingsButton, false);
    CloseCurtain();
    StopElementLoops();
    Close(true);
}

void BarUpgradeScreen::SettingsButton() {
    Click();
    if (auto* options = MenuScreen::FindMenuScreen<OptionsScreen>()) MenuScreen::Open(options, true);
}

// The pulse is restarted whatever the argument says.
void BarUpgradeScreen::CollectButtonStatus(bool /*collectReady*/) { SetContinueButtonAnimationStatus(true); }
