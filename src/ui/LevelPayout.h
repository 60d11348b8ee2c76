#pragma once
// Paying a level's money: the award is saved before any coin moves, then the coins fly from the
// page to the money counter and the page waits for them.

#include <algorithm>

#include "data/Var.h"
#include "platform/SceneObject.h"

namespace LevelPayout {

/// Coins at most in one award's flight.
inline constexpr int MAX_COINS = 40;
/// Seconds the flow waits per coin.
inline constexpr float COIN_WAIT = 0.035f;

/// Seconds the coin flight of an award waits before the flow moves on.
inline float CoinWaitSeconds(int amount) { return static_cast<float>(std::clamp(amount, 0, MAX_COINS)) * COIN_WAIT; }

/// Adds `amount` to the saved balance and saves at once; the coins fly from `startPoint` when the
/// money counter is there.
void Pay(int amount, engine::Transform* startPoint);

}  // namespace LevelPayout
