#pragma once
// The one-time rating prompt: a row of stars, a button to the store page and a no-thanks button
// that fades in late. Opening it counts as shown for good (saved at once).

#include <string>
#include <vector>

#include "data/IUnlockable.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "platform/UI.h"
#include "ui/MenuScreen.h"

class RateUsScreen : public MenuScreen {
public:
    engine::Ref<engine::Button> rateUsButton;
    engine::Ref<engine::CanvasGroup> noThanksButton;  // its alpha fades the button in; its flag gates it
    engine::Ref<engine::RectTransform> loveTheGame;
    engine::Ref<engine::RectTransform> stars;
    bool starTriggered = false;  // the first star was pressed since opening

    /// Does nothing once the prompt was shown in this save.
    void Open(bool useAnimation, bool setPreviousMenu) override;
    /// Opens the store page and returns to the main menu.
    void RateButton();
    /// Returns to the main menu, once the no-thanks button has faded in.
    void NoThanksButton();
    /// A star was pressed (`count` is its 1-based number).
    void StarPressed(int count);

private:
    // Restarts the no-thanks fade-in on the game controller, stopping the one still running.
    void RunNoThanksFadeIn();
    engine::Sequence NoThanksFadeIn();
    void Continue();
    // Runs on the game controller, so it cannot be a slot of this page.
    engine::Coroutine noThanksFade_;
};

/// One star of the row.
class Star : public engine::Component {
public:
    engine::Ref<engine::Image> myImage;
};

/// The row of stars: pressing one fills the stars before it.
class StarController : public engine::Component {
public:
    std::vector<engine::Ref<Star>> stars;  // left to right
    SpriteName pressedStar;
    SpriteName emptyStar;
    SpriteName fullStar;
    int lastStarIndex = 0;  // 1-based number of the pressed star; 0 before any

    void StarPressed(Star* star);
};
