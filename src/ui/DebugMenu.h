#pragma once
// The developer's debug menu. Its panel comes with the developer tools; until then its toggle
// does nothing.

#include "platform/Component.h"

class DebugMenu : public engine::Component {
public:
    /// Shows or hides the panel (does nothing until the panel is built).
    void Toggle() {}
};
