#pragma once
// The page itself comes later; for now it opens and closes as a plain page so the game states
// can show it.

#include "gameplay/Customer.h"
#include "gameplay/LuckyWheelStyle.h"
#include "ui/MenuScreen.h"

class RewardLuckyWheelScreen : public MenuScreen {
public:
    /// Picks the wheel for a customer and style; does nothing until the wheel page is built.
    void Setup(CustomerType /*customerType*/, LuckyWheelStyle /*style*/) {}
};
