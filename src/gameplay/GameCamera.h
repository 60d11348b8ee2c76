// The game camera: registered at creation so the UI can point its canvas at it. Its per-state
// poses, glides and shakes come with the camera work; until then the state changes and shakes
// asked of it do nothing.
#pragma once

#include "gameplay/GameLogic.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Rendering.h"

class GameCamera : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;

    void Awake() override;
    /// Moves to the pose of a game state (does nothing yet).
    void GameStateChanged(GameLogic::GameState newState);
    /// Shakes the view (does nothing yet).
    void Shake(float duration, float positionPower, float rotationPower);
};
