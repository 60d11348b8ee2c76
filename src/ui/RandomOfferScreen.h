#pragma once
// The page itself comes later; for now it opens and closes as a plain page so the game states
// can show it.

#include "ui/MenuScreen.h"

class RandomOfferScreen : public MenuScreen {};
