#pragma once
// The root of the game scene's UI canvas and the one object through which the rest of the game
// reaches the UI: it builds the page registry, maps every game-state change to a page and a music
// track, handles the back key, gives buttons their click feedback and shows the gameplay hint.

#include <functional>
#include <string>

#include "foundation/QuorvelUI.h"
#include "foundation/Vibration.h"
#include "gameplay/BarViews.h"
#include "gameplay/GameLogic.h"
#include "platform/AnimationCurve.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/UI.h"
#include "ui/CurrencyUI.h"
#include "ui/CustomizeScreen.h"
#include "ui/HudUI.h"
#include "ui/InGameScreen.h"
#include "ui/InventoryScreen.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/MainMenu.h"
#include "ui/RewardLuckyWheelScreen.h"
#include "ui/ShutterUI.h"

class GameUI : public engine::Component, public UpgradeTransitionView {
public:
    static const int OPEN_GAME;
    static const int CLOSE_GAME;
    static const int SHOW_TRIGGER;
    static const int HIDE_TRIGGER;

    engine::Ref<InteractivityBlocker> interactivityBlocker;  // full-screen input blocker with a text
    engine::Ref<HudUI> hud;                                  // the in-play HUD
    engine::Ref<engine::Animator> fadeAnimator;              // full-screen fade: "OpenGame", "CloseGame"
    engine::Ref<engine::Animator> transitionAnimator;        // transition overlay: "Show", "Hide"
    engine::Ref<ShutterUI> shutterUI;                        // the curtain
    engine::Ref<CurrencyUI> currency;                        // the money counter
    engine::AnimationCurve coinScaleCurve;
    engine::Ref<engine::SceneObject> inGameTutorial;         // the gameplay hint
    engine::Ref<engine::Animator> tutorialAnimator;          // the hint's "Hide" animation
    engine::Ref<engine::Text> inGameTutorialText;            // the hint's text
    engine::Ref<engine::RectTransform> canvasRect;           // read by every world-to-canvas placement
    engine::Ref<engine::Canvas> canvas;                      // gets the game camera when the scene begins
    engine::Ref<engine::GraphicRaycaster> graphicRaycaster;  // lets the blending input ignore UI presses
    engine::Ref<MainMenu> mainMenu;
    engine::Ref<InGameScreen> ingameScreen;
    engine::Ref<LevelCompleteScreen> levelCompleteScreen;
    engine::Ref<RewardLuckyWheelScreen> luckyWeelScreen;
    engine::Ref<InventoryScreen> inventoryScreen;
    engine::Ref<CustomizeScreen> customScreen;
    bool upgradeTransition = false;  // owned by the bar transitions, read by the camera
    engine::Coroutine tutorialShowCoroutine;
    engine::Coroutine tutorialhideCoroutine;

    void Awake() override;
    void Start() override;
    // Begins after the visit builder and before the game controller, whose choice of the first
    // state may show the money counter that the root hides when the scene begins.
    int ExecutionOrder() const override { return -95; }

    bool UpgradeTransition() const override { return upgradeTransition; }
    void SetUpgradeTransition(bool value) override { upgradeTransition = value; }

    void SetupMenus();
    // Opens the page of the new state and switches the music.
    void GameStateSwitched(GameLogic::GameState newState);
    void OpenLevelCompleteScreen();
    void PlayOpenGameFade();
    void PlayCloseGameFade();
    // Shows the money counter when hidden (refreshing it from the save first when asked).
    void UnhideCurrency(bool refresh);
    void HideCurrency();
    // Click sound and a haptic; button handlers call it before they act.
    void ClickFeedback(HapticTypes haptic);
    // The back key.
    void ToggleEscape();
    void ShowInGameTutorial(float delay);
    void HideInGameTutorial(bool animate);
    void StopTutorialShowCoroutine();
    void ShowInteractivityBlocker(const std::string& blockerText);
    void ShowInteractivityBlocker(float closeAfter, const std::string& blockerText);
    void HideInteractivityBlocker();
    // Waits `seconds` of scaled time, then runs the callback when one is given.
    engine::Sequence CallbackAfterTime(float seconds, std::function<void()> callback);
    void ShowTransition();
    void HideTransition();

private:
    engine::Sequence ShowTutorialSequence(float delay);
    engine::Sequence HideTutorialSequence();
    engine::Sequence HideTransitionSequence();
    void ToggleExitGame();
};
