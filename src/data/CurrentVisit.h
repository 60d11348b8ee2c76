// The visit being played, as the catalogue's picks read it from the visit builder.
#pragma once

#include <vector>

#include "platform/Object.h"

class Customer;
class GameLevel;
class GameStage;

/// What the stage picks need of the current visit; all unset when no visit is being built.
struct CurrentVisit {
    const GameLevel* level = nullptr;
    GameStage* stage = nullptr;
    const Customer* customer = nullptr;
    /// Normal customer templates not yet drawn in this visit.
    std::vector<engine::Ref<Customer>>* levelCustomers = nullptr;

    /// The visit of the registered visit builder (The::world).
    static CurrentVisit Get();
};
