#pragma once
// The in-play HUD. Its widgets come later; the UI root only switches its object on.

#include "platform/Component.h"

class HudUI : public engine::Component {};
