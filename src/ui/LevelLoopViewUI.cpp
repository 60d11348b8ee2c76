/*
 * Turns calls from the level loop into calls on the UI's pages. Nothing is cached: the page is
 * looked up from The::gameUI at the moment of the call, through the small helpers above the
 * methods or through Root(). When a link on the way is null the request is dropped, and methods
 * with a result return a neutral one, an empty Offer or a speed of 1. The loop can therefore run
 * without a UI, and pages can be replaced between calls.
 */
#include "ui/LevelLoopViewUI.h"

#include "data/The.h"
#include "gameplay/World.h"
#include "progression/LuckyWheel.h"
#include "ui/GameUI.h"
#include "ui/HudUI.h"
#include "ui/InGameScreen.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/RewardLuckyWheelScreen.h"
#include "ui/SelectionWidgets.h"
#include "ui/ShutterUI.h"
#include "ui/StageProgressionUI.h"

namespace {
HudUI* Hud() {
    GameUI* ui = The::gameUI.Get();
    return ui ? ui->hud.Get() : nullptr;
}

InGameScreen* Screen() {
    GameUI* ui = The::gameUI.Get();
    return ui ? ui->ingameScreen.Get() : nullptr;
}

// Null when the UI root, the HUD or the strip itself is missing, so callers need a single check.
StageProgressionUI* Cards() {
    HudUI* hud = Hud();
    return hud ? hud->stageProgression.Get() : nullptr;
}
}  // namespace

// The registry holds one view, so the last one to wake is the one the level loop talks to.
void LevelLoopViewUI::Awake() { The::levelLoopView = this; }

GameUI* LevelLoopViewUI::Root() const { return The::gameUI.Get(); }

void LevelLoopViewUI::BuildOrderCards() {
    if (StageProgressionUI* cards = Cards()) cards->Initialize();
}

void LevelLoopViewUI::ShowGlassMarkers() {
    if (HudUI* hud = Hud(); hud && hud->glassMarkers) hud->glassMarkers->Show(true);
}

void LevelLoopViewUI::HideGlassMarkers(bool animate) {
    if (HudUI* hud = Hud(); hud && hud->glassMarkers) hud->glassMarkers->Hide(animate);
}

void LevelLoopViewUI::HideLevelLabel() {
    if (HudUI* hud = Hud(); hud && hud->levelUI) hud->levelUI->Hide(true);
}

void LevelLoopViewUI::ShowOrderCards(float delay) {
    if (StageProgressionUI* cards = Cards()) cards->Show(delay);
}

void LevelLoopViewUI::DropCurrentOrderGlass(float delay) {
    if (StageProgressionUI* cards = Cards()) cards->CurrGlassDrop(delay);
}

void LevelLoopViewUI::HideOrderCards() {
    if (StageProgressionUI* cards = Cards()) cards->Hide();
}

void LevelLoopViewUI::ShowPainText(bool heavy) {
    if (HudUI* hud = Hud()) hud->ShowPainText(heavy ? HudUI::PainType::Heavy : HudUI::PainType::Light);
}

void LevelLoopViewUI::ShowCompleteHeader() {
    if (InGameScreen* screen = Screen()) screen->ShowCompleteHeader();
}

void LevelLoopViewUI::HideCompleteHeader() {
    if (InGameScreen* screen = Screen()) screen->HideCompleteHeader();
}

void LevelLoopViewUI::HideDeleteCocktailButton() {
    if (InGameScreen* screen = Screen()) screen->HideDeleteCocktailButton();
}

// The choice is shown first and asked about its locked glass afterwards, so the answer describes
// what is now on screen.
LevelLoopView::Offer LevelLoopViewUI::ShowGlassSelect(float delay) {
    InGameScreen* screen = Screen();
    if (!screen || !screen->glassSelect) return {};
    screen->ShowGlassSelect(delay);
    return {true, screen->glassSelect->hasLockedGlass()};
}

LevelLoopView::Offer LevelLoopViewUI::ShowEffectSelect(float delay) {
    InGameScreen* screen = Screen();
    if (!screen || !screen->effectSelect) return {};
    screen->ShowEffectSelect(delay);
    // Read after the show call, so the offer reflects the state that call left; with nothing to
    // choose, the caller gets the same empty offer as without a page.
    if (screen->effectSelect->nothingToChoose) return {};
    return {true, screen->effectSelect->hasLockedEffect()};
}

LevelLoopView::Offer LevelLoopViewUI::ShowDecorationSelect(float delay) {
    InGameScreen* screen = Screen();
    if (!screen || !screen->decorationSelect) return {};
    screen->ShowDecorationSelect(delay);
    // Unlike the glass choice, the first value is not fixed: it follows whether the selection has
    // offers once shown.
    return {screen->decorationSelect->HasOffers(), screen->decorationSelect->hasLockedDecor()};
}

// Covers the blendable and decoration choices; the glass and effect choices are not touched here.
void LevelLoopViewUI::HideChoicesAtOnce() {
    InGameScreen* screen = Screen();
    if (!screen) return;
    if (screen->blendableSelect) screen->blendableSelect->Hide(false);
    if (screen->decorationSelect) screen->decorationSelect->Hide(false);
}

void LevelLoopViewUI::ShowMoneyForChoices() {
    if (StageProgressionUI* cards = Cards()) cards->MoveDown();
    if (GameUI* ui = Root()) ui->UnhideCurrency(true);
}

// The result is used as a divisor of waits, so the fallback is 1 and not 0: a 2 second wait stays
// 2 seconds, and takes 0.4 at speed 5.
float LevelLoopViewUI::LevelCompleteAnimationSpeed() {
    GameUI* ui = Root();
    return ui && ui->levelCompleteScreen ? ui->levelCompleteScreen->animationSpeed : 1.0f;
}

void LevelLoopViewUI::ShowRatingContent() {
    if (GameUI* ui = Root(); ui && ui->levelCompleteScreen) ui->levelCompleteScreen->ShowRatingContent();
}

void LevelLoopViewUI::GirlEmote() {
    if (GameUI* ui = Root(); ui && ui->levelCompleteScreen) ui->levelCompleteScreen->GirlEmote();
}

void LevelLoopViewUI::OpenRewardLuckyWheel(CustomerType customerType, LuckyWheelStyle style) {
    GameUI* ui = Root();
    if (!ui || !ui->luckyWeelScreen) return;
    // Setup comes before Open so the page opens with this customer type and style already handed
    // over.
    ui->luckyWeelScreen->Setup(customerType, style);
    ui->luckyWeelScreen->Open(true, true);
    World* world = The::world.Get();
    LuckyWheel* wheel = ui->luckyWeelScreen->luckyWheel.Get();
    // Without a world or a wheel only the background fade is skipped; the page is open by then.
    if (world && wheel) world->FadeBackground(wheel->normalBackgroundColor, 1, 1);
}

// Opens the same page as OpenRewardLuckyWheel, but passes no customer type or style and leaves the
// background alone.
void LevelLoopViewUI::OpenLuckyWheelScreen() {
    if (GameUI* ui = Root(); ui && ui->luckyWeelScreen) ui->luckyWeelScreen->Open(true, true);
}

void LevelLoopViewUI::CloseCurtain(bool animate) {
    if (GameUI* ui = Root(); ui && ui->shutterUI) ui->shutterUI->CloseHorizontal(animate);
}

void LevelLoopViewUI::OpenCurtain() {
    if (GameUI* ui = Root(); ui && ui->shutterUI) ui->shutterUI->OpenHorizontal();
}
