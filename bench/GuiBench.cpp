// Frames per second of a 200-element menu (texts, images, a clipped scrolling list) drawn by
// the UI toolkit at 1280 × 720 on whatever OpenGL the display offers (Mesa's software
// rasteriser under Xvfb), and the heap allocations of each frame once the screen is built.
// Each frame is a whole engine frame waiting for the GPU. Skipped without a display.
//
// "allocs_per_frame" counts every operator new of the timed frames (this program replaces the
// global allocation functions to count them).

#include "bench/AllocationCounter.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/LayoutGroup.h"
#include "engine/gui/Mask.h"
#include "engine/gui/Shadow.h"
#include "engine/gui/Text.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

#include <chrono>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Engine::Color;
using Engine::Vector2;
using namespace Engine::Gui;

RectTransform& MakeRect(const std::string& name, Engine::Object& parent, Vector2 anchorMin, Vector2 anchorMax,
                        Vector2 pos, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    Engine::Object& o = Engine::Object::Create(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return rt;
}

Text& Label(RectTransform& rt, const std::string& s, float size, TextAnchor anchor, Engine::FontStyle style) {
    auto& t = rt.GetObject().AddComponent<Text>();
    t.SetFontStyle(style);
    t.SetFontSize(size);
    t.SetAlignment(anchor);
    t.SetText(s);
    return t;
}

/// The menu: a background, a title with a shadow, a column of 10 buttons (plate, label, icon),
/// a coins box, and a list of 50 rows (plate, name, value) in a masked viewport, scrolled so
/// that some rows fall outside it. 200 graphics.
int BuildMenu(Engine::Object& root, const std::shared_ptr<Sprite>& icon) {
    int graphics = 0;
    auto& background = MakeRect("Background", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    background.GetObject().AddComponent<Image>().SetColor(Color{0.055f, 0.102f, 0.141f, 1});
    ++graphics;
    auto& title = MakeRect("Title", root, {0, 1}, {0, 1}, {48, -48}, {900, 80}, {0, 1});
    Label(title, "HALVEX FOOTBALL", 64, TextAnchor::UpperLeft, Engine::FontStyle::SansBold);
    title.GetObject().AddComponent<Shadow>().SetEffectDistance({3, -3});
    ++graphics;

    auto& column = MakeRect("Buttons", root, {0, 0}, {0, 1}, {48, 0}, {560, -300}, {0, 0.5f});
    auto& group = column.GetObject().AddComponent<VerticalLayoutGroup>();
    group.SetSpacing(16);
    group.SetChildForceExpandHeight(false);
    const char* names[] = {"QUICK MATCH", "TOURNAMENT", "BALL SHOP", "STADIUM", "SETTINGS",
                           "KITS",        "TEAMS",      "RECORDS",   "HELP",    "QUIT"};
    for (const char* name : names) {
        auto& button = MakeRect(name, column.GetObject(), {0, 1}, {0, 1}, {0, 0}, {560, 64});
        button.GetObject().AddComponent<Image>().SetColor(Color{0.169f, 0.290f, 0.4f, 1});
        auto& le = button.GetObject().AddComponent<LayoutElement>();
        le.SetPreferredHeight(64);
        auto& label = MakeRect("Label", button.GetObject(), {0, 0}, {1, 1}, {40, 0}, {-80, 0});
        Label(label, name, 36, TextAnchor::MiddleLeft, Engine::FontStyle::SansBold);
        auto& iconRect = MakeRect("Icon", button.GetObject(), {1, 0.5f}, {1, 0.5f}, {-40, 0}, {40, 40});
        iconRect.GetObject().AddComponent<Image>().SetSprite(icon);
        graphics += 3;
    }

    auto& coins = MakeRect("Coins", root, {1, 1}, {1, 1}, {-48, -48}, {320, 72}, {1, 1});
    coins.GetObject().AddComponent<Image>().SetColor(Color{0.086f, 0.161f, 0.227f, 0.94f});
    auto& amount = MakeRect("Amount", coins.GetObject(), {0, 0}, {1, 1}, {0, 0}, {-32, 0});
    Label(amount, "12 500", 36, TextAnchor::MiddleRight, Engine::FontStyle::Sans);
    graphics += 2;

    auto& viewport = MakeRect("Viewport", root, {1, 0}, {1, 0}, {-48, 48}, {1000, 620}, {1, 0});
    viewport.GetObject().AddComponent<Image>().SetColor(Color{0.086f, 0.161f, 0.227f, 0.94f});
    viewport.GetObject().AddComponent<Mask>();
    ++graphics;
    auto& content = MakeRect("Content", viewport.GetObject(), {0, 1}, {1, 1}, {0, 400}, {0, 0}, {0.5f, 1});
    auto& list = content.GetObject().AddComponent<VerticalLayoutGroup>();
    list.SetPadding(Padding{16, 16, 16, 16});
    list.SetSpacing(8);
    list.SetChildForceExpandHeight(false);
    for (int i = 0; graphics + 3 <= 200; ++i) {
        auto& row = MakeRect("Row" + std::to_string(i), content.GetObject(), {0, 1}, {0, 1}, {0, 0}, {0, 48});
        row.GetObject().AddComponent<LayoutElement>().SetPreferredHeight(48);
        row.GetObject().AddComponent<Image>().SetColor(i % 2 == 0 ? Color{0.122f, 0.227f, 0.322f, 1}
                                                                   : Color{0.086f, 0.161f, 0.227f, 1});
        auto& name = MakeRect("Name", row.GetObject(), {0, 0}, {0.7f, 1}, {16, 0}, {-16, 0});
        Label(name, "PLAYER NUMBER " + std::to_string(i + 1), 28, TextAnchor::MiddleLeft, Engine::FontStyle::Sans);
        auto& value = MakeRect("Value", row.GetObject(), {0.7f, 0}, {1, 1}, {-16, 0}, {-16, 0});
        Label(value, std::to_string(60 + (i * 7) % 40), 28, TextAnchor::MiddleRight, Engine::FontStyle::Sans);
        graphics += 3;
    }
    return graphics;
}

/// range(0): the number of menus (0: an empty frame, for the cost of the frame around the UI).
void BM_GuiMenuFrame(benchmark::State& state) {
    Engine::World world;
    Engine::RenderSystemOptions options;
    options.backend = Engine::RenderBackendKind::OpenGL;
    options.offscreen = true;
    options.width = 1280;
    options.height = 720;
    std::string error;
    std::unique_ptr<Engine::RenderSystem> render = Engine::RenderSystem::Create(world, options, &error);
    if (!render) {
        state.SkipWithError(("no OpenGL display: " + error).c_str());
        return;
    }
    Engine::Image pixels(32, 32, Engine::Color32{242, 194, 48, 255});
    auto icon = Sprite::Create(Engine::Texture::Create(pixels, Engine::TextureWrap::Clamp,
                                                       Engine::TextureFilter::Bilinear, "Icon"));
    Engine::Object& root = Engine::Object::Create("Menu");
    auto& canvas = root.AddComponent<Canvas>();
    const int graphics = state.range(0) > 0 ? BuildMenu(root, icon) : 0;
    // Lay out, build the draw list, rasterise the glyphs and upload before timing.
    world.StepFrames(5);
    render->Finish();
    const auto builds = canvas.DrawListBuilds();
    const std::uint64_t before = Bench::allocationCount.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        world.StepFrame();
        render->Finish();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::uint64_t allocations = Bench::allocationCount.load() - before;
    // Frames per wall-clock second (the software rasteriser draws on other threads).
    state.counters["fps"] = static_cast<double>(state.iterations()) / std::max(wall, 1e-9);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["graphics"] = graphics;
    state.counters["drawn"] = static_cast<double>(canvas.DrawList().elements.size());
    state.counters["commands"] = static_cast<double>(canvas.DrawList().commands.size());
    state.counters["rebuilds"] = static_cast<double>(canvas.DrawListBuilds() - builds);
}
BENCHMARK(BM_GuiMenuFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
