// Cameras: world-to-screen projection against hand computations, its inverse, the main camera
// and the clipping and field-of-view limits.

#include "engine/render/Camera.h"

#include "engine/core/Math.h"
#include "tests/engine/render/RenderFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Camera;
using Engine::Vector3;

// Checks the camera's arithmetic without comparing pixels. Each test makes its cameras in the
// fixture's world, sets pose or lens, and compares the projected point with a value worked out by
// hand: x and y in pixels from the bottom left corner, z as the distance along the view. The same
// fixture covers lens values that must be refused and the choice of the main camera, which depends
// on the cameras' creation order, tags and enabled state.
class CameraProjection : public NullRenderWorld {};

TEST_F(CameraProjection, ProjectsWorldPointsToPixelsAndDistance) {
    // 60° vertical field of view on 1280 × 720: tan 30° = 0.57735; aspect 16/9.
    const float t = std::tan(30.0f * Engine::DEG_TO_RAD);
    const float a = 1280.0f / 720.0f;
    struct Case {
        const char* what;
        Vector3 cameraPosition;
        Vector3 cameraEuler;
        Vector3 world;
        Vector3 expected;
    };
    // At distance 10 the top edge lies at y = 10 × 0.57735 ≈ 5.77 and the right edge at 5.77 ×
    // 16/9 ≈ 10.26. Half of that to the left lands at 640 − 320 = 320.
    const Case cases[] = {
        {"centre", Vector3(0.0f), Vector3(0.0f), Vector3(0, 0, 10), Vector3(640, 360, 10)},
        {"top edge", Vector3(0.0f), Vector3(0.0f), Vector3(0, 10 * t, 10), Vector3(640, 720, 10)},
        {"bottom edge", Vector3(0.0f), Vector3(0.0f), Vector3(0, -10 * t, 10), Vector3(640, 0, 10)},
        {"right edge", Vector3(0.0f), Vector3(0.0f), Vector3(10 * t * a, 0, 10), Vector3(1280, 360, 10)},
        {"left half way", Vector3(0.0f), Vector3(0.0f), Vector3(-5 * t * a, 0, 10), Vector3(320, 360, 10)},
        {"beyond the right edge", Vector3(0.0f), Vector3(0.0f), Vector3(20 * t * a, 0, 10),
         Vector3(1920, 360, 10)},
        {"moved camera", Vector3(50, 2, 30), Vector3(0.0f), Vector3(50, 2, 34), Vector3(640, 360, 4)},
        // Yaw 90° turns the view to +x (clockwise seen from above); +z is then on the left.
        {"turned camera", Vector3(0.0f), Vector3(0, 90, 0), Vector3(10, 0, 0), Vector3(640, 360, 10)},
        {"turned camera, left", Vector3(0.0f), Vector3(0, 90, 0), Vector3(10, 0, 10 * t * a),
         Vector3(0, 360, 10)},
        // Pitch 90° looks straight down; the camera's up is then world +z.
        {"looking down", Vector3(0, 20, 0), Vector3(90, 0, 0), Vector3(0, 0, 20 * t), Vector3(640, 720, 20)},
        {"behind: negative distance", Vector3(0.0f), Vector3(0.0f), Vector3(0, 0, -10),
         Vector3(640, 360, -10)},
        {"behind and to the right: mirrored", Vector3(0.0f), Vector3(0.0f), Vector3(10 * t * a, 0, -10),
         Vector3(0, 360, -10)},
    };
    // One camera serves the whole table, so both position and angles are set for each case and
    // nothing carries over from the case before.
    Camera& camera = MakeCamera("Main", Vector3(0.0f), Vector3(0, 0, 1));
    for (const Case& c : cases) {
        camera.GetTransform().SetPosition(c.cameraPosition);
        camera.GetTransform().SetEulerAngles(c.cameraEuler);
        Vector3 p = camera.ProjectToScreen(c.world);
        EXPECT_NEAR(c.expected.x, p.x, 0.02f) << c.what;
        EXPECT_NEAR(c.expected.y, p.y, 0.02f) << c.what;
        EXPECT_NEAR(c.expected.z, p.z, 1e-4f) << c.what;
        // The inverse is checked only for points in front. It needs all of p: the pixel gives the
        // ray and z the distance along the view.
        if (c.expected.z > 0.0f) {
            Vector3 back = camera.ScreenToWorld(p);
            EXPECT_NEAR(0.0f, Engine::Distance(back, c.world), 1e-3f) << c.what << " (inverse)";
        }
    }
}

TEST_F(CameraProjection, PointsOnTheCameraPlaneStayFinite) {
    Camera& camera = MakeCamera("Main", Vector3(0.0f), Vector3(0, 0, 1));
    // The point lies beside the camera at distance 0, where a plain perspective divide would be 1
    // / 0.
    Vector3 p = camera.ProjectToScreen(Vector3(1, 0, 0));
    EXPECT_TRUE(Engine::IsFinite(p));
    EXPECT_EQ(0.0f, p.z);
}

TEST_F(CameraProjection, TargetsAndOrthographicCamerasUseTheirOwnSize) {
    Camera& camera = MakeCamera("Text", Vector3(0.0f), Vector3(0, 0, 1));
    // From here on the centre is that of the 256 × 128 target, (128, 64), not the screen's (640,
    // 360).
    camera.SetTarget(Engine::RenderTexture::Create(256, 128, 0, &camera.GetObject()));
    EXPECT_EQ(Vector3(128, 64, 5), camera.ProjectToScreen(Vector3(0, 0, 5)));
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(2.0f);
    // Half height 2 units; half width 4 (aspect 2).
    Vector3 p = camera.ProjectToScreen(Vector3(2, 1, 50));
    // x is 128 + 128 × 2/4 = 192 and y is 64 + 64 × 1/2 = 96. The distance of 50 has no part in
    // either.
    EXPECT_NEAR(192.0f, p.x, 1e-3f);
    EXPECT_NEAR(96.0f, p.y, 1e-3f);
}

TEST_F(CameraProjection, RefusesDegenerateLensSettings) {
    Camera& camera = MakeCamera("Main", Vector3(0.0f), Vector3(0, 0, 1));
    camera.SetFieldOfView(400.0f);
    EXPECT_EQ(179.0f, camera.FieldOfView());
    // NaN is ignored rather than clamped, so the 179 from the call before stays.
    camera.SetFieldOfView(std::nanf(""));
    EXPECT_EQ(179.0f, camera.FieldOfView());
    // A far plane nearer than the near one and a near plane at zero are both refused, and the
    // camera keeps the planes it had.
    camera.SetClipPlanes(5.0f, 1.0f);
    camera.SetNearClip(0.0f);
    EXPECT_EQ(0.3f, camera.NearClip());
    EXPECT_EQ(1000.0f, camera.FarClip());
    EXPECT_TRUE(Engine::IsFinite(camera.ProjectToScreen(Vector3(1, 2, 3))));
}

TEST_F(CameraProjection, TheMainCameraIsTheFirstEnabledOneTaggedSo) {
    EXPECT_EQ(nullptr, Camera::Main());
    Camera& other = MakeCamera("Menu", Vector3(0.0f), Vector3(0, 0, 1));
    Camera& first = MakeCamera("Main", Vector3(0.0f), Vector3(0, 0, 1));
    Camera& second = MakeCamera("Rig", Vector3(0.0f), Vector3(0, 0, 1));
    // The untagged camera was made before both of these, so creation order alone would pick the
    // wrong one.
    first.GetObject().SetTag("MainCamera");
    second.GetObject().SetTag("MainCamera");
    EXPECT_EQ(&first, Camera::Main());
    first.SetEnabled(false);
    EXPECT_EQ(&second, Camera::Main());
    // No step runs before the next check: a destroyed camera must drop out of the lookup at once,
    // and the disabled one must not come back.
    Engine::Destroy(&second.GetObject());
    EXPECT_EQ(nullptr, Camera::Main());
    (void)other;
}

} // namespace
} // namespace Halvex::Tests
