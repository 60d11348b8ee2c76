// The widget over one bar fixture as the fixture sees it. The bar upgrade screen's widget
// implements it, so the fixtures never include the UI.
#pragma once

#include "platform/Component.h"

class UpgradeSlotView : public engine::Component {
public:
    /// The fixture was tapped and selected.
    virtual void Select() = 0;
    /// The fixture was deselected.
    virtual void Deselect() = 0;
    /// Places the widget over its fixture again (after the camera moved).
    virtual void RefreshPositions() = 0;
};
