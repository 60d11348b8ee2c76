#pragma once
// The in-play HUD. Its widgets come later; the UI root only switches its object on.

#include "platform/Component.h"

class HudUI : public engine::Component {
public:
    enum class PainType { Light = 0, Heavy = 1 };
    /// The pain text pop; it does nothing until the HUD's widgets are built.
    void ShowPainText(PainType /*painType*/) {}
};
