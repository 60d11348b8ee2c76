// What play tells the screen. The game controller, the player and the save records call it; the
// UI root implements it, and the scene assembly hands it to `The::playView`. Play never includes
// the UI itself, so the screen can change without touching the game rules.
#pragma once

#include <string>
#include <vector>

#include "gameplay/GameState.h"
#include "platform/Component.h"
#include "platform/UI.h"

class Customer;

class PlayView : public engine::Component {
public:
    /// Whether the page of that name is open (a customer greets only on the open main menu).
    virtual bool IsScreenOpen(const std::string& screenName) const = 0;
    /// A walking-in customer has arrived at its spot.
    virtual void CustomerArrived(Customer& customer) = 0;
    /// Opens the page of the new state and switches the music.
    virtual void GameStateSwitched(GameState newState) = 0;
    /// The back key was pressed.
    virtual void ToggleEscape() = 0;
    /// Shows the gameplay hint after `delay` scaled seconds, unless it is up or on its way.
    virtual void ShowInGameTutorial(float delay) = 0;
    /// Hides the gameplay hint, with its hide animation when `animate`.
    virtual void HideInGameTutorial(bool animate) = 0;
    /// Shows the money counter when hidden (refreshing it from the save first when asked).
    virtual void UnhideCurrency(bool refresh) = 0;
    /// Hides the money counter.
    virtual void HideCurrency() = 0;
    /// The saved money changed: the counter shows it at once.
    virtual void MoneyChanged() = 0;
    /// The scene begins in the bar upgrade: the camera's first move is the bar transition.
    virtual void MarkUpgradeTransition() = 0;
    /// True while camera moves snap instead of gliding (the bar's upgrade transition).
    virtual bool UpgradeTransition() const = 0;
    /// Camera moves glide again (the bar's tutorial zoom-out).
    virtual void ClearUpgradeTransition() = 0;
    /// Starts or stops the pulse of the bar upgrade page's continue button.
    virtual void SetContinueButtonAnimationStatus(bool canPulsate) = 0;
    /// Opens the bar upgrade page (when the scene has one).
    virtual void OpenBarUpgrade() = 0;
    /// Opens the blendable choice after `delay` seconds (in a fresh order when `randomizeList`).
    virtual void ShowBlendableSelect(float delay, bool randomizeList) = 0;
    /// Shows the grade mark of a cut against the perfect cut, hidden after `hideDelay` seconds.
    virtual void ShowBlendMark(float unclampedCutAmount, float perfectCutAmount, float hideDelay) = 0;
    /// The finger went down in play.
    virtual void OnStartedBlending() = 0;
    /// The finger was lifted in play.
    virtual void OnEndedBlending() = 0;
    /// The finger touched the blade.
    virtual void ShowPainVignette() = 0;
    /// Starts the fade that covers a scene reload.
    virtual void PlayCloseGameFade() = 0;
    /// Collects the UI elements under a pointer (none when the screen takes no presses).
    virtual void RaycastScreen(const engine::PointerEventData& pointer, std::vector<engine::RaycastResult>& hits) = 0;
};
