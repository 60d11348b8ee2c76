// The game camera: one pose per game state, a glide (or, during the bar's upgrade transition, a
// snap) to the pose of each new state, and a shake on demand. Registered at creation so the UI can
// point its canvas at it.
#pragma once

#include <cstdint>
#include <map>

#include "gameplay/GameLogic.h"
#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Rendering.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"

/// One camera pose: the point looked at, the angles, the distance back from it and the view angle.
struct CameraOrientation {
    engine::Vector3 offset{0, 0, 0};
    engine::Vector3 rotation{51, 0, 0};
    float distance = 8;
    float fieldOfView = 41;
};

class GameCamera : public engine::Component {
public:
    using CameraOrientations = std::map<GameLogic::GameState, CameraOrientation>;

    /// The pose of each game state.
    CameraOrientations cameraOrientations;
    /// Easing of the pose transition.
    engine::AnimationCurve transitionCurve;
    engine::Ref<engine::Camera> camera;
    /// Write the computed position and rotation to the transform.
    bool autoPositionTransform = true;
    engine::Vector3 position{0, 3, 0};
    engine::Quaternion rotation = engine::Quaternion::identity();
    float distance = 5;
    engine::Vector3 offset{};
    engine::Vector3 shakeOffset{};
    engine::Vector3 shakeRot{};
    CameraOrientation currentOrientation;
    GameLogic::GameState currentCameraGameState = GameLogic::GameState::None;
    /// A pose transition is running.
    bool transition = false;

    GameCamera();
    void Awake() override;
    void LateUpdate() override;

    /// Moves to the pose of a game state: a snap during the upgrade transition, else a 1 s glide.
    void GameStateChanged(GameLogic::GameState newState);
    /// Shakes the view for `duration` seconds, fading from the given strengths to nothing.
    void Shake(float duration, float posPower, float rotPower);
    /// Places the camera from the current pose and shake.
    void RefreshCameraPosition();
    /// Jumps to a pose, ending a running transition.
    void SetOrientationImmediately(const CameraOrientation& pose);

private:
    engine::Sequence TransitionSequence(CameraOrientation target);
    engine::Sequence ShakeSequence(float duration, float posPower, float rotPower);
    void ApplyFieldOfView(float fieldOfView);
    float FieldOfView() const;
    engine::SequenceSlot transition_{*this};
    engine::SequenceSlot shake_{*this};
    // What the last RefreshCameraPosition worked from and wrote, so that a camera at rest is not
    // worked out and written again every frame.
    struct Placement {
        engine::Vector3 offset, shakeOffset, shakeRot;
        engine::Quaternion rotation;
        float distance = 0;
        std::uint32_t autoPosition = 0;  // a whole word, so that the struct has no padding to compare
        engine::Vector3 position, localPosition;
        engine::Quaternion localRotation;
    };
    Placement placed_{};
    bool hasPlaced_ = false;
};
