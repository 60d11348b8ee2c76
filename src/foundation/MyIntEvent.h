#pragma once
// The event the developer's screenshot tool raises; listeners fill in the current stage name.

#include <string>

#include "platform/Event.h"

/// An int event that also carries the name of the stage on screen.
class MyIntEvent : public engine::Event<int> {
public:
    std::string stageName = " ";
};
