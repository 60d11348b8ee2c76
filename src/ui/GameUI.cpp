/*
 * Turns game states into pages and music, and runs the back key, the currency counter, the
 * gameplay hint, the input blocker and the transition. Awake publishes the object as The::gameUI
 * and looks up the screens, so it has to run before GameStateSwitched opens them. Delayed steps
 * are coroutines that wait and then test their references again before using them. The hint keeps
 * its show and hide coroutines in two handles, so that a new request can stop the opposite one.
 */
#include "ui/GameUI.h"

#include "data/ResourceManager.h"
#include "data/The.h"
#include "foundation/Audio.h"
#include "gameplay/Customer.h"
#include "gameplay/GameCamera.h"
#include "gameplay/GameLogic.h"
#include "gameplay/World.h"
#include "platform/AndroidDevice.h"
#include "platform/Rendering.h"
#include "ui/BarUpgradeScreen.h"
#include "ui/ExitGameScreen.h"
#include "ui/GameOverScreen.h"
#include "ui/OptionsScreen.h"
#include "ui/RandomOfferScreen.h"

const int GameUI::OPEN_GAME = engine::Animator::StringToHash("OpenGame");
const int GameUI::CLOSE_GAME = engine::Animator::StringToHash("CloseGame");
const int GameUI::SHOW_TRIGGER = engine::Animator::StringToHash("Show");
const int GameUI::HIDE_TRIGGER = engine::Animator::StringToHash("Hide");

namespace {
constexpr float MUSIC_TRANSITION = 0.667f;
// On this API level the system back gesture in the main menu is left to the system.
constexpr int API_LEVEL_WITHOUT_MENU_EXIT = 28;

// Without a GameLogic the state is None, which makes the back key do nothing unless the options
// page is open.
GameState CurrentState() {
    GameLogic* logic = The::gameLogic.Get();
    return logic ? logic->currentGameState : GameState::None;
}

// The source is picked only once a World is found, so pick can rely on its argument. It is a plain
// function pointer, so the lambdas passed in cannot capture anything.
void SwitchMusic(engine::AudioSource* (*pick)(World&), float volume) {
    if (World* world = The::world.Get()) world->SwitchMusicSource(pick(*world), volume, MUSIC_TRANSITION);
}
}  // namespace

void GameUI::Awake() {
    The::gameUI = this;
    SetupMenus();
    if (transitionAnimator) transitionAnimator->gameObject().SetActive(false);
    if (hud) hud->gameObject().SetActive(true);
}

void GameUI::SetupMenus() {
    // The setup over this object's children comes ahead of the lookups that fill the screen
    // fields.
    MenuScreen::SetupMenuScreens(transform());
    mainMenu = MenuScreen::GetMenuScreen<MainMenu>();
    ingameScreen = MenuScreen::GetMenuScreen<InGameScreen>();
    levelCompleteScreen = MenuScreen::GetMenuScreen<LevelCompleteScreen>();
    luckyWeelScreen = MenuScreen::GetMenuScreen<RewardLuckyWheelScreen>();
    inventoryScreen = MenuScreen::GetMenuScreen<InventoryScreen>();
    customScreen = MenuScreen::GetMenuScreen<CustomizeScreen>();
}

void GameUI::Start() {
    if (currency) currency->Refresh(true);
    PlayOpenGameFade();
    if (canvas) {
        GameCamera* camera = The::camera.Get();
        canvas->worldCamera = camera ? camera->camera : nullptr;
    }
    // The counter starts hidden; UnhideCurrency brings it back.
    HideCurrency();
}

void GameUI::GameStateSwitched(GameState newState) {
    using State = GameState;
    // GameOver, LevelComplete and RandomOffer open a page and leave the music as it is, while the
    // two bar upgrade states change the music and open no page here.
    switch (newState) {
        case State::MainMenu:
            if (mainMenu) StartCoroutine(mainMenu->OpenAfterClosedPrevious(true, true));
            SwitchMusic([](World& w) { return w.mainMenuSource.Get(); }, 1.0f);
            break;
        case State::Gameplay: {
            SwitchMusic(
                [](World& w) {
                    // With no customer present the ordinary track plays; the special one needs a
                    // customer of a type other than Normal.
                    Customer* customer = w.customer.Get();
                    const bool special = customer && customer->customerType != CustomerType::Normal;
                    return special ? w.ingameSourceSpecial.Get() : w.ingameSource.Get();
                },
                0.75f);
            MenuScreen::GetMenuScreen<InGameScreen>()->Open(true, true);
            break;
        }
        case State::GameOver:
            MenuScreen::GetMenuScreen<GameOverScreen>()->Open(true, true);
            break;
        case State::LevelComplete:
            OpenLevelCompleteScreen();
            break;
        case State::BarUpgrade:
        case State::BarUpgradeTutorial:
            SwitchMusic([](World& w) { return w.mainMenuSource.Get(); }, 1.0f);
            break;
        case State::RandomOffer:
            MenuScreen::GetMenuScreen<RandomOfferScreen>()->Open(true, true);
            break;
        default:
            break;
    }
}

void GameUI::OpenLevelCompleteScreen() {
    if (World* world = The::world.Get(); world && world->levelCompleteBackground)
        world->levelCompleteBackground->SetActive(true);
    MenuScreen::Open(levelCompleteScreen.Get(), true);
}

void GameUI::PlayOpenGameFade() {
    if (fadeAnimator) fadeAnimator->SetTrigger(OPEN_GAME);
}

void GameUI::PlayCloseGameFade() {
    if (fadeAnimator) fadeAnimator->SetTrigger(CLOSE_GAME);
}

void GameUI::UnhideCurrency(bool refresh) {
    // A counter that is already visible is left alone, without a refresh even when one is asked
    // for. A hidden one is refreshed before it appears, so it does not show an old amount.
    if (!currency || currency->gameObject().activeSelf()) return;
    if (refresh) currency->Refresh(true);
    currency->gameObject().SetActive(true);
}

void GameUI::HideCurrency() {
    if (!currency) return;
    currency->gameObject().SetActive(false);
    currency->Refresh(true);
}

void GameUI::ClickFeedback(HapticTypes haptic) {
    // The click sound needs the resources, but the vibration happens without them.
    if (ResourceManager* resources = The::resources.Get()) Audio::PlayClip(resources->sounds.click.get(), 1.0f, 1.0f, false);
    Vibration::Vibrate(haptic);
}

void GameUI::ToggleEscape() {
    // The checks run in order of priority: an open level complete page swallows the key, an open
    // options page takes it as a step back, and after those the game state decides.
    if (levelCompleteScreen && levelCompleteScreen->open) return;
    if (OptionsScreen* options = MenuScreen::FindMenuScreen<OptionsScreen>(); options && options->open) {
        options->Back(false);
        return;
    }
    switch (CurrentState()) {
        case GameLogic::GameState::Gameplay:
            ToggleExitGame();
            break;
        case GameLogic::GameState::MainMenu:
            // Just the one level is excluded: 27 and 29 both toggle the quit page here.
            if (engine::AndroidDevice::apiLevel() != API_LEVEL_WITHOUT_MENU_EXIT) ToggleExitGame();
            break;
        default:
            break;
    }
}

void GameUI::ToggleExitGame() {
    ExitGameScreen* exit = MenuScreen::FindMenuScreen<ExitGameScreen>();
    if (!exit) return;
    if (exit->open)
        exit->Close(true);
    else
        exit->Open(true, true);
}

// ---------------------------------------------------------------- gameplay hint

void GameUI::ShowInGameTutorial(float delay) {
    if (!inGameTutorial) return;
    // A hint that is visible or already on its way is left alone, so repeated requests do not
    // restart the delay.
    if (inGameTutorial->activeInHierarchy() || tutorialShowCoroutine.IsRunning()) return;
    // A hide may still be waiting, for example when an immediate hide followed an animated one.
    // Left running, it would switch the new hint off.
    tutorialhideCoroutine.Stop();
    tutorialShowCoroutine.Run(ShowTutorialSequence(delay));
}

engine::Sequence GameUI::ShowTutorialSequence(float delay) {
    co_yield engine::WaitForSeconds{delay};
    if (inGameTutorial) inGameTutorial->SetActive(true);
    // The text follows the state at the moment the hint appears, not when it was asked for.
    if (inGameTutorialText)
        inGameTutorialText->text =
            CurrentState() == GameLogic::GameState::MainMenu ? "TAP TO START" : "HOLD TO BLEND";
}

void GameUI::HideInGameTutorial(bool animate) {
    // Comes first so that a hint still in its delay cannot appear after it was told to hide.
    StopTutorialShowCoroutine();
    if (!inGameTutorial) return;
    if (!animate) {
        inGameTutorial->SetActive(false);
        return;
    }
    // A hide already in progress is not started again, which would send the trigger twice and
    // lengthen the wait.
    if (inGameTutorial->activeInHierarchy() && !tutorialhideCoroutine.IsRunning())
        tutorialhideCoroutine.Run(HideTutorialSequence());
}

engine::Sequence GameUI::HideTutorialSequence() {
    if (tutorialAnimator) tutorialAnimator->SetTrigger(HIDE_TRIGGER);
    // Leaves the hide animation a quarter of a second before the object is switched off.
    co_yield engine::WaitForSeconds{0.25f};
    if (inGameTutorial) inGameTutorial->SetActive(false);
}

void GameUI::StopTutorialShowCoroutine() {
    tutorialShowCoroutine.Stop();
}

// ---------------------------------------------------------------- blocker and transition

void GameUI::ShowInteractivityBlocker(const std::string& blockerText) {
    if (interactivityBlocker) interactivityBlocker->Show(blockerText);
}

void GameUI::ShowInteractivityBlocker(float closeAfter, const std::string& blockerText) {
    ShowInteractivityBlocker(blockerText);
    // The timer runs on GameLogic, not on this object. Without a GameLogic no timer starts, and
    // the blocker stays until HideInteractivityBlocker is called.
    GameLogic* logic = The::gameLogic.Get();
    if (!logic) return;
    // The callback may outlive this interface, so it holds a reference to test when the time is up
    // instead of a bare this pointer.
    engine::Ref<GameUI> self(this);
    logic->StartCoroutine(CallbackAfterTime(closeAfter, [self] {
        if (GameUI* ui = self.Get()) ui->HideInteractivityBlocker();
    }));
}

void GameUI::HideInteractivityBlocker() {
    if (interactivityBlocker) interactivityBlocker->Hide();
}

engine::Sequence GameUI::CallbackAfterTime(float seconds, std::function<void()> callback) {
    // The callback is taken by value, so the coroutine keeps its own copy through the wait.
    co_yield engine::WaitForSeconds{seconds};
    if (callback) callback();
}

void GameUI::ShowTransition() {
    if (!transitionAnimator) return;
    // Awake leaves the object switched off, so it is switched on before its animator gets the
    // trigger.
    transitionAnimator->gameObject().SetActive(true);
    transitionAnimator->SetTrigger(SHOW_TRIGGER);
}

void GameUI::HideTransition() {
    if (!transitionAnimator) return;
    transitionAnimator->SetTrigger(HIDE_TRIGGER);
    // The object stays active for another half second so that the hide animation can play.
    StartCoroutine(HideTransitionSequence());
}

engine::Sequence GameUI::HideTransitionSequence() {
    co_yield engine::WaitForSeconds{0.5f};
    if (transitionAnimator) transitionAnimator->gameObject().SetActive(false);
}

bool GameUI::IsScreenOpen(const std::string& screenName) const { return MenuScreen::IsOpen(screenName); }

void GameUI::CustomerArrived(Customer& customer) {
    // The glass holder is switched on for any arriving customer, while the offer buttons also need
    // the customer to be a random offer character. Either screen may be absent without affecting
    // the other.
    if (auto* bar = MenuScreen::FindMenuScreen<BarUpgradeScreen>(); bar && bar->glassHolder)
        bar->glassHolder->gameObject().SetActive(true);
    if (auto* offer = MenuScreen::FindMenuScreen<RandomOfferScreen>(); offer && customer.isRandomOfferCharacter)
        offer->ShowRandomOfferButtons();
}
