/*
 * Takes a snapshot of the registered World as borrowed pointers, all null without one.
 */
#include "data/CurrentVisit.h"

#include "data/The.h"
#include "gameplay/World.h"

CurrentVisit CurrentVisit::Get() {
    World* world = The::world.Get();
    if (!world) return {};
    return {world->level.get(), world->stage.get(), world->customer.Get(), &world->levelCustomers};
}
