// The match camera: the curve easing and angle wrap, both camera behaviours' poses on hand-worked
// targets, and the camera system's jumps, easing and zoom on fixed steps.

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/AssetRef.h"
#include "engine/async/Task.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "match/MatchManager.h"
#include "presentation/UserControlHooks.h"
#include "presentation/camera/CameraSystem.h"
#include "presentation/camera/StadiumCamera.h"
#include "presentation/camera/TeleCamera.h"
#include "tests/support/HeadlessWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine::Cameras;
using Engine::KeyframeCurve;
using Engine::Vector3;

// Flat curves that make the easing easy to work out: ONE leaves a clamped value as it is, and ZERO
// pulls it to the middle of its range.
const KeyframeCurve ONE = KeyframeCurve::Linear({{0.0f, 1.0f}, {1.0f, 1.0f}});
const KeyframeCurve ZERO = KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 0.0f}});

float Deg(float radians) {
    return radians * Engine::RAD_TO_DEG;
}

TEST(CameraEasing, ClampWithCurvePassesAtOneAndPullsToTheMiddleAtZero) {
    struct Case {
        float value;
        const KeyframeCurve* curve;
        float eased;
        float t;
    };
    const Case cases[] = {
        {70.0f, &ONE, 62.5f, 1.0f},  {10.0f, &ONE, 22.5f, 0.0f}, {32.5f, &ONE, 32.5f, 0.25f},
        {70.0f, &ZERO, 42.5f, 1.0f}, {10.0f, &ZERO, 42.5f, 0.0f}, {30.0f, &ZERO, 42.5f, 0.1875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The value is first clamped to the range, and t is its place there from 0 to 1. The curve
        // then scales its distance from the middle, 42.5. For 30, t = 7.5 / 40 = 0.1875 and the
        // ZERO curve gives 42.5; for 70, the clamp gives 62.5 and t = 1.
        const auto [eased, t] = StadiumCamera::ClampWithCurve(c.value, 22.5f, 62.5f, *c.curve);
        EXPECT_NEAR(c.eased, eased, 1e-4f);
        EXPECT_NEAR(c.t, t, 1e-5f);
    }
    // Half the curve: halfway to the middle.
    const KeyframeCurve half = KeyframeCurve::Linear({{0.0f, 0.5f}, {1.0f, 0.5f}});
    // 42.5 + 0.5 × 20 = 52.5.
    EXPECT_NEAR(52.5f, StadiumCamera::ClampWithCurve(62.5f, 22.5f, 62.5f, half).first, 1e-4f);
    // An empty range stays finite.
    EXPECT_EQ(5.0f, StadiumCamera::ClampWithCurve(9.0f, 5.0f, 5.0f, ONE).first);
}

TEST(CameraEasing, NormalizeAngleWrapsAbove180AndKeepsTheSign) {
    // Full turns are taken off until the angle is at most 180, so 540 becomes 180 and 181 becomes
    // −179. Negative angles pass through untouched, even −190, so callers must not count on a
    // result above −180.
    const std::pair<float, float> cases[] = {{0, 0},     {180, 180},  {181, -179}, {350, -10}, {360, 0},
                                             {370, 10}, {540, 180}, {-30, -30},  {-190, -190}};
    for (const auto& [in, out] : cases) {
        EXPECT_NEAR(out, StadiumCamera::NormalizeAngle(in), 1e-4f) << in;
    }
}

TEST(CameraPoses, TheTeleCameraSlidesWithTheTargetAndOnlyTiltsHalfway) {
    TeleCamera tele; // defaults: at z −30, 20 high, zoom 30, tilt 15° and half the way
    float dt = 0.02f;
    for (const Vector3 target : {Vector3(50, 0, 30), Vector3(5, 0, 0), Vector3(95, 3, 60)}) {
        SCOPED_TRACE(target.x);
        const CameraPose pose = tele.Behave(dt, target);
        // The camera copies the target's x exactly, and its height and depth do not react to the
        // target at all, hence the exact comparison.
        EXPECT_EQ(Vector3(target.x, 20.0f, -30.0f), pose.position);
        EXPECT_EQ(30.0f, pose.fieldOfView);
        const Vector3 e = Engine::ToEuler(pose.rotation);
        // The pitch that would look straight at the target from z −30, which is why 30 is added to
        // its z. For the first target it is atan(20 / 60), about 18.4°, and halfway from the 15°
        // tilt gives about 16.7°.
        const float lookPitch = Deg(std::atan2(20.0f - target.y, target.z + 30.0f));
        EXPECT_NEAR((15.0f + lookPitch) / 2.0f, e.x, 1e-2f);
        EXPECT_NEAR(0.0f, StadiumCamera::NormalizeAngle(e.y), 1e-3f) << "never turns sideways";
        EXPECT_NEAR(0.0f, StadiumCamera::NormalizeAngle(e.z), 1e-3f);
    }
}

// A stadium camera with round numbers and flat easing curves, so its poses can be worked out by
// hand. The camera system fixture uses it as well, so a change here moves the positions and views
// expected there.
StadiumCamera FlatStadium() {
    StadiumCamera s;
    s.ZPositionOffset = -30.0f;
    s.YPositionOffset = 20.0f;
    s.MinXRotation = 0.0f;
    s.MaxXRotation = 60.0f;
    s.XRotationCurve = ONE;
    s.MinYRotation = -20.0f;
    s.MaxYRotation = 20.0f;
    s.YRotationCurve = ONE;
    s.MinXPosition = 20.0f;
    s.MaxXPosition = 80.0f;
    s.XPositionCurve = ONE;
    s.MinZPositionForZoom = 0.0f;
    s.MaxZPositionForZoom = 60.0f;
    s.ZZoomCurve = ONE;
    s.ZZoomMultiplier = 0.1f;
    s.MaxZPositionForPositionOffset = 30.0f;
    // Returns its input unchanged. A target at z 30 is at 30 / 30 = 1 and lifts the camera by 1 ×
    // 3, from 20 to 23, while one at z 0 gives no lift.
    s.PositionOffsetCurve = KeyframeCurve::Linear({{0.0f, 0.0f}, {2.0f, 2.0f}});
    s.PositionOffsetMultiplier = Vector3(0.0f, 3.0f, 0.0f);
    s.ZoomMultiplier = 10.0f;
    // Runs from 1 to 2 across the camera's x range of 20 to 80. At x 50, halfway, it gives 1.5,
    // and at the far end 2, which the multiplier of 10 turns into 15 and 20 before the division
    // for depth.
    s.ZoomCurve = KeyframeCurve::Linear({{0.0f, 1.0f}, {1.0f, 2.0f}});
    return s;
}

TEST(CameraPoses, TheStadiumCameraMovesWithinItsRangeAndTurnsWithinItsLimits) {
    StadiumCamera s = FlatStadium();
    struct Case {
        const char* name;
        Vector3 target;
        Vector3 position;
        float pitch;
        float yaw;
        float fieldOfView;
    };
    // The two far cases sit on either side of the turning limit. At the far end the target is 18 m
    // to the side and 60 m ahead, about 16.7°, and the camera faces it. In the far corner 20 over
    // 30 would need 33.7°, so yaw stops at 20°. Pitch uses the distance along the ground, hence
    // hypot.
    const Case cases[] = {
        // x inside the range, z 30: offset curve 1 lifts by 3; zoom 10 × 1.5 over 0.1 × 30 + 1.
        {"midfield", {50, 0, 30}, {50, 23, -30}, Deg(std::atan2(23.0f, 60.0f)), 0.0f, 15.0f / 4.0f},
        // x beyond the range: the camera stops at 80 and turns, up to its 20° limit.
        {"far end", {98, 0, 30}, {80, 23, -30}, Deg(std::atan2(23.0f, std::hypot(18.0f, 60.0f))),
         Deg(std::atan2(18.0f, 60.0f)), 20.0f / 4.0f},
        {"far corner", {100, 0, 0}, {80, 20, -30}, Deg(std::atan2(20.0f, std::hypot(20.0f, 30.0f))), 20.0f,
         20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float dt = 0.02f;
        const CameraPose pose = s.Behave(dt, c.target);
        EXPECT_NEAR(0.0f, Engine::Distance(c.position, pose.position), 1e-3f);
        const Vector3 e = Engine::ToEuler(pose.rotation);
        EXPECT_NEAR(c.pitch, StadiumCamera::NormalizeAngle(e.x), 1e-2f);
        EXPECT_NEAR(c.yaw, StadiumCamera::NormalizeAngle(e.y), 1e-2f);
        EXPECT_NEAR(0.0f, StadiumCamera::NormalizeAngle(e.z), 1e-3f);
        EXPECT_NEAR(c.fieldOfView, pose.fieldOfView, 1e-3f);
    }
}

/// A camera system on a camera, with "Stadium" (the flat stadium camera), "Tele" and "Slow" (a
/// tele camera 40 m further back) as its behaviours, following a target object.
class CameraSystemFixture : public HeadlessWorld {
protected:
    CameraSystemFixture() {
        // The behaviours are registered before the camera system exists, because it reads them
        // when it starts.
        Engine::AssetCatalogue::Register<StadiumCamera>(
            "Test/Cameras/Stadium", [] { return std::make_shared<StadiumCamera>(FlatStadium()); });
        Engine::AssetCatalogue::Register<TeleCamera>("Test/Cameras/Tele", [] { return std::make_shared<TeleCamera>(); });
        auto& object = Make("MatchCamera");
        camera = &object.AddComponent<Engine::Camera>();
        camera->SetFieldOfView(60.0f);
        cameras = &object.AddComponent<CameraSystem>();
        // Id is the name passed to SwitchCamera, and the reference finds the behaviour in the
        // catalogue under the key registered above.
        for (const char* name : {"Stadium", "Tele"}) {
            Halvex::Utilities::AssetEntry<std::string, MatchCamera> entry;
            entry.Id = name;
            entry.Val = Engine::AssetRef<MatchCamera>(std::string("Test/Cameras/") + name);
            cameras->matchCameras.Entries.push_back(std::move(entry));
        }
        target = &Make("Target");
        target->GetTransform().SetPosition({50, 0, 30});
    }
    /// Lets the start's switch load, then follows the target with a jump.
    void Settle() {
        // The start's switch completes during these frames. Until then there is no current camera,
        // and the jump requested below would have no pose to land on.
        Step(3);
        ASSERT_NE(nullptr, cameras->CurrentCamera());
        cameras->SetTarget(target);
        // Asks for a single jump: the step that lands the camera clears the flag, and later steps
        // ease again.
        cameras->instantTransitionInNextFrame = true;
        Step(1);
    }
    Vector3 Position() const { return cameras->GetTransform().Position(); }

    // Borrowed pointers: the objects and their components belong to the world.
    Engine::Camera* camera = nullptr;
    CameraSystem* cameras = nullptr;
    Engine::Object* target = nullptr;
};

TEST_F(CameraSystemFixture, TheStartSwitchesToTheStadiumAndAJumpLandsOnItsPose) {
    Settle();
    EXPECT_EQ("Stadium", cameras->CurrentCameraType());
    EXPECT_NEAR(0.0f, Engine::Distance(Vector3(50, 23, -30), Position()), 1e-3f);
    EXPECT_NEAR(15.0f / 4.0f, camera->FieldOfView(), 1e-3f);
    // The jump has been used up, which the tests that go on to measure easing depend on.
    EXPECT_FALSE(cameras->instantTransitionInNextFrame);
}

TEST_F(CameraSystemFixture, TheEasedStepGrowsWithTheDistanceAndIsClampedToTheWholeGap) {
    Settle();
    const float dt = Engine::Time::FixedDeltaTime();
    // 12 m along the pitch: s = 0.25 × (12 + 1) × dt × 4.
    target->GetTransform().SetPosition({62, 0, 30});
    const Vector3 before = Position();
    // Calls the system directly, so exactly one easing step is measured; running a world frame
    // would bring in whatever else a frame does.
    cameras->Step(dt);
    // The factors 0.25 and 4 cancel out, leaving a share of 13 × dt. With a dt of 0.02, for
    // example, that is 0.26 of the 12 m gap, or 3.12 m.
    EXPECT_NEAR(12.0f * 0.25f * 13.0f * dt * 4.0f, Position().x - before.x, 1e-3f);
    // Far away: the whole gap in one step.
    Engine::Spawn(cameras->SwitchCamera("Tele"));
    Step(3);
    target->GetTransform().SetPosition({10, 0, 30});
    // Placed at the tele camera's own height and depth, so the gap is 80 m along x alone. The
    // share would be 81 × dt, which is above 1 for a dt of 0.02; without the clamp the camera
    // would shoot past the target.
    cameras->GetTransform().SetPosition({90, 20, -30});
    cameras->Step(dt);
    EXPECT_NEAR(10.0f, Position().x, 1e-3f);
}

TEST_F(CameraSystemFixture, ZoomNarrowsTheViewAndTheCameraKeepsEasingWhilePaused) {
    Settle();
    cameras->ZoomMultiplier = 0.1f;
    // Jumping makes the view reach its final value in one frame, so the check does not depend on
    // how fast zoom eases.
    cameras->instantTransitionInNextFrame = true;
    Step(1);
    // The view is divided by 1 + ZoomMultiplier, so 3.75 / 1.1 is about 3.41. A multiplier of 0
    // gives the plain 3.75 back.
    EXPECT_NEAR(15.0f / 4.0f / 1.1f, camera->FieldOfView(), 1e-3f);
    cameras->ZoomMultiplier = 0.0f;
    cameras->instantTransitionInNextFrame = true;
    Step(1);
    EXPECT_NEAR(15.0f / 4.0f, camera->FieldOfView(), 1e-3f);

    World().GetClock().SetTimeScale(0.0f);
    target->GetTransform().SetPosition({30, 0, 30});
    // The camera has to move by real frame time here, since scaled time is zero. Easing closes a
    // share of the gap per step and so only nears the target, hence the tolerance of 0.2 m.
    Step(120);
    EXPECT_NEAR(30.0f, Position().x, 0.2f) << "a paused game still sees the camera arrive";
    World().GetClock().SetTimeScale(1.0f);
}

TEST_F(CameraSystemFixture, UndrawnFramesLeaveTheCameraAndTheFirstDrawnOneLandsOnThePose) {
    Settle();
    const Vector3 before = Position();
    World().SetFramesDrawn(false);
    target->GetTransform().SetPosition({70, 0, 10});
    Step(30);
    EXPECT_EQ(before, Position()) << "nobody looks through it";
    World().SetFramesDrawn(true);
    Step(1);
    float dt = Engine::Time::FixedDeltaTime();
    // Works out the pose afresh from the current behaviour and the moved target. A single eased
    // step from the old spot would fall short of it, so a match shows that the camera jumped.
    const CameraPose pose = cameras->CurrentCamera()->Behave(dt, target->GetTransform().Position());
    EXPECT_NEAR(0.0f, Engine::Distance(pose.position, Position()), 1e-3f) << "landed, not eased from the old spot";
    // The jump on the first drawn frame must not leave a request behind, or the next frame would
    // jump as well.
    EXPECT_FALSE(cameras->instantTransitionInNextFrame);
}

TEST_F(CameraSystemFixture, AMissingNameOrNoTargetFreezesTheCamera) {
    Settle();
    const Vector3 before = Position();
    Engine::Spawn(cameras->SwitchCamera("NoSuchCamera"));
    Step(3);
    // An unknown name clears the current camera; the previous behaviour does not stay in charge.
    EXPECT_EQ(nullptr, cameras->CurrentCamera());
    // Moved so that a camera still following would show it. A target at rest would let the check
    // pass for the wrong reason.
    target->GetTransform().SetPosition({70, 0, 10});
    Step(10);
    EXPECT_EQ(before, Position());

    Engine::Spawn(cameras->SwitchCamera("Stadium"));
    Step(3);
    EXPECT_NE(before, Position()) << "a valid name moves it again";
    const Vector3 there = Position();
    // Clears the target while the behaviour stays valid, so the freeze below comes from the
    // missing target alone.
    cameras->target = {};
    target->GetTransform().SetPosition({20, 0, 50});
    Step(10);
    EXPECT_EQ(there, Position());
}

TEST_F(CameraSystemFixture, TheCornerReadsTheLatestCameraAskedForEvenWhileItLoads) {
    Settle();
    // Fills in the hook through which the match manager asks for the camera's name; the check
    // below reads it.
    MatchEngine::UserInput::InstallUserControlHooks();
    Engine::Spawn(cameras->SwitchCamera("Tele"));
    EXPECT_EQ("Stadium", cameras->CurrentCameraType()) << "still loading";
    // The two answers differ while a switch is under way: CurrentCameraType names the camera in
    // use, and the hook names the latest one asked for. They agree again once the switch
    // completes.
    EXPECT_EQ("Tele", MatchEngine::MatchManager::RestartCamera.currentCameraType());
    Step(3);
    EXPECT_EQ("Tele", cameras->CurrentCameraType());
}

TEST_F(CameraSystemFixture, EveryBehaviourIsReadAtTheStartSoASwitchInPlayReadsNothingAndLandsInItsUsualFrame) {
    // A counting loader: how often the Tele behaviour is read, and the object it made.
    struct Reads {
        int count = 0;
        const TeleCamera* made = nullptr;
    };
    // Shared with the loader, which stays in the catalogue and could otherwise outlive a counter
    // kept on the test's stack.
    auto reads = std::make_shared<Reads>();
    // Takes the place of the loader the fixture registered under this key. It has to happen before
    // Settle, whose first frames start the system and read the behaviours.
    Engine::AssetCatalogue::Register<TeleCamera>("Test/Cameras/Tele", [reads] {
        ++reads->count;
        auto tele = std::make_shared<TeleCamera>();
        // Kept for comparing identity alone; it holds no ownership and is not dereferenced.
        reads->made = tele.get();
        return tele;
    });
    Settle();
    EXPECT_EQ(1, reads->count) << "read when the system started, though only the stadium camera was asked for";
    // The system keeps its own reference from the start, so the behaviour stays loaded while
    // another camera is in use.
    EXPECT_EQ(1, Engine::AssetCatalogue::ReferenceCount("Test/Cameras/Tele"));

    Engine::Spawn(cameras->SwitchCamera("Tele"));
    EXPECT_EQ("Stadium", cameras->CurrentCameraType()) << "a switch never completes inside the call";
    Step(1);
    EXPECT_EQ("Tele", cameras->CurrentCameraType()) << "completes in the next frame, as a load always did";
    EXPECT_EQ(reads->made, cameras->CurrentCamera()) << "the behaviour read at the start";
    // Still one read after the switch, so no file is touched during play.
    EXPECT_EQ(1, reads->count);

    Engine::Destroy(&cameras->GetObject());
    // Checked for the camera in use and for the idle one, since the system holds a reference to
    // both.
    for (const char* key : {"Test/Cameras/Tele", "Test/Cameras/Stadium"}) {
        EXPECT_EQ(0, Engine::AssetCatalogue::ReferenceCount(key)) << key << " let go with the system";
    }
}

} // namespace
} // namespace Halvex::Tests
