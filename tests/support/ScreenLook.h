#pragma once
/// Checks of a screen drawn by OpenGL: the focus carries the accent ring apart from the
/// button's face, and every label fits its rect and the screen. Header only, for the suites
/// that draw (the support library itself does not link the renderer).

#include "engine/core/Object.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/OffscreenGl.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Halvex::Tests {

/// The screen sizes a look test is drawn at.
struct ScreenSize {
    int width;
    int height;
};

/// OpenGL drawing `world` off screen at `screen`, over a background camera that clears to a
/// pitch green (the match behind the menus). Null without a display; `error` says why.
inline std::unique_ptr<Engine::RenderSystem> OpenLook(Engine::World& world, const ScreenSize& screen,
                                                      std::string* error) {
    std::unique_ptr<Engine::RenderSystem> render = OpenOffscreenGl(world, screen.width, screen.height, error);
    if (render) {
        auto& camera = Engine::Object::Create("Background").AddComponent<Engine::Camera>();
        camera.SetClearMode(Engine::CameraClear::SolidColor);
        camera.SetBackgroundColor(Engine::Color{0.15f, 0.45f, 0.2f, 1.0f});
    }
    return render;
}

/// The screen as drawn; HALVEX_SCREENSHOT_DIR keeps it as `<shotName>_<width>.png`.
inline Engine::Image CaptureLook(Engine::RenderSystem& render, const std::string& shotName) {
    Engine::Image shot = render.CaptureScreen();
    if (const char* dir = std::getenv("HALVEX_SCREENSHOT_DIR")) {
        shot.SavePng(std::string(dir) + "/" + shotName + "_" + std::to_string(shot.Width()) + ".png");
    }
    return shot;
}

/// The accent ring just above `focused`'s middle, and `gapDepth` pixels further in a gap
/// between the ring and the button's face.
inline void ExpectFocusRing(const Engine::Image& shot, const Engine::Gui::RectTransform& focused, int gapDepth,
                            const std::string& shotName) {
    const auto corners = focused.WorldCorners();
    const int x = static_cast<int>((corners[0].x + corners[2].x) * 0.5f);
    const int y = static_cast<int>(corners[2].y + 2.0f);
    const Engine::Color32 ring = shot.At(x, shot.Height() - 1 - y);
    EXPECT_NEAR(242, ring.r, 16) << shotName;
    EXPECT_NEAR(194, ring.g, 16) << shotName;
    EXPECT_NEAR(48, ring.b, 16) << shotName;
    const Engine::Color32 gap = shot.At(x, shot.Height() - 1 - (y - gapDepth));
    EXPECT_GT(std::abs(242 - gap.r) + std::abs(194 - gap.g), 60) << shotName << ": the ring stands apart";
}

/// Every active label under `root` lies inside the screen and draws within its rect.
inline void ExpectLabelsFit(Engine::Object& root, const ScreenSize& screen) {
    const float scale = static_cast<float>(screen.height) / 1080.0f;
    for (Engine::Gui::Text* text : root.GetComponentsInChildren<Engine::Gui::Text>()) {
        if (text->GetText().empty() || !text->GetObject().IsActiveInTree()) {
            continue;
        }
        const auto c = text->GetObject().GetComponent<Engine::Gui::RectTransform>()->WorldCorners();
        EXPECT_GE(c[0].x, 0.0f) << text->GetText();
        EXPECT_GE(c[0].y, 0.0f) << text->GetText();
        EXPECT_LE(c[2].x, static_cast<float>(screen.width)) << text->GetText();
        EXPECT_LE(c[2].y, static_cast<float>(screen.height)) << text->GetText();
        EXPECT_LE(text->PreferredWidth() * scale, (c[2].x - c[0].x) + 1.0f) << text->GetText();
    }
}

} // namespace Halvex::Tests
