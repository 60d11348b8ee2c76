#include "gameplay/GameCamera.h"

#include "data/The.h"

void GameCamera::Awake() {
    The::camera = this;
    camera = GetComponent<engine::Camera>();
}

void GameCamera::GameStateChanged(GameLogic::GameState /*newState*/) {}

void GameCamera::Shake(float /*duration*/, float /*positionPower*/, float /*rotationPower*/) {}
