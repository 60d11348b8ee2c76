// The game controller of the scene "Game": one per customer visit. It owns the game state, starts
// and ends the level, counts the blendables, handles the game over, reloads the scene and keeps
// the displayed money balance. A few values outlive the reload as static fields.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Var.h"
#include "gameplay/Customer.h"
#include "gameplay/DecorationCollection.h"
#include "gameplay/LuckyWheelStyle.h"
#include "gameplay/GameState.h"
#include "gameplay/SceneOrder.h"
#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"

class GameLevel;
class GameCocktail;
class Vegetable;
class Skin;
class JuiceGlass;
class CocktailEffect;
class TrackableCoroutine;

class GameLogic : public engine::Component {
public:
    using GameState = ::GameState;

    // ---- per visit ----
    /// When set, the visit builder plays this level instead of the computed one (developer use).
    std::shared_ptr<GameLevel> debugLevel;
    /// When set, the visit builder plays this cocktail (developer use).
    std::shared_ptr<GameCocktail> debugCocktail;
    /// The balance the money counter shows; catches up with the saved one coin by coin.
    std::vector<Var::Currency> gameCurrency;
    bool blendableSelected = false;
    bool cutscene = false;
    bool glassSelected = false;
    bool decorationSelected = false;
    bool effectSelected = false;
    /// Set once the last task is counted: the finished level takes no more blending input.
    bool levelFinished = false;
    GameState currentGameState = GameState::None;
    /// Blendables offered for the current task (run-time copies may be rotten).
    std::vector<std::shared_ptr<Vegetable>> blendables;
    std::vector<std::shared_ptr<Vegetable>> completedBlendables;
    int blendedCount = 0;
    int colorIndex = -1;
    float previousTotalBlendAmount = 0;
    float totalBlendAmount = 0;
    float fillBeforeDrink = 0;
    float decorationPerfectPosition = 180;
    float decorationPos = 0;
    engine::Ref<Skin> randomOfferSkin;
    std::map<DecorationCollection::DecorType, std::string> selectedDecorations;
    bool firstCustomer = true;
    bool lastCustomer = false;
    bool isBonusLevel = false;
    bool isRandomOffer = false;

    // ---- kept across scene reloads ----
    static inline int stageIndex = 0;
    static inline bool hadGameOver = false;
    static inline bool hadDeleteCocktail = false;
    static inline float levelBlendAmount = 0;
    static inline std::vector<engine::Ref<JuiceGlass>> completedGlasses;
    /// Puts the statics back to their process-start values (tests only).
    static void ResetStaticsForTests();

    void Awake() override;
    void Start() override;
    void Update() override;
    /// Its place in the scene's order (gameplay/SceneOrder.h says why).
    int ExecutionOrder() const override { return SceneOrder::GAME_LOGIC; }

    /// The one way to change the state; moves the camera when asked and tells the UI.
    void SetGameState(GameState gameState, bool updateCamera);
    /// First call enters play; the second (after the first blendable is chosen) starts blending.
    void StartGame();
    /// A blendable was released with an accepted score.
    void FruitBlended();
    void StageFinished();
    void LevelFinished();
    /// The finger cut has ended the level.
    void GameOver();
    /// Fades out and reloads the scene after `delay` scaled seconds.
    void RestartScene(float delay);

    void AddGameCurrency(Var::CurrencyType currencyType, int value);
    double GetGameCurrency(Var::CurrencyType currencyType);
    /// Adds to the saved balance, saves and refreshes the counter.
    void ModifyCurrency(Var::CurrencyType currencyType, double amount);

    /// Whether a random offer is due in this visit (also picks the offered skin).
    bool DecideRandomOffer();

    // ---- cut-scenes of play ----
    engine::Sequence ShowBlenderSequence();
    engine::Sequence StartGameSequence();
    engine::Sequence ChangeBlendableSequence(bool stageChanged);
    engine::Sequence MoveHandUpSequence();
    engine::Sequence NewGlassFlyInSequence(float delay);

    /// The tracker of the running blendable change (null when none ran yet).
    std::shared_ptr<TrackableCoroutine> blendableChangeTracker;

    // ---- the level end ----
    /// The table and blender leave, the glass is lifted, swapped, given an effect and decorated,
    /// the level is saved as done, the glass goes to the customer, who drinks.
    engine::Sequence LevelCompleteSequence();
    /// The end of a bonus level: the hand leaves and the lucky wheel opens behind the curtain.
    engine::Sequence BonusLevelCompleteSequnce();
    /// Puts the drink into another glass (the glass choice runs it nested).
    engine::Sequence GlassChangeSequence(JuiceGlass* newGlassSkin);
    /// Puts a cocktail effect on the drink (the effect choice runs it nested).
    engine::Sequence SetCocktailEffectSequence(CocktailEffect* effect);
    /// Opens the reward lucky wheel for a customer (called by the level-complete page).
    void OpenRewardLuckyWheel(CustomerType customerType, LuckyWheelStyle style);
    /// Plays a bonus level: every offered blendable in turn, without choices.
    void StartBonusLevel();
    /// Hides the order cards and switches to the stage-complete state after 1 s.
    void PrepareDecorateGlass();

private:
    engine::Sequence BlenderFlyAwaySequence();
    engine::Sequence StartBonusLevelSequence();
    engine::Sequence PrepareDecorateGlassSequence();
    engine::Sequence OpenRewardLuckyWheelSequence(CustomerType customerType, LuckyWheelStyle style);
    /// Waits `seconds` divided by the level-complete page's speed, read again every frame.
    engine::Sequence WaitAtPageSpeed(float seconds);
    engine::Sequence RestartSceneSequence(float delay);
    engine::Sequence FadeIntoBackgroundNextFrame(bool closeImmediately);
    engine::Sequence OpenBarUpgradeSequence();
    /// Moves the hand from its height to `to` at `speed` (t per second) along `curve` (linear
    /// when null); with markDuration > 0 the grade mark shows once t reaches 0.3.
    engine::Sequence MoveHand(float from, float to, float speed, const engine::AnimationCurve* curve,
                              float markDuration);
    engine::SequenceSlot restartRoutine_{*this};
    engine::SequenceSlot showBlenderRoutine_{*this};
    engine::SequenceSlot startGameRoutine_{*this};
};
