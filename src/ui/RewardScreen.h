#pragma once
// The page that presents a won skin. The page itself comes later; for now it opens and closes as a
// plain page, so that the end of a progression cycle can hand its reward to it.

#include <memory>

#include "data/IUnlockable.h"
#include "platform/Math.h"
#include "ui/MenuScreen.h"

class RewardScreen : public MenuScreen {
public:
    /// The colour the world fades to behind the page.
    engine::Color backgroundColor{0.99f, 0.8f, 0.35f, 1.0f};
    /// The reward to present.
    std::shared_ptr<IUnlockable> unlockedItem;
};
