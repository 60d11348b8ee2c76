#pragma once
// The in-play HUD. Its widgets come later; the UI root only switches its object on.

#include "platform/Component.h"
#include "platform/Object.h"
#include "ui/StageProgressionUI.h"

class HudUI : public engine::Component {
public:
    engine::Ref<StageProgressionUI> stageProgression;  // the order cards (none until built)
};
