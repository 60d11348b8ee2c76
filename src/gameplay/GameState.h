// The phases of a customer visit, which the game controller switches between and the camera and
// the UI follow.
#pragma once

enum class GameState {
    None = 0,
    MainMenu = 1,
    Gameplay = 2,
    GameOver = 3,
    LevelComplete = 4,
    BarUpgrade = 5,
    BarUpgradeTutorial = 6,
    StageComplete = 7,
    Decoration = 8,
    RewardLuckyWheel = 9,
    RandomOffer = 10,
};
