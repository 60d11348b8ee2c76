#include "data/CurrentVisit.h"

#include "data/The.h"

#if __has_include("gameplay/World.h")
#include "gameplay/World.h"

CurrentVisit CurrentVisit::Get() {
    World* world = The::world.Get();
    if (!world) return {};
    return {world->level.get(), world->stage.get(), world->customer.Get(), &world->levelCustomers};
}
#else
// Without a visit builder in the build there is never a registered visit.
CurrentVisit CurrentVisit::Get() { return {}; }
#endif
