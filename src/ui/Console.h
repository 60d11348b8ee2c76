#pragma once
// The developer console. Only its instance handle is here for now: the pages host their waiting
// "back" routine on it, so it has to outlive every page. The console itself comes later; until
// then no instance exists and nothing is hosted on it.

#include "platform/Component.h"
#include "platform/Object.h"

namespace Quorvel {

class Console : public engine::Component {
public:
    static engine::Ref<Console> instance;  // the one console of the run, or none
};

}  // namespace Quorvel
