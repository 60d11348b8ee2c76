#pragma once
// The page itself comes later; for now it opens and closes as a plain page so the game states
// can show it.

#include "platform/UI.h"
#include "ui/MenuScreen.h"

class BarUpgradeScreen : public MenuScreen {
public:
    /// Holds the order glass over the first bar customer; shown when a customer arrives.
    engine::Ref<engine::RectTransform> glassHolder;
};
