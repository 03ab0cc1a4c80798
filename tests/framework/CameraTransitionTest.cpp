/*
 * Checks how a transition covers the screen with a still of the main camera, fades it and reports
 * back, using a renderer that draws no pixels. What it did is read from the group's alpha, the
 * number of live render textures and the real times at which the callbacks ran. The rig supplies
 * camera, canvas, image and group; the fixture adds the render system and steps the clock. Texture
 * counts are compared with one taken earlier in the same test, since the counter is global.
 */
#include "framework/CameraTransition.h"

#include "engine/core/Object.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/RawImage.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Halvex::Tests {

namespace {

/// A transition as the match template holds it: an overlay canvas with the still's raw image
/// under a clear canvas group, over a world drawn by the null renderer from a main camera.
struct Rig {
    // The pointers do not own: a test that destroys an object must not use its pointer again.
    Rig() {
        Engine::Object& cameraObject = Engine::Object::Create("Main Camera");
        // The transition finds its camera by this tag; a rig without it cannot run.
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<Engine::Camera>();
        Engine::Object& canvas = Engine::Object::Create("ScreenTransition");
        canvas.AddComponent<Engine::Gui::Canvas>();
        Engine::Object& still = Engine::Object::Create("Still", &canvas);
        group = &still.AddComponent<Engine::Gui::CanvasGroup>();
        group->SetAlpha(0.0f);
        image = &still.AddComponent<Engine::Gui::RawImage>();
        transition = &canvas.AddComponent<CameraTransition>();
        transition->rawImage = image;
        transition->canvasGroup = group;
        transition->fadeOutSpeed = 2.0f;
    }
    Engine::Camera* camera;
    Engine::Gui::CanvasGroup* group;
    Engine::Gui::RawImage* image;
    CameraTransition* transition;
};

class Transitions : public HeadlessWorld {
protected:
    Transitions() { render_ = Engine::RenderSystem::Create(World(), Engine::RenderSystemOptions{}); }
    void TearDown() override {
        // Released while the world it was created on still exists.
        render_.reset();
        HeadlessWorld::TearDown();
    }
    std::function<void()> Done() {
        return [this] { completedAt.push_back(World().GetClock().RealTime()); };
    }
    static int Stills() { return Engine::RenderTexture::LiveCount(); }
    // The cast is unchecked: it relies on the default options giving a null backend.
    Engine::NullRenderBackend& Backend() { return static_cast<Engine::NullRenderBackend&>(render_->Backend()); }

    std::unique_ptr<Engine::RenderSystem> render_;
    std::vector<double> completedAt;
    Rig rig;
    // Bound to what rig holds, so both references must stay declared after it.
    CameraTransition& transition = *rig.transition;
    Engine::Gui::CanvasGroup& group = *rig.group;
};

TEST_F(Transitions, CoversTheScreenWithACaptureOfTheMainCameraAndFadesItOutOnRealTime) {
    World().GetClock().SetTimeScale(0.0f); // a paused match still fades
    Step();
    const int before = Stills();
    transition.StartTransition(Done());
    ASSERT_TRUE(transition.CurrentStill().IsAlive());
    EXPECT_EQ(before + 1, Stills());
    Engine::RenderTexture* still = transition.CurrentStill().Get();
    // The still takes the size of the screen, here the default of 1280 x 720.
    EXPECT_EQ(1280, still->Width());
    EXPECT_EQ(720, still->Height());
    EXPECT_EQ(still, rig.image->GetTexture().AsRenderTexture());
    EXPECT_TRUE(rig.camera->TargetsScreen()) << "the camera's normal output is back";
    // One frame of fading costs 2 / 60 = 0.033, so 0.95 allows for a first step already taken.
    EXPECT_GT(group.Alpha(), 0.95f);

    RunFor(0.25);
    EXPECT_NEAR(0.5f, group.Alpha(), 0.05f);
    EXPECT_TRUE(completedAt.empty());
    RunFor(0.5);
    EXPECT_EQ(0.0f, group.Alpha());
    ASSERT_EQ(1u, completedAt.size());
    // The clock is absolute, so the frame stepped before the start counts too; 0.04 s allows for
    // two frames.
    EXPECT_NEAR(0.5, completedAt[0], 0.04);
}

TEST_F(Transitions, CompletesAtOnceWhenItCannotRun) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> breakIt;
    };
    const Case cases[] = {
        {"no main camera", [](Rig& r) { r.camera->GetObject().SetTag("Untagged"); }},
        {"no raw image", [](Rig& r) { r.transition->rawImage.Reset(); }},
        {"no canvas group", [](Rig& r) { r.transition->canvasGroup.Reset(); }},
        {"image destroyed", [](Rig& r) { Engine::Destroy(r.image); }},
        {"disabled component", [](Rig& r) { r.transition->SetEnabled(false); }},
    };
    // The fixture's own rig goes first: its tagged camera would otherwise serve the case that has
    // none.
    Engine::Destroy(&transition.GetObject());
    Engine::Destroy(&rig.camera->GetObject());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines().Clear();
        Rig broken;
        c.breakIt(broken);
        const int before = Stills();
        int completions = 0;
        broken.transition->StartTransition([&] { ++completions; });
        // No frame has been stepped yet: the callback ran inside StartTransition, so a caller that
        // waits for it is not left hanging.
        EXPECT_EQ(1, completions);
        EXPECT_EQ(0.0f, broken.group->Alpha()) << "nothing covers the screen";
        EXPECT_EQ(before, Stills()) << "no capture is left behind";
        // One second, twice the length of a fade, would bring out a late second call.
        Step(60);
        EXPECT_EQ(1, completions);
        EXPECT_EQ(1, LogLines().CountContaining("cannot run", Engine::LogLevel::Warning));
        Engine::Destroy(&broken.transition->GetObject());
        Engine::Destroy(&broken.camera->GetObject());
    }
}

TEST_F(Transitions, ASecondTransitionMidFadeDrawsTheStillAgainAndBothComplete) {
    const int before = Stills();
    transition.StartTransition(Done());
    RunFor(0.25);
    Engine::RenderTexture* first = transition.CurrentStill().Get();
    const std::size_t drawn = Backend().Views().size();
    transition.StartTransition(Done());
    EXPECT_EQ(before + 1, Stills()) << "one still";
    EXPECT_EQ(first, rig.image->GetTexture().AsRenderTexture()) << "taken again in place";
    // A renderer that draws no pixels is not asked for the view: nobody could see it, and
    // gathering the scene would settle every pose for nothing.
    EXPECT_EQ(drawn, Backend().Views().size());
    // Both fades now write the same group. The older alone would leave it near 0.5, so a value
    // above 0.9 shows whose write stands.
    Step();
    EXPECT_GT(group.Alpha(), 0.9f) << "the newer fade writes last";
    // The older fade ends 0.5 s after its start and the newer 0.25 s later, which gives the order
    // checked below.
    RunFor(1.0);
    ASSERT_EQ(2u, completedAt.size());
    EXPECT_LT(completedAt[0], completedAt[1]);
    EXPECT_EQ(0.0f, group.Alpha());
}

TEST_F(Transitions, AStillOfAnotherSizeReplacesTheOneKept) {
    const int before = Stills();
    transition.StartTransition(Done());
    // A copy of the handle does not keep the texture alive; it lets the test see the release.
    const Engine::Owned<Engine::RenderTexture> first = transition.CurrentStill();
    render_->SetScreenSize(800, 600);
    transition.StartTransition(Done());
    EXPECT_EQ(before + 1, Stills()) << "the first still is released";
    EXPECT_FALSE(first.IsAlive());
    const Engine::RenderTexture* second = transition.CurrentStill().Get();
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(800, second->Width());
    EXPECT_EQ(600, second->Height());
    EXPECT_EQ(second, rig.image->GetTexture().AsRenderTexture());
}

TEST_F(Transitions, APreparedStillIsTakenUnseenAndServesTheNextTransition) {
    transition.PrepareStill();
    ASSERT_TRUE(transition.CurrentStill().IsAlive());
    EXPECT_EQ(0.0f, group.Alpha()) << "nothing shows";
    const Engine::RenderTexture* prepared = transition.CurrentStill().Get();
    transition.StartTransition(Done());
    EXPECT_EQ(prepared, transition.CurrentStill().Get());
    EXPECT_GT(group.Alpha(), 0.95f);
    // Mid-fade the still on show is left alone, even where a capture would need a new one.
    RunFor(0.25);
    render_->SetScreenSize(800, 600);
    transition.PrepareStill();
    EXPECT_EQ(prepared, transition.CurrentStill().Get());
    EXPECT_EQ(prepared, rig.image->GetTexture().AsRenderTexture());
}

TEST_F(Transitions, ReleasesItsStillWhenDestroyed) {
    const int before = Stills();
    transition.StartTransition(Done());
    ASSERT_EQ(before + 1, Stills());
    // The image component outlives the transition, so its texture must be cleared or it would
    // point at a released still.
    Engine::Destroy(&transition);
    EXPECT_EQ(before, Stills());
    EXPECT_TRUE(rig.image->GetTexture().IsEmpty());
}

TEST_F(Transitions, StillCompletesWhenItsGroupGoesMidFade) {
    transition.StartTransition(Done());
    RunFor(0.2);
    // This object carries the raw image as well, so the fade loses both its targets at about alpha
    // 0.6 and still has to call back.
    Engine::Destroy(&group.GetObject());
    RunFor(1.0);
    EXPECT_EQ(1u, completedAt.size());
}

} // namespace
} // namespace Halvex::Tests
