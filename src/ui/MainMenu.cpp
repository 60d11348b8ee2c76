/*
 * Decides what a visit opens with, builds the order bubble and leads the player on to play or to
 * another page. Open checks the random offer first, then the rate-us prompt, and only then shows
 * the menu, which re-arms the buttons and starts the delayed bubble. The preview card is rebuilt
 * on each such opening from the level number. Leaving presses share the leaving_ flag, so the
 * first accepted one wins. Flows that outlast the menu run on the game controller instead of on
 * this page.
 */
#include "ui/MainMenu.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "foundation/ShowObject.h"
#include "foundation/Vibration.h"
#include "gameplay/BarController.h"
#include "gameplay/Customer.h"
#include "gameplay/GameLogic.h"
#include "gameplay/World.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "ui/BarUpgradeScreen.h"
#include "ui/GameUI.h"
#include "ui/HudUI.h"
#include "ui/OptionsScreen.h"
#include "ui/RateUsScreen.h"
#include "ui/StageProgressionUI.h"
#include "ui/UIChestBox.h"

namespace {
// The bar, inventory and customize buttons appear from this in-game day on.
constexpr int FIRST_DAY_WITH_MENU_BUTTONS = 2;
constexpr float BUBBLE_DELAY = 1.0f;
// Seconds BarSequence waits, with the curtain closing, before it switches the bar's mode.
constexpr float BAR_CURTAIN_TIME = 0.45f;
// Seconds from the state change to the curtain's opening; with the wait above, the upgrade page
// opens about 0.65 s after the press.
constexpr float BAR_OPEN_DELAY = 0.2f;

void Feedback() {
    if (GameUI* ui = The::gameUI.Get()) ui->ClickFeedback(HapticTypes::Selection);
}

// The tints in the order of one random key drawn per tint, as the HUD strip orders them.
std::vector<engine::Color> ShuffledTints(const std::vector<engine::Color>& tints) {
    // Keys 0.7, 0.2, 0.5 for tints A, B, C give B, C, A. The sort compares keys alone and is
    // stable, so equal keys keep the list's order and one seed gives one result.
    std::vector<std::pair<float, engine::Color>> keyed;
    for (const engine::Color& color : tints) keyed.emplace_back(engine::Random::value(), color);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<engine::Color> shuffled;
    for (const auto& entry : keyed) shuffled.push_back(entry.second);
    return shuffled;
}
}  // namespace

void MainMenu::Open(bool useAnimation, bool setPreviousMenu) {
    GameLogic* logic = The::gameLogic.Get();
    if (logic && logic->isRandomOffer) {
        logic->SetGameState(GameLogic::GameState::RandomOffer, true);
        return;
    }
    if (Var::ShouldShowRateUs()) {
        if (MenuScreen::FindMenuScreen<RateUsScreen>()) {
            ShowRateUs();
            return;
        }
        // Without the prompt's page the player still gets the menu; the prompt waits for a scene
        // that has it.
        if (!reportedMissingRateUs_) {
            reportedMissingRateUs_ = true;
            engine::Debug::LogWarning("No rate-us page in the scene; opening the main menu without the prompt");
        }
    }

    // Cleared only past both diversions, when the menu really opens.
    leaving_ = false;
    World* world = The::world.Get();
    // Day 1 hides the three buttons and day 2 shows them; without a world they stay hidden.
    const bool laterDay = world && world->day >= FIRST_DAY_WITH_MENU_BUTTONS;
    if (barButton) barButton->interactable = true;
    objects::Show(barButton, laterDay);
    objects::Show(inventoryButton, laterDay);
    objects::Show(customButton, laterDay);
    if (lockObject) lockObject->SetActive(false);
    if (barButtonText) barButtonText->text = "BEACH";
    objects::Show(settingsButton, true);

    GameUI* ui = The::gameUI.Get();
    if (ui) ui->ShowInGameTutorial(0);
    MenuScreen::Open(useAnimation, setPreviousMenu);
    if (ui) ui->UnhideCurrency(true);
    ShowBubble();
}

void MainMenu::ShowBubble() {
    World* world = The::world.Get();
    Customer* customer = world ? world->customer.Get() : nullptr;
    UIChestBox* chestBox = customer ? customer->UIChestBox.Get() : nullptr;
    const bool chest = chestBox != nullptr;
    // Both looks are set on each opening, so the one from an earlier customer cannot stay visible.
    if (chestOrderBubble) chestOrderBubble->SetActive(chest);
    if (simpleOrderBubble) simpleOrderBubble->SetActive(!chest);
    cardArea = chest ? chestCardArea : simpleCardArea;
    if (chestBox) {
        if (chestBoxImage) chestBoxImage->sprite = chestBox->icon;
        if (chestBox->backgroundMaterial && chestBoxBubbleBackgroundImage) {
            chestBoxBubbleBackgroundImage->material = chestBox->backgroundMaterial;
            chestBoxBubbleBackgroundImage->color = chestBox->backgroundColor;
        }
        if (orderBubbleFreeOutline) orderBubbleFreeOutline->effectColor = chestBox->uiShadowColor;
    }
    BuildPreviewCard();
    if (orderBubbleContent) orderBubbleContent->SetActive(false);
    bubbleSequence_.Run(BubbleSequence(chest));
}

// The same card the HUD shows for the level's first stage: the same seeds give the same glass,
// decoration and tint.
void MainMenu::BuildPreviewCard() {
    // Cleared first, so after any early return below BubbleSequence finds no card and skips it.
    orderGlassElement = nullptr;
    if (!cardArea) return;
    engine::DestroyChildren(cardArea->transform());
    ResourceManager* resources = The::resources.Get();
    GameUI* ui = The::gameUI.Get();
    HudUI* hud = ui ? ui->hud.Get() : nullptr;
    StageProgressionUI* strip = hud ? hud->stageProgression.Get() : nullptr;
    if (!resources || !strip || !strip->stageUiElementTemplate) return;

    const int level = Var::gameSaveData.levelPack.overallLevel;
    // The glass and then the effect are picked from this seed; another order of the two calls
    // could change the picks.
    engine::Random::InitState(level);
    JuiceGlass* glass = resources->GetStageGlass(true, false);
    CocktailEffect* effect = resources->GetStageCocktailEffect(nullptr);
    // A card without its glass would show an empty order.
    if (!glass) return;
    engine::SceneObject* copy =
        engine::Templates::Instantiate(strip->stageUiElementTemplate->gameObject().name, &cardArea->transform());
    StageUIElement* card = copy ? copy->GetComponent<StageUIElement>() : nullptr;
    if (!card) {
        // A copy without the card component is unusable and would otherwise stay in the card area.
        if (copy) engine::Destroy(copy);
        return;
    }
    // Seeding again makes the tint order independent of how many random numbers the glass and
    // effect picks used up.
    engine::Random::InitState(level);
    std::vector<engine::Color> tints = ShuffledTints(strip->tintColors);
    strip->InitializeSingle(0, *card, glass, tints, effect);

    // Switched off before the copy is activated, so the animator does not drive the preview card.
    if (card->animator) card->animator->SetEnabled(false);
    copy->SetActive(true);
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
        // With the pivot in the middle, the zero position below places the card's centre, not an
        // edge, on its anchor.
        rect->pivot = {0.5f, 0.5f};
        rect->SetAnchoredPosition3D({0, 0, 0});
    }
    orderGlassElement = card;
}

engine::Sequence MainMenu::BubbleSequence(bool chest) {
    co_yield engine::WaitForSeconds{BUBBLE_DELAY};
    if (orderBubbleContent) orderBubbleContent->SetActive(true);
    // The chest bubble frames the card itself; the plain one lets the card be the speech bubble.
    if (StageUIElement* card = orderGlassElement.Get()) card->ToggleSpeechBubble(!chest);
}

bool MainMenu::ShowRateUs() {
    Close(false);
    GameLogic* logic = The::gameLogic.Get();
    RateUsScreen* rateUs = MenuScreen::FindMenuScreen<RateUsScreen>();
    // Started on the game controller because this menu has just been closed.
    if (logic && rateUs) logic->StartCoroutine(rateUs->OpenAfterClosedPrevious(true, true));
    return true;
}

// ---------------------------------------------------------------- buttons

void MainMenu::StartGameButton() {
    if (leaving_) return;
    GameLogic* logic = The::gameLogic.Get();
    // These checks come before the flag is set, so a refused press leaves the menu usable.
    if (!logic || logic->currentGameState != GameLogic::GameState::MainMenu || logic->isRandomOffer ||
        logic->cutscene)
        return;
    leaving_ = true;
    Vibration::Vibrate(HapticTypes::LightImpact);
    logic->StartGame();
}

void MainMenu::BarButton() {
    if (leaving_) return;
    leaving_ = true;
    Feedback();
    MoveToBar();
}

// Does not look at leaving_ itself; BarButton does that before calling.
void MainMenu::MoveToBar() {
    GameUI* ui = The::gameUI.Get();
    if (ui) {
        ui->HideInGameTutorial(true);
        if (ui->shutterUI) ui->shutterUI->CloseHorizontal(true);
    }
    if (GameLogic* logic = The::gameLogic.Get()) logic->StartCoroutine(BarSequence());
}

// Runs on the game controller and reads everything through the registry: the menu closes on the
// way and may be gone before it ends.
engine::Sequence MainMenu::BarSequence() {
    co_yield engine::WaitForSeconds{BAR_CURTAIN_TIME};
    World* world = The::world.Get();
    if (BarController* bar = world ? world->bar.Get() : nullptr) bar->SetBarMode(BarController::BarMode::Upgrade);
    if (GameUI* ui = The::gameUI.Get()) {
        // Stays true across the state change and the delay after it, until the curtain has been
        // told to open.
        ui->upgradeTransition = true;
        ui->UnhideCurrency(true);
    }
    if (GameLogic* logic = The::gameLogic.Get()) logic->SetGameState(GameLogic::GameState::BarUpgrade, true);
    co_yield engine::WaitForSeconds{BAR_OPEN_DELAY};
    if (GameUI* ui = The::gameUI.Get()) {
        if (ui->shutterUI) ui->shutterUI->OpenHorizontal();
        ui->upgradeTransition = false;
    }
    if (BarUpgradeScreen* screen = MenuScreen::FindMenuScreen<BarUpgradeScreen>()) screen->Open(true, true);
}

void MainMenu::InventoryButton() {
    if (GameUI* ui = The::gameUI.Get()) LeaveThroughCurtain(ui->inventoryScreen.Get());
}

void MainMenu::CustomButton() {
    if (GameUI* ui = The::gameUI.Get()) LeaveThroughCurtain(ui->customScreen.Get());
}

void MainMenu::LeaveThroughCurtain(MenuScreen* target) {
    // A missing page is rejected before the flag is set, so such a press does not block the other
    // buttons.
    if (leaving_ || !target) return;
    leaving_ = true;
    Feedback();
    // The MenuScreen:: prefix matters: a plain Open(target, true) would find this class's own
    // Open, turn the pointer into a bool and reopen the main menu.
    MenuScreen::Open(target, true);
    if (GameUI* ui = The::gameUI.Get(); ui && ui->shutterUI) ui->shutterUI->CloseHorizontal(true);
}

void MainMenu::SettingsButton() {
    OptionsScreen* options = MenuScreen::FindMenuScreen<OptionsScreen>();
    // The settings page opens directly, without the curtain; if it is absent the press has no
    // effect.
    if (leaving_ || !options) return;
    leaving_ = true;
    Feedback();
    MenuScreen::Open(options, true);
}

void MainMenu::ToggleButtons(bool toggle) {
    if (settingsButton) settingsButton->interactable = toggle;
}
