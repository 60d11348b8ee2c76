// The lucky wheel. Only its style is needed before the wheel itself is built: the level-complete
// screen picks the style of the wheel it hands over to.
#pragma once

#include "platform/Component.h"

class LuckyWheel : public engine::Component {
public:
    enum class LuckyWheelStyle { Normal1 = 0, Normal2 = 1, Mega = 2 };
};
