// The screen transition drawn by OpenGL (Mesa under Xvfb; skipped without a display): the still
// hides a cut of the view made in the same frame and fades to show the new view.

#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/RawImage.h"
#include "engine/gui/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "framework/CameraTransition.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/OffscreenGl.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Halvex::Tests {
namespace {

class GlTransition : public HeadlessWorld {
protected:
    // Built here and not in a constructor, because GTEST_SKIP returns from this method and keeps
    // the test body from running with null pointers.
    void SetUp() override {
        std::string error;
        render_ = Tests::OpenOffscreenGl(World(), 320, 180, &error);
        if (!render_) {
            GTEST_SKIP() << "no OpenGL display (" << error << "); run under Xvfb to draw";
        }
        Engine::Object& cameraObject = Make("Main Camera");
        cameraObject.SetTag("MainCamera");
        camera_ = &cameraObject.AddComponent<Engine::Camera>();
        // Nothing else is drawn, so the colour of a pixel tells the views apart: red is the old
        // one, blue the new.
        camera_->SetClearMode(Engine::CameraClear::SolidColor);
        camera_->SetBackgroundColor(Engine::Color{1, 0, 0, 1});

        Engine::Object& canvas = Make("ScreenTransition");
        canvas.AddComponent<Engine::Gui::Canvas>().SetSortOrder(100);
        Engine::Object& still = Make("Still", &canvas);
        still.AddComponent<Engine::Gui::RectTransform>().Stretch();
        auto& group = still.AddComponent<Engine::Gui::CanvasGroup>();
        group.SetAlpha(0.0f);
        auto& image = still.AddComponent<Engine::Gui::RawImage>();
        transition_ = &canvas.AddComponent<CameraTransition>();
        transition_->rawImage = &image;
        transition_->canvasGroup = &group;
        // Alpha lost per second: from 1 to 0 takes half a second.
        transition_->fadeOutSpeed = 2.0f;
    }
    void TearDown() override {
        // The renderer was opened on this world, so it goes before the world does.
        render_.reset();
        HeadlessWorld::TearDown();
    }
    Engine::Color32 Centre(const char* file) {
        Engine::Image shot = render_->CaptureScreen();
        if (const char* dir = std::getenv("HALVEX_SCREENSHOT_DIR")) {
            shot.SavePng(std::string(dir) + "/" + file);
        }
        // The middle of the 320 x 180 surface, which the stretched still covers.
        return shot.At(160, 90);
    }

    std::unique_ptr<Engine::RenderSystem> render_;
    Engine::Camera* camera_ = nullptr;
    CameraTransition* transition_ = nullptr;
};

TEST_F(GlTransition, TheStillHidesACutMadeInTheSameFrameAndFadesToTheNewView) {
    Step(2);
    ASSERT_GT(Centre("transition-before.png").r, 200);

    // The order matters: the still is captured while the background is red, and the cut then
    // changes the live view beneath it before the next frame is drawn.
    transition_->StartTransition({});
    camera_->SetBackgroundColor(Engine::Color{0, 0, 1, 1}); // the cut
    Step();
    Engine::Color32 covered = Centre("transition-covered.png");
    EXPECT_GT(covered.r, 200) << "the still of the old view covers the new one";
    EXPECT_LT(covered.b, 40);

    // Alpha is near 1 - 2 × 0.25 = 0.5, so red and blue both come out at roughly half; the bound
    // of 60 leaves wide room.
    RunFor(0.25);
    Engine::Color32 half = Centre("transition-half.png");
    EXPECT_GT(half.r, 60);
    EXPECT_GT(half.b, 60);

    // 0.75 s in all, past the end of the half-second fade.
    RunFor(0.5);
    Engine::Color32 after = Centre("transition-after.png");
    EXPECT_LT(after.r, 40);
    EXPECT_GT(after.b, 200);
}

} // namespace
} // namespace Halvex::Tests
