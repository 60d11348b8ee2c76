#pragma once
// The page itself comes later; for now it opens and closes as a plain page so the game states
// can show it.

#include "ui/MenuScreen.h"

class LevelCompleteScreen : public MenuScreen {
public:
    /// The divisor of the page's waits (1, or faster after a tap).
    float animationSpeed = 1;
    /// The rating panel; does nothing until the page is built.
    void ShowRatingContent() {}
    /// The customer's reaction and the score; does nothing until the page is built.
    void GirlEmote() {}
};
