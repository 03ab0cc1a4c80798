// The ball's soft contact shadow on the shipped pitch, drawn by OpenGL (skipped without a
// display): how much it darkens the grass at and round the ball's foot, for a ball on the grass
// and one in the air, and that it leaves the grass beyond its reach as it was.

#include "content/media/PitchMedia.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/OffscreenGl.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Halvex::Tests {
namespace {

using Engine::Vector3;
using Engine::Vector4;

class ContactShadow : public HeadlessWorld {
protected:
    void SetUp() override {
        std::string error;
        render_ = OpenOffscreenGl(World(), 320, 180, &error);
        if (!render_) {
            GTEST_SKIP() << "no OpenGL display (" << error << "); run under Xvfb to draw";
        }
        Content::BuildPitch(Content::PitchDimensions{}, nullptr);
        Engine::Object& sun = Make("Sun");
        sun.GetTransform().SetEulerAngles(Vector3(60, 30, 0));
        sun.AddComponent<Engine::Light>().SetShadows(Engine::LightShadows::None);
        Engine::Object& cam = Make("Main");
        cam.GetTransform().SetPosition(FOOT + Vector3(0, 5, -2));
        cam.GetTransform().LookAt(FOOT);
        camera_ = &cam.AddComponent<Engine::Camera>();
    }
    void TearDown() override {
        render_.reset();
        HeadlessWorld::TearDown();
    }

    /// The grass's green at `ground` (y 0) with the ball's centre at `ball`.
    int GreenAt(const Vector3& ball, const Vector3& ground) {
        Engine::Graphics::Globals().SetVector("_BallPosition", Vector4(ball.x, ball.y, ball.z, 0));
        Step();
        const Engine::Image shot = render_->CaptureScreen();
        const Vector3 p = camera_->ProjectToScreen(ground);
        return shot.At(static_cast<int>(p.x), shot.Height() - 1 - static_cast<int>(p.y)).g;
    }

    /// On the grass between the centre circle and the penalty area, clear of every line.
    static constexpr Vector3 FOOT{30.0f, 0.0f, 40.0f};
    std::unique_ptr<Engine::RenderSystem> render_;
    Engine::Camera* camera_ = nullptr;
};

TEST_F(ContactShadow, DarkensTheGrassRoundTheBallsFootSofterAndFainterAsItRises) {
    // The share of the grass's light left: 1 − 0.45 / (1 + 1.5 h) · exp(−d² / r²), r = 0.25 +
    // 0.35 h, for the ball's centre h above the grass and a point d from its foot.
    struct Case {
        const char* what;
        float height;
        float distance;
        float left;
    };
    auto share = [](float h, float d) {
        const float r = 0.25f + 0.35f * h;
        return 1.0f - 0.45f / (1.0f + 1.5f * h) * std::exp(-(d * d) / (r * r));
    };
    const Case cases[] = {
        {"at the foot of a ball on the grass", 0.11f, 0.0f, share(0.11f, 0.0f)},
        {"a falloff's width from it", 0.11f, 0.29f, share(0.11f, 0.29f)},
        {"a metre away", 0.11f, 1.0f, 1.0f},
        {"under a ball three metres up", 3.0f, 0.0f, share(3.0f, 0.0f)},
        {"a metre from that foot", 3.0f, 1.0f, share(3.0f, 1.0f)},
        {"four metres from that foot", 3.0f, 4.0f, 1.0f},
    };
    const Vector3 away(-500.0f, 0.11f, -500.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 ground = FOOT + Vector3(c.distance, 0, 0);
        const int open = GreenAt(away, ground);
        ASSERT_GT(open, 60) << "lit grass";
        const int shaded = GreenAt(FOOT + Vector3(0, c.height, 0), ground);
        EXPECT_NEAR(c.left * static_cast<float>(open), static_cast<float>(shaded), 2.5f);
    }
}

} // namespace
} // namespace Halvex::Tests
