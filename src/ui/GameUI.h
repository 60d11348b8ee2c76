#pragma once
// The root of the game scene's UI canvas and the one object through which the rest of the game
// reaches the UI: it builds the page registry, maps every game-state change to a page and a music
// track, handles the back key, gives buttons their click feedback and shows the gameplay hint.

#include <functional>
#include <string>
#include <vector>

#include "foundation/QuorvelUI.h"
#include "foundation/Vibration.h"
#include "gameplay/GameState.h"
#include "gameplay/PlayView.h"
#include "gameplay/SceneOrder.h"
#include "platform/AnimationCurve.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"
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

class GameUI : public PlayView {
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
    engine::SequenceSlot tutorialShowCoroutine{*this};
    engine::SequenceSlot tutorialhideCoroutine{*this};

    void Awake() override;
    void Start() override;
    // Its place in the scene's order (gameplay/SceneOrder.h says why).
    int ExecutionOrder() const override { return SceneOrder::GAME_UI; }


    void SetupMenus();
    // Opens the page of the new state and switches the music.
    void GameStateSwitched(GameState newState) override;
    void OpenLevelCompleteScreen();
    void PlayOpenGameFade();
    void PlayCloseGameFade() override;
    // Shows the money counter when hidden (refreshing it from the save first when asked).
    void UnhideCurrency(bool refresh) override;
    void HideCurrency() override;
    // Click sound and a haptic; button handlers call it before they act.
    void ClickFeedback(HapticTypes haptic);
    // The back key.
    void ToggleEscape() override;
    void ShowInGameTutorial(float delay) override;
    void HideInGameTutorial(bool animate) override;
    void StopTutorialShowCoroutine();
    void ShowInteractivityBlocker(const std::string& blockerText);
    void ShowInteractivityBlocker(float closeAfter, const std::string& blockerText);
    void HideInteractivityBlocker();
    // Waits `seconds` of scaled time, then runs the callback when one is given.
    engine::Sequence CallbackAfterTime(float seconds, std::function<void()> callback);
    void ShowTransition();
    void HideTransition();

    // ---- what play tells the screen (the rest of PlayView is above) ----
    bool IsScreenOpen(const std::string& screenName) const override;
    void CustomerArrived(Customer& customer) override;
    void MoneyChanged() override;
    void MarkUpgradeTransition() override;
    bool UpgradeTransition() const override { return upgradeTransition; }
    void ClearUpgradeTransition() override { upgradeTransition = false; }
    void SetContinueButtonAnimationStatus(bool canPulsate) override;
    void OpenBarUpgrade() override;
    void ShowBlendableSelect(float delay, bool randomizeList) override;
    void ShowBlendMark(float unclampedCutAmount, float perfectCutAmount, float hideDelay) override;
    void OnStartedBlending() override;
    void OnEndedBlending() override;
    void ShowPainVignette() override;
    void RaycastScreen(const engine::PointerEventData& pointer, std::vector<engine::RaycastResult>& hits) override;

private:
    engine::Sequence ShowTutorialSequence(float delay);
    engine::Sequence HideTutorialSequence();
    engine::Sequence HideTransitionSequence();
    void ToggleExitGame();
};
