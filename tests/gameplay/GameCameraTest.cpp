// The game camera places itself every frame from its pose and shake; a camera at rest keeps the
// transform where the pose puts it, whatever moved it in between.

#include <gtest/gtest.h>

#include "gameplay/GameCamera.h"
#include "platform/SceneObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class GameCameraTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        cam = Make("Camera")->AddComponent<GameCamera>();
        cam->offset = {1, 2, 3};
        cam->distance = 4;
        cam->rotation = Quaternion::Euler(30, 10, 0);
        Tick();
        restPosition = cam->transform().position();
        restRotation = cam->transform().rotation();
    }
    void ExpectAtRest() const {
        EXPECT_EQ(cam->transform().position(), restPosition);
        const Quaternion r = cam->transform().rotation();
        EXPECT_TRUE(r.x == restRotation.x && r.y == restRotation.y && r.z == restRotation.z && r.w == restRotation.w);
    }
    GameCamera* cam = nullptr;
    Vector3 restPosition;
    Quaternion restRotation;
};

TEST_F(GameCameraTest, AMovedCameraAtRestIsPutBackAndAChangedPoseMovesIt) {
    EXPECT_EQ(restPosition, (Vector3{1, 2, 3} + cam->rotation * Vector3{0, 0, -4}));
    // Moved, turned or reparented by something else: the next frame puts it where the pose says.
    cam->transform().SetPosition({9, 9, 9});
    Tick();
    ExpectAtRest();
    cam->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    Tick();
    ExpectAtRest();
    cam->position = {0, 0, 0};
    Tick();
    EXPECT_EQ(cam->position, restPosition);
    SceneObject* rig = Make("Rig");
    rig->transform().SetPosition({5, 0, 0});
    cam->transform().SetParent(&rig->transform(), true);
    Tick();
    ExpectAtRest();
    rig->transform().SetPosition({-5, 0, 0});
    Tick();
    ExpectAtRest();
    // A shake or a new distance moves it at once.
    cam->shakeOffset = {0, 1, 0};
    Tick();
    EXPECT_EQ(cam->transform().position(), (restPosition + Vector3{0, 1, 0}));
    cam->shakeOffset = {};
    cam->distance = 6;
    Tick();
    EXPECT_EQ(cam->position, (Vector3{1, 2, 3} + cam->rotation * Vector3{0, 0, -6}));
    // With automatic placement off only the position is worked out; on again, the transform follows.
    cam->autoPositionTransform = false;
    cam->distance = 4;
    cam->transform().SetPosition({7, 7, 7});
    Tick();
    EXPECT_EQ(cam->position, restPosition);
    EXPECT_EQ(cam->transform().position(), (Vector3{7, 7, 7}));
    cam->autoPositionTransform = true;
    Tick();
    ExpectAtRest();
}

}  // namespace
