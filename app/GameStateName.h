#pragma once
// The game state's name as the program's output lines print it.

#include "gameplay/GameState.h"

namespace app {

/// The state's name ("MainMenu", "Gameplay", ...); "?" for a value outside the enumeration.
inline const char* StateName(GameState state) {
    switch (state) {
        case GameState::None: return "None";
        case GameState::MainMenu: return "MainMenu";
        case GameState::Gameplay: return "Gameplay";
        case GameState::GameOver: return "GameOver";
        case GameState::LevelComplete: return "LevelComplete";
        case GameState::BarUpgrade: return "BarUpgrade";
        case GameState::BarUpgradeTutorial: return "BarUpgradeTutorial";
        case GameState::StageComplete: return "StageComplete";
        case GameState::Decoration: return "Decoration";
        case GameState::RewardLuckyWheel: return "RewardLuckyWheel";
        case GameState::RandomOffer: return "RandomOffer";
    }
    return "?";
}

}  // namespace app
