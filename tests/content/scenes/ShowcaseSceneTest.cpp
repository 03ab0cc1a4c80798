// The showcase drawn by OpenGL (Mesa's software rasteriser under Xvfb in CI) looks like a
// football match: not blank, grass in the middle of the picture, both teams' shirts. Headless,
// it builds and its players' copies and text textures go with the scene. The drawing tests are
// skipped when no display can be opened.

#include "content/scenes/ShowcaseScene.h"

#include "content/media/PitchMedia.h"
#include "content/media/PlayerMedia.h"
#include "content/scenes/ContentScenes.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "tests/content/scenes/PictureChecks.h"
#include "tests/support/HeadlessWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Halvex::Tests {
namespace {

using Engine::Color;
using Engine::Color32;
using Engine::Image;

class Showcase : public HeadlessWorld {
protected:
    void Load(Engine::RenderSystemOptions options) {
        std::string error;
        render_ = Engine::RenderSystem::Create(World(), options, &error);
        if (!render_) {
            GTEST_SKIP() << "no OpenGL display (" << error << "); run under Xvfb to draw";
        }
        Content::RegisterContentScenes();
        World().LoadSceneAsync(Content::ShowcaseSceneName(Content::DayTime::Afternoon));
    }
    void TearDown() override {
        render_.reset();
        HeadlessWorld::TearDown();
    }
    std::unique_ptr<Engine::RenderSystem> render_;
};

TEST_F(Showcase, LooksLikeFootball) {
    Engine::RenderSystemOptions options;
    options.backend = Engine::RenderBackendKind::OpenGL;
    options.offscreen = true;
    Load(options);
    if (IsSkipped()) {
        return; // GTEST_SKIP in Load only left Load
    }
    Step(4);
    Image shot = render_->CaptureScreen();
    ASSERT_EQ(1280, shot.Width());
    ASSERT_EQ(720, shot.Height());

    // Not blank: many distinct colours over the picture.
    int distinct = 0;
    Color32 first = shot.At(0, 0);
    for (int y = 0; y < 720; y += 9) {
        for (int x = 0; x < 1280; x += 9) {
            Color32 c = shot.At(x, y);
            distinct +=
                (std::abs(c.r - first.r) + std::abs(c.g - first.g) + std::abs(c.b - first.b) > 30) ? 1 : 0;
        }
    }
    EXPECT_GT(distinct, 1000);

    // The middle third of the picture is mostly grass.
    int green = 0;
    int total = 0;
    for (int y = 240; y < 480; y += 2) {
        for (int x = 427; x < 853; x += 2) {
            Color32 c = shot.At(x, y);
            green += (c.g > c.r + 20 && c.g > c.b + 20) ? 1 : 0;
            ++total;
        }
    }
    EXPECT_GT(green, total * 7 / 10) << green << " of " << total << " sampled pixels are green";

    // Both kits: red shirts and yellow shirts, in numbers (22 players, most in view).
    int red = CountLike(shot, Content::ShowcaseHomeKit().shirt, 14.0f);
    int yellow = CountLike(shot, Content::ShowcaseAwayKit().shirt, 10.0f);
    EXPECT_GT(red, 300);
    EXPECT_GT(yellow, 300);
    std::printf(
        "Showcase: %d of %d sampled pixels of the middle are grass; %d red and %d yellow shirt pixels.\n",
        green, total, red, yellow);

    // And those colours are the players': without them, next to none are left.
    Engine::Object* root = World().ActiveScene().FindRoot("Showcase");
    ASSERT_NE(nullptr, root);
    root->FindChild("Players")->SetActive(false);
    Step();
    Image empty = render_->CaptureScreen();
    EXPECT_LT(CountLike(empty, Content::ShowcaseHomeKit().shirt, 14.0f), red / 10);
    EXPECT_LT(CountLike(empty, Content::ShowcaseAwayKit().shirt, 10.0f), yellow / 10);
}

TEST_F(Showcase, HeadlessItBuildsAndClearingItReleasesEveryPlayersResources) {
    const int materialsBefore = Engine::Owned<Engine::Material>::LiveCount();
    const int targetsBefore = Engine::RenderTexture::LiveCount();
    Load(Engine::RenderSystemOptions{});
    Step(2);
    auto bodies = World().FindAll<Engine::SkinnedMeshRenderer>();
    ASSERT_EQ(22u, bodies.size());
    for (Engine::SkinnedMeshRenderer* body : bodies) {
        ASSERT_NE(nullptr, body->SharedMaterial(1));
        EXPECT_TRUE(body->SharedMaterial(1)->HasProperty("_PlayerNumberRenderTexture"));
        EXPECT_FALSE(body->SharedMaterial(1)->GetTexture("_PlayerNumberRenderTexture").IsEmpty());
        EXPECT_NE(nullptr, Content::FindBone(body->GetObject(), Content::PlayerBones::RIGHT_FOOT));
    }
    EXPECT_EQ(materialsBefore + 22, Engine::Owned<Engine::Material>::LiveCount());
    // Two per player, the sponsors' boards and the stadium's name.
    EXPECT_GE(Engine::RenderTexture::LiveCount(), targetsBefore + 44);

    Engine::SceneRegistry::Register("Empty", [](Engine::Scene&) {});
    World().LoadSceneAsync("Empty");
    Step(2);
    EXPECT_EQ(materialsBefore, Engine::Owned<Engine::Material>::LiveCount());
    EXPECT_EQ(targetsBefore, Engine::RenderTexture::LiveCount());
}

TEST(PitchMarkings, KeepTheLawsSizesOnLegalPitchesAndShrinkOnSmallOnes) {
    Content::PitchMarkings m = Content::MarkingsFor(Content::PitchDimensions{});
    EXPECT_EQ(1.0f, m.scale);
    EXPECT_EQ(16.5f, m.penaltyAreaDepth);
    EXPECT_EQ(40.32f, m.penaltyAreaWidth);
    EXPECT_EQ(11.0f, m.penaltySpotDistance);
    EXPECT_EQ(9.15f, m.circleRadius);
    EXPECT_EQ(7.32f, m.goalWidth);

    Content::PitchDimensions small;
    small.length = 60.0f;
    small.width = 40.0f;
    m = Content::MarkingsFor(small);
    EXPECT_FLOAT_EQ(60.0f / 90.0f, m.scale);
    EXPECT_LT(m.penaltyAreaWidth, small.width);
    EXPECT_LT(m.penaltySpotDistance + m.circleRadius, small.length * 0.5f - m.circleRadius)
        << "the penalty arcs stay clear of the centre circle";
}

} // namespace
} // namespace Halvex::Tests
