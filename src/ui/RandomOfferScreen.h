#pragma once
// The page itself comes later; for now it opens and closes as a plain page so the game states
// can show it.

#include "ui/MenuScreen.h"

class RandomOfferScreen : public MenuScreen {
public:
    /// Shows the offer's buttons once the offer customer has arrived; it does nothing until the
    /// offer page is built.
    void ShowRandomOfferButtons() {}
};
