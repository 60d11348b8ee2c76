/*
 * Drives one customer visit from scene start to the reload that ends it. Awake prepares the
 * globals and the random offer, and Start then leads into play, the main menu or the bar upgrade.
 * In play, each blended item either brings on the next one or ends the level, while a game over
 * closes the visit by another route. Statics carry the outcome across the reload, so the next
 * Start can choose its path from them. Collaborators are looked up and null-checked at each use,
 * so a scene lacking one skips that step.
 */
#include "gameplay/GameLogic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "data/GameInitializer.h"
#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "data/ZarnokInitializer.h"
#include "foundation/Audio.h"
#include "foundation/Coroutines.h"
#include "foundation/Vibration.h"
#include "gameplay/BarController.h"
#include "gameplay/BlendMath.h"
#include "gameplay/BlendableObject.h"
#include "gameplay/Blender.h"
#include "gameplay/GameCamera.h"
#include "gameplay/GameLevel.h"
#include "gameplay/JuiceGlass.h"
#include "gameplay/LevelLoopView.h"
#include "gameplay/PlayView.h"
#include "gameplay/World.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PelmoraSdk.h"
#include "platform/ProcessState.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {
// The overall stage number the analytics events of this visit carry (counted from 1). Summed
// wide and held at the largest int, so a save at the very end of the range cannot overflow it.
int VisitStageNumber() {
    // The save's overallStage counts from 0 here: 7 with stageIndex 0 is reported as 8.
    const std::int64_t number =
        static_cast<std::int64_t>(Var::gameSaveData.levelPack.overallStage) + GameLogic::stageIndex + 1;
    return static_cast<int>(std::min<std::int64_t>(number, std::numeric_limits<int>::max()));
}
}  // namespace

void GameLogic::ResetStaticsForTests() {
    stageIndex = 0;
    hadGameOver = false;
    hadDeleteCocktail = false;
    levelBlendAmount = 0;
    completedGlasses.clear();
}

namespace {
// The initialiser matters only for its side effect of registering the reset; the constant itself
// is not read, hence maybe_unused.
[[maybe_unused]] const bool STATE_REGISTERED = engine::ProcessState::Register(&GameLogic::ResetStaticsForTests);
}  // namespace

void GameLogic::Awake() {
    The::gameLogic = this;
    engine::Time::SetTimeScale(1);
    engine::Time::SetTargetFrameRate(120);
    // Started directly (without the loading scene): run the start-up steps here.
    if (!GameInitializer::initialized) {
        if (GameInitializer* initializer = GameInitializer::Instance()) {
            initializer->InitializeGameBeforeLoading();
            initializer->InitializeGameAfterLoading();
        } else {
            engine::Debug::LogError("No initializer in the scene: start-up steps skipped");
        }
    }
    // Has to follow the start-up steps, because it reads the resources and the save, and precede
    // Start, which branches on the flag.
    isRandomOffer = DecideRandomOffer();
}

// The drawn skin is stored even when the answer is false, so isRandomOffer, not a set
// randomOfferSkin, says that an offer is due. Without resources the skin is null and the rule is
// told that none exists.
bool GameLogic::DecideRandomOffer() {
    ResourceManager* resources = The::resources.Get();
    Skin* skin = resources ? resources->GetRandomOfferReward() : nullptr;
    randomOfferSkin = skin;
    const auto& pack = Var::gameSaveData.levelPack;
    return BlendMath::IsRandomOfferDue(skin != nullptr, pack.overallLevel, Var::gameSaveData.previousRandomOfferLevel,
                                       ZarnokInitializer::randomOfferRhythm,
                                       PelmoraGameConfig::Current().randomOfferSequence);
}

void GameLogic::Start() {
    Var::settingsSaveData.Load();
    // The displayed balance starts equal to the saved one; later changes to either do not touch
    // the other.
    gameCurrency = Var::gameSaveData.currency;
    // The glasses collected over earlier visits survive a normal reload and are dropped only after
    // a game over or a deleted cocktail.
    if (hadGameOver || hadDeleteCocktail) completedGlasses = {};

    if (hadGameOver) {
        // Straight back into play; the deleted-cocktail flag keeps its value.
        StartGame();
    } else {
        World* world = The::world.Get();
        PlayView* view = The::playView.Get();
        // The bar upgrade opens only for a first customer with no random offer and no deleted
        // cocktail; any other visit not following a game over begins at the main menu.
        if (isRandomOffer || !firstCustomer || hadDeleteCocktail) {
            if (world) world->FadeIntoEnvironment(false);
            SetGameState(GameState::MainMenu, true);
        } else {
            if (world && world->bar) world->bar->SetBarMode(BarController::BarMode::Upgrade);
            if (view) {
                view->MarkUpgradeTransition();
                view->UnhideCurrency(true);
            }
            SetGameState(Var::gameSaveData.barTutorial ? GameState::BarUpgradeTutorial : GameState::BarUpgrade, true);
            StartCoroutine(OpenBarUpgradeSequence());
        }
        // Cleared only after the branch above has read it, so one deletion affects one such visit.
        hadDeleteCocktail = false;
    }

    if (engine::Time::timeSinceLevelLoad() < 0.5f) {
        if (ResourceManager* resources = The::resources.Get())
            Audio::PlayClip(resources->sounds.mainSceneAppear.get(), 1.0f, 1.0f, false);
    }
}

engine::Sequence GameLogic::OpenBarUpgradeSequence() {
    co_yield engine::WaitForSeconds{0.2f};
    if (PlayView* view = The::playView.Get()) view->OpenBarUpgrade();
}

void GameLogic::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        if (PlayView* view = The::playView.Get()) view->ToggleEscape();
    }
}

// The field is written before the camera and the view are told, so code they run in response
// already sees the new state.
void GameLogic::SetGameState(GameState gameState, bool updateCamera) {
    currentGameState = gameState;
    if (updateCamera) {
        if (GameCamera* camera = The::camera.Get()) camera->GameStateChanged(gameState);
    }
    if (PlayView* view = The::playView.Get()) view->GameStateSwitched(gameState);
}

void GameLogic::StartGame() {
    SetGameState(GameState::Gameplay, true);
    World* world = The::world.Get();
    BarController* bar = world ? world->bar.Get() : nullptr;
    if (bar) bar->UpdateShelfStatus();

    // Second call: the player has chosen a blendable, so only the start sequence runs. The early
    // return keeps the set-up below, and its level-started event, from happening twice.
    if (blendableSelected) {
        startGameRoutine_.Run(StartGameSequence());
        // Held until blending starts, since the first call still needs the flag for the background
        // fade.
        hadGameOver = false;
        return;
    }

    PlayView* view = The::playView.Get();
    LevelLoopView* loop = The::levelLoopView.Get();
    if (loop) loop->ShowGlassMarkers();
    showBlenderRoutine_.Run(ShowBlenderSequence());
    if (view) {
        view->HideCurrency();
        view->HideInGameTutorial(true);
    }
    if (loop) loop->HideLevelLabel();
    if (bar) bar->SetGradablePatternsIfMissing();
    StartCoroutine(FadeIntoBackgroundNextFrame(hadGameOver));
    if (loop) {
        loop->ShowOrderCards(0.45f);
        loop->DropCurrentOrderGlass(0.5f);
    }
    if (view) view->ShowBlendableSelect(0.65f, true);
    engine::Pelmora::trackLevelStarted(VisitStageNumber());
    if (ResourceManager* resources = The::resources.Get())
        Audio::PlayClip(resources->sounds.click.get(), 1.0f, 1.0f, false);
}

engine::Sequence GameLogic::FadeIntoBackgroundNextFrame(bool closeImmediately) {
    co_yield nullptr;
    if (World* world = The::world.Get()) world->FadeIntoBackgroundColor(closeImmediately);
}

// Counts one finished blendable and decides what follows. The count rises even when no current
// blendable is found, so the level can still reach its end.
void GameLogic::FruitBlended() {
    BlendableObject* blendable = The::blendable.Get();
    if (blendable && blendable->sourceBlendable) completedBlendables.push_back(blendable->sourceBlendable);
    previousTotalBlendAmount = totalBlendAmount;
    blendedCount += 1;

    const PelmoraGameConfig& config = PelmoraGameConfig::Current();
    // A great cut moves this blendable's saved offset by the modifier; GameOver moves it by the
    // negated modifier.
    if (blendable && blendable->sourceBlendable && blendable->perfectCutAmount >= config.blendGreat)
        Var::gameSaveData.UpdateBlendableOffset(*blendable->sourceBlendable, config.handBlendableOffsetModifier);

    int target = 0;
    if (isBonusLevel) {
        target = static_cast<int>(blendables.size());
    } else if (World* world = The::world.Get(); world && world->stage) {
        target = world->stage->totalTaskCount();
    }
    // With a target of 3, counts 1 and 2 bring the next blendable and count 3 ends the stage.
    // Without a world or stage the target stays 0, so the first blend ends it.
    if (blendedCount < target) {
        blendableChangeTracker = CoroutineExt::StartTrackableCoroutine(*this, ChangeBlendableSequence(false));
    } else {
        StageFinished();
    }
}

void GameLogic::StageFinished() {
    // A call arriving after GameOver has changed the state is ignored, so a lost level is not also
    // completed.
    if (currentGameState != GameState::Gameplay) return;
    colorIndex = 0;
    stageIndex += 1;
    levelBlendAmount += totalBlendAmount;

    // A visit plays exactly one stage, so the stage's end is the level's end.
    Blender* blender = The::blender.Get();
    if (blender && blender->skin) completedGlasses.push_back(blender->skin->glass);
    if (LevelLoopView* view = The::levelLoopView.Get()) view->HideLevelLabel();
    LevelFinished();

    if (PlayView* view = The::playView.Get()) view->HideInGameTutorial(false);
    Vibration::Notification(NotificationFeedback::Success);
}

void GameLogic::LevelFinished() {
    // Set before anything else here, because GameOver checks it to refuse a loss after completion.
    levelFinished = true;
    if (Blender* blender = The::blender.Get()) blender->TurnOff();
    // The index is static and would otherwise carry its raised value into the next visit.
    stageIndex = 0;
    Vibration::Notification(NotificationFeedback::Success);
    StartCoroutine(isBonusLevel ? BonusLevelCompleteSequnce() : LevelCompleteSequence());
}

void GameLogic::GameOver() {
    if (levelFinished) return;  // a completed level cannot be lost afterwards
    SetGameState(GameState::GameOver, true);
    if (PlayView* view = The::playView.Get()) view->HideInGameTutorial(false);
    if (Blender* blender = The::blender.Get()) blender->TurnOff();
    // Outlives the reload and makes the next Start go straight into play, skipping the menu.
    hadGameOver = true;

    BlendableObject* blendable = The::blendable.Get();
    if (blendable && blendable->sourceBlendable) {
        // Negated wide: the remote modifier may be the smallest int, whose negation has no int.
        const std::int64_t change = -static_cast<std::int64_t>(PelmoraGameConfig::Current().handBlendableOffsetModifier);
        // A modifier of 5 gives -5; the smallest int gives 2147483648, which is held at
        // 2147483647.
        Var::gameSaveData.UpdateBlendableOffset(
            *blendable->sourceBlendable,
            static_cast<int>(std::min<std::int64_t>(change, std::numeric_limits<int>::max())));
    }
    Vibration::Notification(NotificationFeedback::Error);
    engine::Pelmora::trackLevelFailed(VisitStageNumber(), 0);
}

void GameLogic::RestartScene(float delay) {
    // Every visit ends in a reload: worth a line in the log, not an error.
    engine::Debug::Log("Restarting scene!");
    restartRoutine_.Run(RestartSceneSequence(delay));
}

// The fade starts before the wait so that it plays during the delay. A delay of 0 or less reloads
// without waiting, and with no active scene nothing is loaded.
engine::Sequence GameLogic::RestartSceneSequence(float delay) {
    if (PlayView* view = The::playView.Get()) view->PlayCloseGameFade();
    if (delay > 0) co_yield engine::WaitForSeconds{delay};
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene())
        engine::SceneManager::LoadScene(scene->name);
}

// Changes the displayed balance only, not the save. A currency without an entry gets one holding
// the value.
void GameLogic::AddGameCurrency(Var::CurrencyType currencyType, int value) {
    for (auto& entry : gameCurrency) {
        if (entry.currencyType == currencyType) {
            entry.amount += value;
            return;
        }
    }
    gameCurrency.emplace_back(currencyType, value);
}

// Rounds down, so 12.7 reads as 12. Asking for an unknown currency adds a zero entry, so this read
// can grow the list and invalidate references into it.
double GameLogic::GetGameCurrency(Var::CurrencyType currencyType) {
    for (const auto& entry : gameCurrency) {
        if (entry.currencyType == currencyType) return std::floor(static_cast<float>(entry.amount));
    }
    gameCurrency.emplace_back(currencyType, 0);
    return 0;
}

// The save is updated and written before the view is told, and happens even without a view.
// gameCurrency is left alone, so the counter can catch up separately.
void GameLogic::ModifyCurrency(Var::CurrencyType currencyType, double amount) {
    Var::gameSaveData.AddCurrency(currencyType, amount);
    Var::gameSaveData.Save();
    if (PlayView* view = The::playView.Get()) view->MoneyChanged();
}
