// The camera rig drives its camera in the engine's late step, after every late update.

#include "engine/render/FollowCameraRig.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "tests/engine/render/RenderFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Camera;
using Engine::FollowCameraRig;
using Engine::Object;
using Engine::Vector3;

/// Moves the camera in its late update, as the match camera system does.
class LateMover : public Engine::Component {
public:
    // Must be set before the first step, because the update dereferences it unchecked.
    Camera* camera = nullptr;

protected:
    void OnLateUpdate() override { camera->GetTransform().SetPosition(Vector3(-100, 0, 0)); }
};

// Starts each test with a tagged main camera at the origin and a ball at (50, 0, 30). A rig that
// is given no camera finds this one by its tag.
class CameraRig : public NullRenderWorld {
protected:
    void SetUp() override {
        camera_ = &MakeCamera("Main", Vector3(0.0f), Vector3(0, 0, 1));
        camera_->GetObject().SetTag("MainCamera");
        ball_ = &Make("Ball");
        ball_->GetTransform().SetPosition(Vector3(50, 0, 30));
    }
    Camera* camera_ = nullptr;
    Object* ball_ = nullptr;
};

TEST_F(CameraRig, OverridesTheLateUpdatesPoseAndLooksAtItsTarget) {
    Make("Mover").AddComponent<LateMover>().camera = camera_;
    FollowCameraRig& rig = Make("CelebrationRig").AddComponent<FollowCameraRig>();
    rig.SetFollowTarget(ball_);
    rig.SetOffset(Vector3(0, 5, -10));
    Step();
    // The ball at (50, 0, 30) plus the offset (0, 5, -10). The exact match also shows that a rig
    // without damping set arrives in one step, over the mover's (-100, 0, 0).
    EXPECT_EQ(Vector3(50, 5, 20), camera_->GetTransform().Position()) << "no camera given: the main camera";
    // No look-at target was set, so the ball at the screen's centre shows that the rig aims at
    // what it follows.
    Vector3 p = camera_->ProjectToScreen(ball_->GetTransform().Position());
    EXPECT_NEAR(640.0f, p.x, 0.01f);
    EXPECT_NEAR(360.0f, p.y, 0.01f);

    rig.GetObject().SetActive(false);
    Step();
    EXPECT_EQ(Vector3(-100, 0, 0), camera_->GetTransform().Position()) << "switched off, the rig lets go";
}

TEST_F(CameraRig, TheRigCreatedLastDrivesAndAnEmptyTargetDrivesNothing) {
    FollowCameraRig& first = Make("First").AddComponent<FollowCameraRig>();
    first.SetCamera(camera_);
    first.SetFollowTarget(ball_);
    first.SetOffset(Vector3(0, 1, 0));
    FollowCameraRig& last = Make("Last").AddComponent<FollowCameraRig>();
    last.SetCamera(camera_);
    last.SetFollowTarget(ball_);
    last.SetOffset(Vector3(0, 2, 0));
    // Both rigs write the same camera in this step, and the later write stays: height 2, not 1.
    Step();
    EXPECT_EQ(Vector3(50, 2, 30), camera_->GetTransform().Position());
    last.SetFollowTarget(nullptr);
    Step();
    EXPECT_EQ(Vector3(50, 1, 30), camera_->GetTransform().Position());
    // No mover runs in this test, so a rig that has stopped leaves the camera exactly where it
    // was.
    Engine::Destroy(ball_);
    Step();
    EXPECT_EQ(Vector3(50, 1, 30), camera_->GetTransform().Position()) << "a destroyed target stops the rig";
}

TEST_F(CameraRig, DampingEasesOnUnscaledTime) {
    FollowCameraRig& rig = Make("Rig").AddComponent<FollowCameraRig>();
    rig.SetFollowTarget(ball_);
    // With no offset the camera's goal is the ball itself, so the distance between them is the way
    // still to go.
    rig.SetOffset(Vector3(0.0f));
    rig.SetLookAtTarget(ball_);
    rig.SetPositionDamping(0.5f);
    // Scaled time now stands still, so any movement must come from unscaled time.
    World().GetClock().SetTimeScale(0.0f);
    Step();
    float first = Engine::Distance(camera_->GetTransform().Position(), ball_->GetTransform().Position());
    // One step must cover part of the way, neither none of it nor all of the roughly 58.3 units.
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, Engine::Magnitude(Vector3(50, 0, 30)));
    // Ten times the damping value, long enough to close the gap to under a hundredth of a unit.
    RunFor(5.0);
    EXPECT_LT(Engine::Distance(camera_->GetTransform().Position(), ball_->GetTransform().Position()), 0.01f)
        << "paused, it still arrives";
}

} // namespace
} // namespace Halvex::Tests
