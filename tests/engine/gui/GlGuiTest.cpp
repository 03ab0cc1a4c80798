// The UI drawn by OpenGL (Mesa's software rasteriser under Xvfb): every element kind lands
// where its rect says, text is legible, masks clip. Skipped without a display.

#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/GlyphAtlas.h"
#include "engine/gui/Image.h"
#include "engine/gui/Mask.h"
#include "engine/gui/Outline.h"
#include "engine/gui/RawImage.h"
#include "engine/gui/Text.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "tests/engine/gui/GuiFixture.h"
#include "tests/support/OffscreenGl.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace Halvex::Tests {
namespace {

using Engine::Color;
using Engine::Color32;
using Engine::Vector2;
using namespace Engine::Gui;

class GlGui : public HeadlessWorld {
protected:
    void SetUp() override {
        std::string error;
        render_ = Tests::OpenOffscreenGl(World(), 1280, 720, &error);
        if (!render_) {
            GTEST_SKIP() << "no OpenGL display (" << error << "); run under Xvfb to draw";
        }
        // A dark camera behind the UI, as a menu has.
        Engine::Object& cam = Make("Camera");
        auto& c = cam.AddComponent<Engine::Camera>();
        c.SetClearMode(Engine::CameraClear::SolidColor);
        c.SetBackgroundColor(Color{0.055f, 0.102f, 0.141f, 1});
        Engine::Object& root = Make("Screen");
        canvas_ = &root.AddComponent<Canvas>();
    }
    void TearDown() override {
        render_.reset();
        HeadlessWorld::TearDown();
    }

    /// A rect in reference units from the bottom-left (1080 high = 720 px).
    RectTransform& Rect(const std::string& name, Vector2 pos, Vector2 size, Engine::Object* parent = nullptr) {
        Engine::Object& o = Make(name, parent != nullptr ? parent : &canvas_->GetObject());
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return rt;
    }
    /// The screen pixel (top row first) at reference point p.
    static Color32 At(const Engine::Image& shot, Vector2 p) {
        float s = 720.0f / 1080.0f;
        return shot.At(static_cast<int>(p.x * s), 719 - static_cast<int>(p.y * s));
    }
    static bool Near(Color32 a, Color32 b, int tolerance = 12) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
    Engine::Image Shoot(const char* file) {
        Step(2);
        Engine::Image shot = render_->CaptureScreen();
        if (const char* dir = std::getenv("HALVEX_SCREENSHOT_DIR")) {
            shot.SavePng(std::string(dir) + "/" + file);
        }
        return shot;
    }

    std::unique_ptr<Engine::RenderSystem> render_;
    Canvas* canvas_ = nullptr;
};

TEST_F(GlGui, EachElementKindIsDrawnWhereItsRectSays) {
    const Color32 background{14, 26, 36, 255};
    // A plain panel, a sprite, a sliced frame, a radial fill, a raw image and a title.
    Rect("Panel", {96, 96}, {400, 300}).GetObject().AddComponent<Image>().SetColor(Color{0.086f, 0.161f, 0.227f, 1});
    Engine::Image checker(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            checker.Set(x, y, (x + y) % 2 == 0 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255});
        }
    }
    auto redBlue = Engine::Texture::Create(checker, Engine::TextureWrap::Clamp, Engine::TextureFilter::Point, "Checker");
    auto& sprite = Rect("Sprite", {600, 96}, {160, 160}).GetObject().AddComponent<Image>();
    sprite.SetSprite(Sprite::Create(redBlue));

    Engine::Image frame(32, 32, Color32{242, 194, 48, 255});
    for (int y = 8; y < 24; ++y) {
        for (int x = 8; x < 24; ++x) {
            frame.Set(x, y, Color32{0, 0, 0, 0});
        }
    }
    auto& sliced = Rect("Sliced", {900, 96}, {400, 200}).GetObject().AddComponent<Image>();
    sliced.SetSprite(Sprite::Create(Engine::Texture::Create(frame, Engine::TextureWrap::Clamp,
                                                            Engine::TextureFilter::Point, "Frame"),
                                    Engine::Vector4(8, 8, 8, 8), 0.5f));
    sliced.SetType(ImageType::Sliced);

    auto& fill = Rect("Fill", {1400, 96}, {240, 240}).GetObject().AddComponent<Image>();
    fill.SetColor(Color{0.235f, 0.796f, 0.498f, 1});
    fill.SetType(ImageType::Filled);
    fill.SetFillMethod(FillMethod::Radial360);
    fill.SetFillOrigin(2);
    fill.SetFillAmount(0.25f);

    auto& raw = Rect("Raw", {96, 600}, {200, 200}).GetObject().AddComponent<RawImage>();
    raw.SetTexture(Engine::TextureRef(Engine::Texture::Solid(Color32{255, 255, 255, 255})));
    raw.SetColor(Color{0.898f, 0.282f, 0.302f, 1});

    auto& titleRect = Rect("Title", {600, 700}, {900, 120});
    auto& title = titleRect.GetObject().AddComponent<Text>();
    title.SetFontStyle(Engine::FontStyle::SansBold);
    title.SetFontSize(96);
    title.SetText("KICK OFF");
    auto& outline = title.GetObject().AddComponent<Outline>();
    outline.SetEffectColor(Color{0, 0, 0, 1});
    outline.SetEffectDistance({3, 3});

    Engine::Image shot = Shoot("gui_elements.png");
    EXPECT_TRUE(Near(background, At(shot, {50, 50})));
    EXPECT_TRUE(Near(Color32{22, 41, 58, 255}, At(shot, {296, 246})));
    EXPECT_TRUE(Near(background, At(shot, {510, 246}))); // just right of the panel
    // The sprite's bottom-left texel is blue (rows are stored top first: (0, 7) is blue).
    EXPECT_TRUE(Near(Color32{0, 0, 255, 255}, At(shot, {605, 101})));
    EXPECT_TRUE(Near(Color32{255, 0, 0, 255}, At(shot, {625, 101})));
    // The sliced frame: a yellow border 16 units wide, clear inside.
    EXPECT_TRUE(Near(Color32{242, 194, 48, 255}, At(shot, {906, 196})));
    EXPECT_TRUE(Near(background, At(shot, {1100, 196})));
    EXPECT_TRUE(Near(Color32{242, 194, 48, 255}, At(shot, {1100, 290})));
    // The quarter fill: top-right quadrant green, the others background.
    EXPECT_TRUE(Near(Color32{60, 203, 127, 255}, At(shot, {1580, 280})));
    EXPECT_TRUE(Near(background, At(shot, {1460, 280})));
    EXPECT_TRUE(Near(background, At(shot, {1580, 150})));
    EXPECT_TRUE(Near(Color32{229, 72, 77, 255}, At(shot, {196, 700})));
    // The title: white glyph pixels and black outline pixels inside its rect, none above it.
    int white = 0;
    int whiteOutside = 0;
    int black = 0;
    for (int y = 0; y < 720; ++y) {
        for (int x = 0; x < 1280; ++x) {
            Color32 c = shot.At(x, y);
            bool inTitle = x >= 400 && x < 1000 && y >= 720 - 547 && y < 720 - 466;
            if (c.r > 240 && c.g > 240 && c.b > 240) {
                (inTitle ? white : whiteOutside) += 1;
            }
            if (inTitle && c.r < 8 && c.g < 8 && c.b < 8) {
                ++black;
            }
        }
    }
    EXPECT_GT(white, 2000);
    EXPECT_EQ(0, whiteOutside);
    EXPECT_GT(black, 300);
}

TEST_F(GlGui, MasksClipAndGroupsFade) {
    auto& viewport = Rect("Viewport", {100, 100}, {300, 300});
    viewport.GetObject().AddComponent<Mask>();
    auto& content = Rect("Content", {-100, -100}, {500, 500}, &viewport.GetObject());
    content.GetObject().AddComponent<Image>().SetColor(Color{1, 1, 1, 1});
    auto& faded = Rect("Faded", {1000, 100}, {200, 200});
    faded.GetObject().AddComponent<Image>().SetColor(Color{1, 1, 1, 1});
    faded.GetObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Engine::Image shot = Shoot("gui_mask.png");
    EXPECT_TRUE(Near(Color32{255, 255, 255, 255}, At(shot, {110, 110})));
    EXPECT_TRUE(Near(Color32{255, 255, 255, 255}, At(shot, {390, 390})));
    EXPECT_FALSE(Near(Color32{255, 255, 255, 255}, At(shot, {50, 50}), 60));
    EXPECT_FALSE(Near(Color32{255, 255, 255, 255}, At(shot, {420, 380}), 60));
    // Half white over the dark background.
    Color32 half = At(shot, {1100, 200});
    EXPECT_NEAR(134, half.r, 6);
}

TEST_F(GlGui, FullyTransparentRunsChangeNothingAndWhatIsSeenStillDraws) {
    const Color32 background{14, 26, 36, 255};
    // A still over the whole screen waiting at alpha 0 (as a transition's does), in a run of
    // its own; then a plain run that starts with a clear panel and goes on with a faint patch
    // and a half-white one.
    auto& still = Rect("Still", {0, 0}, {1920, 1080}).GetObject().AddComponent<RawImage>();
    still.SetTexture(Engine::TextureRef(Engine::Texture::Solid(Color32{255, 255, 255, 255})));
    still.SetColor(Color{1, 1, 1, 0});
    Rect("Clear", {0, 500}, {1920, 300}).GetObject().AddComponent<Image>().SetColor(Color{1, 1, 1, 0});
    Rect("Faint", {200, 200}, {200, 200}).GetObject().AddComponent<Image>().SetColor(Color{1, 1, 1, 0.05f});
    Rect("Half", {1000, 200}, {200, 200}).GetObject().AddComponent<Image>().SetColor(Color{1, 1, 1, 0.5f});
    Engine::Image shot = Shoot("gui_still.png");
    for (Vector2 p : {Vector2{50, 50}, Vector2{50, 600}}) {
        EXPECT_EQ(background.r, At(shot, p).r);
        EXPECT_EQ(background.b, At(shot, p).b);
    }
    EXPECT_GT(At(shot, {300, 300}).r, background.r + 6) << "the faint patch shows";
    EXPECT_NEAR(134, At(shot, {1100, 300}).r, 6) << "the half-white patch shows";

    // The still fades in: the same canvas, drawn again, now covers the screen.
    still.SetColor(Color{1, 1, 1, 0.5f});
    shot = Shoot("gui_still_shown.png");
    EXPECT_NEAR(134, At(shot, {50, 50}).r, 6);
}

TEST_F(GlGui, GlyphsPackedAfterThePageWasDrawnDrawAndTheTextsBeforeThemStay) {
    // Each line brings characters its page has not seen; the page grows under the lines drawn
    // before it.
    const char* const lines[] = {"Ab", "CDEFGHIJKLMN", "OPQRSTUVWXYZ0123456789", "cdefghijklmnopqrstuvwxyz"};
    const std::uint64_t generation = GlyphAtlas::Generation();
    std::vector<Engine::Image> drawn;
    auto region = [](const Engine::Image& shot, int line) {
        // Reference rect (40, 880 - 200 line) 1840 x 150, in pixels from the top.
        const int x0 = 27;
        const int y0 = 720 - (880 - 200 * line + 150) * 2 / 3;
        Engine::Image out(1227, 100);
        for (int y = 0; y < out.Height(); ++y) {
            for (int x = 0; x < out.Width(); ++x) {
                out.Set(x, y, shot.At(x0 + x, y0 + y));
            }
        }
        return out;
    };
    for (int line = 0; line < 4; ++line) {
        auto& text = Rect(std::string("Line") + std::to_string(line), {40, 880.0f - 200.0f * static_cast<float>(line)},
                          {1840, 150})
                         .GetObject()
                         .AddComponent<Text>();
        text.SetFontSize(60);
        text.SetWrap(false);
        text.SetText(lines[line]);
        Engine::Image shot = Shoot(("gui_glyphs_" + std::to_string(line) + ".png").c_str());
        SCOPED_TRACE(lines[line]);
        Engine::Image mine = region(shot, line);
        int lit = 0;
        for (int y = 0; y < mine.Height(); ++y) {
            for (int x = 0; x < mine.Width(); ++x) {
                lit += mine.At(x, y).r > 200 ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 60 * static_cast<int>(std::string(lines[line]).size())) << "the new glyphs show";
        for (int before = 0; before < line; ++before) {
            EXPECT_TRUE(drawn[static_cast<size_t>(before)].Bytes() == region(shot, before).Bytes())
                << "line " << before << " changed when line " << line << " came";
        }
        drawn.push_back(mine);
    }
    EXPECT_GE(GlyphAtlas::Generation(), generation + 2) << "the page did not grow under drawn text";
}

} // namespace
} // namespace Halvex::Tests
