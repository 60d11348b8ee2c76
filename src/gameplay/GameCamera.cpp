/*
 * Places the camera from an orbit pose (a pivot offset, a rotation and a distance) plus a
 * temporary shake. A change of game state looks up a pose and either snaps to it or runs a glide
 * that moves the pose values frame by frame. Both end in the same placement step, which LateUpdate
 * runs itself while no glide is active. The shake only changes its own offset and roll, so it can
 * overlap a glide.
 */
#include "gameplay/GameCamera.h"

#include <cstring>

#include "data/The.h"
#include "foundation/QuorvelMath.h"
#include "gameplay/PlayView.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace {
constexpr int SHAKE_SEGMENTS = 10;
}

GameCamera::GameCamera() : transitionCurve(Quorvel::Math::Curves::CreateSmoothCurve(1)) {}

void GameCamera::Awake() {
    The::camera = this;
    camera = GetComponent<engine::Camera>();
    // After a game over the camera starts in the gameplay pose without a glide; if the map has no
    // such pose, it stays as it is.
    if (GameLogic::hadGameOver) {
        auto pose = cameraOrientations.find(GameLogic::GameState::Gameplay);
        if (pose != cameraOrientations.end()) SetOrientationImmediately(pose->second);
    }
}

void GameCamera::LateUpdate() {
    // During a glide the sequence places the camera itself after each step.
    if (!transition) RefreshCameraPosition();
}

float GameCamera::FieldOfView() const { return camera ? camera->fieldOfView : currentOrientation.fieldOfView; }

void GameCamera::ApplyFieldOfView(float fieldOfView) {
    if (camera) camera->fieldOfView = fieldOfView;
}

void GameCamera::RefreshCameraPosition() {
    engine::Transform& t = transform();
    // The same inputs give the same pose, bit for bit; a root transform left where it was put
    // needs nothing written (under a parent the world pose depends on the parent's).
    Placement now{offset, shakeOffset, shakeRot, rotation, distance, autoPositionTransform ? 1u : 0u,
                  position, t.localPosition(), t.localRotation()};
    // The position and local pose are compared too, so a transform moved from elsewhere is noticed
    // and put back.
    if (hasPlaced_ && (!autoPositionTransform || !t.parent()) && std::memcmp(&now, &placed_, sizeof now) == 0) return;
    // The camera sits behind the pivot along its own view axis: with no offset, shake or rotation,
    // a distance of 10 gives (0, 0, -10). The shake's roll is left out here, so it tilts the
    // camera without swinging it around the pivot.
    position = offset + shakeOffset + rotation * engine::Vector3{0, 0, -distance};
    if (autoPositionTransform) {
        t.SetPosition(position);
        t.SetRotation(rotation * engine::Quaternion::Euler(shakeRot.x, shakeRot.y, shakeRot.z));
    }
    // The pose is read again after the write; keeping the values from before it would make the
    // next comparison fail after a move.
    now.position = position;
    now.localPosition = t.localPosition();
    now.localRotation = t.localRotation();
    static_assert(sizeof(Placement) == 25 * sizeof(float), "compared byte for byte: no padding");
    placed_ = now;
    hasPlaced_ = true;
}

void GameCamera::SetOrientationImmediately(const CameraOrientation& pose) {
    transition_.Stop();
    // A stopped glide never reaches its own last line, so the flag is cleared here; left set, it
    // would keep LateUpdate from placing the camera.
    transition = false;
    ApplyFieldOfView(pose.fieldOfView);
    distance = pose.distance;
    offset = pose.offset;
    rotation = engine::Quaternion::Euler(pose.rotation.x, pose.rotation.y, pose.rotation.z);
    RefreshCameraPosition();
}

void GameCamera::GameStateChanged(GameLogic::GameState newState) {
    auto found = cameraOrientations.find(newState);
    // A state without a pose changes neither the stored pose nor the stored state, and a running
    // glide carries on.
    if (found == cameraOrientations.end()) {
        engine::Debug::LogWarning("The camera has no pose for game state " + std::to_string(static_cast<int>(newState)) +
                                  "; it keeps its current pose");
        return;
    }
    currentOrientation = found->second;
    currentCameraGameState = newState;
    const PlayView* view = The::playView.Get();
    if (view && view->UpgradeTransition()) {
        SetOrientationImmediately(currentOrientation);
        return;
    }
    transition_.Run(TransitionSequence(currentOrientation));
}

// The target is a copy because the sequence outlives the call and currentOrientation can be
// reassigned meanwhile. The start values come from the present pose, so a glide begun halfway
// through another continues from where the camera is.
engine::Sequence GameCamera::TransitionSequence(CameraOrientation target) {
    transition = true;
    const float startFieldOfView = FieldOfView();
    const float startDistance = distance;
    const engine::Vector3 startOffset = offset;
    const engine::Quaternion startRotation = rotation;
    const engine::Quaternion targetRotation = engine::Quaternion::Euler(target.rotation.x, target.rotation.y, target.rotation.z);
    float t = 0;
    while (t < 1) {
        // Time is added unscaled by any duration, so a glide takes about one second: with frames
        // of 0.25 s it takes four steps.
        t += engine::Time::deltaTime();
        const float a = transitionCurve.Evaluate(t);
        ApplyFieldOfView(engine::Mathf::Lerp(startFieldOfView, target.fieldOfView, a));
        distance = engine::Mathf::Lerp(startDistance, target.distance, a);
        offset = engine::Vector3::Lerp(startOffset, target.offset, a);
        rotation = engine::Quaternion::Slerp(startRotation, targetRotation, a);
        RefreshCameraPosition();
        // The last step does not yield, so the flag clears in the same frame that reaches the
        // target.
        if (t < 1) co_yield nullptr;
    }
    transition = false;
}

void GameCamera::Shake(float duration, float posPower, float rotPower) {
    shake_.Stop();
    // A duration of zero or less ends the shake at once, which also keeps the segment length used
    // as a divisor above zero.
    if (duration <= 0) {
        shakeOffset = engine::Vector3::zero();
        shakeRot = engine::Vector3::zero();
        return;
    }
    shake_.Run(ShakeSequence(duration, posPower, rotPower));
}

engine::Sequence GameCamera::ShakeSequence(float duration, float posPower, float rotPower) {
    // The shake is ten short moves towards random points, with the reach shrinking by a tenth each
    // time: a posPower of 1 gives 1, 0.9, 0.8 and so on. A duration of 0.5 makes each move 0.05 s
    // long.
    const float segment = duration / SHAKE_SEGMENTS;
    for (int k = 0; k < SHAKE_SEGMENTS; ++k) {
        const float t = static_cast<float>(k) / SHAKE_SEGMENTS;
        const float positionAmplitude = engine::Mathf::Lerp(posPower, 0, t);
        const float rollAmplitude = engine::Mathf::Lerp(rotPower, 0, t);
        const float roll = engine::Random::Range(-rollAmplitude, rollAmplitude);
        // The last move heads back to zero, so the shake ends without a jump.
        const bool last = k == SHAKE_SEGMENTS - 1;
        const engine::Vector3 endOffset = last ? engine::Vector3::zero() : engine::Random::insideUnitSphere() * positionAmplitude;
        const engine::Vector3 endRot = last ? engine::Vector3::zero() : engine::Vector3{0, 0, roll};
        // Each move starts from the present shake, so a new shake that interrupts an old one
        // continues smoothly.
        const engine::Vector3 startOffset = shakeOffset;
        const engine::Vector3 startRot = shakeRot;
        float p = 0;
        while (p < 1) {
            co_yield nullptr;
            // Time beyond a move's end is dropped, so the shake can outlast its duration: a 0.05 s
            // move at 0.02 s per frame takes three frames, or 0.06 s.
            p += engine::Time::deltaTime() / segment;
            shakeOffset = engine::Vector3::Lerp(startOffset, endOffset, p);
            shakeRot = engine::Vector3::Lerp(startRot, endRot, p);
        }
    }
    shakeOffset = engine::Vector3::zero();
    shakeRot = engine::Vector3::zero();
}
