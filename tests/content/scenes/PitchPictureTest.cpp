// The shipped pitch drawn by OpenGL (skipped without a display): how much the ball's soft
// contact shadow darkens the grass at and round the ball's foot, for a ball on the grass and
// one in the air, leaving the grass beyond its reach as it was; and the grass's noise, read
// from one mip level a pixel, looking as it does read from two.

#include "content/media/PitchMedia.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/OffscreenGl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Halvex::Tests {
namespace {

using Engine::Vector3;
using Engine::Vector4;

class PitchPicture : public HeadlessWorld {
protected:
    void SetUp() override {
        std::string error;
        render_ = OpenOffscreenGl(World(), 320, 180, &error);
        if (!render_) {
            GTEST_SKIP() << "no OpenGL display (" << error << "); run under Xvfb to draw";
        }
        pitch_ = &Content::BuildPitch(Content::PitchDimensions{}, nullptr);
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
    Engine::Object* pitch_ = nullptr;
};

TEST_F(PitchPicture, TheContactShadowDarkensTheGrassRoundTheBallsFootSofterAndFainterAsItRises) {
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

TEST_F(PitchPicture, TheGrassNoiseFromTheNearestMipLevelLooksAsFromTwo) {
    // From high beside the touchline, as the match camera sees it: the far grass is minified
    // many times, the near grass hardly.
    camera_->GetTransform().SetPosition(Vector3(50, 18, -22));
    camera_->GetTransform().LookAt(Vector3(50, 0, 35));
    Engine::Object* grass = pitch_->FindChild("Grass");
    ASSERT_NE(nullptr, grass);
    Engine::Material* material = grass->GetComponent<Engine::MeshRenderer>()->SharedMaterial(0);
    ASSERT_NE(nullptr, material);
    const Engine::Texture* shipped = material->GetTexture("_NoiseTex").AsTexture();
    ASSERT_NE(nullptr, shipped);
    const Vector4 away(-500.0f, 0.11f, -500.0f, 0);
    Engine::Graphics::Globals().SetVector("_BallPosition", away);
    Step();
    const Engine::Image nearest = render_->CaptureScreen();
    material->SetTexture("_NoiseTex", Engine::Texture::Create(shipped->Pixels(), shipped->Wrap(),
                                                              Engine::TextureFilter::Trilinear));
    Step();
    const Engine::Image two = render_->CaptureScreen();
    int most = 0;
    long sum = 0;
    for (int y = 0; y < two.Height(); ++y) {
        for (int x = 0; x < two.Width(); ++x) {
            const Engine::Color32 a = nearest.At(x, y);
            const Engine::Color32 b = two.At(x, y);
            const int d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            most = std::max(most, d);
            sum += d;
        }
    }
    EXPECT_LE(most, 6) << "no pixel differs by more than two levels a channel";
    EXPECT_LT(static_cast<double>(sum) / (two.Width() * two.Height()), 0.5) << "on average well under a level";
}

} // namespace
} // namespace Halvex::Tests
