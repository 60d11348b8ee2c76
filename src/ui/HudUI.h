#pragma once
// The in-play HUD. Its widgets come later; the UI root only switches its object on.

#include "platform/Component.h"
#include "platform/Object.h"
#include "ui/StageProgressionUI.h"

class HudUI : public engine::Component {
public:
    enum class PainType { Light = 0, Heavy = 1 };
    engine::Ref<StageProgressionUI> stageProgression;  // the order cards (none until built)
    /// The pain text pop; it does nothing until the HUD's widgets are built.
    void ShowPainText(PainType /*painType*/) {}
};
