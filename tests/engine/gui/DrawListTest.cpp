// What a canvas hands the renderer: its elements with rects, colours and texts, batched into
// one command per run of texture and clip rect, rebuilt only when something changed.

#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Image.h"
#include "engine/gui/Mask.h"
#include "engine/gui/Outline.h"
#include "engine/gui/RawImage.h"
#include "engine/gui/Shadow.h"
#include "engine/gui/Text.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "tests/engine/gui/GuiFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Color;
using Engine::Vector2;
using namespace Engine::Gui;

class DrawList : public GuiFixture {
protected:
    // The base sets up first, since the lines after it use what it provides. The screen size is
    // set before the canvas is made, so rects and pixels agree from the start.
    void SetUp() override {
        GuiFixture::SetUp();
        Render().SetScreenSize(1920, 1080); // one reference unit per pixel
        canvas = &MakeCanvas("Menu");
    }
    Canvas* canvas = nullptr;

    // The zero pairs make pos the offset from the parent's lower left corner to the element's own.
    // The tests rely on this to work out expected coordinates by adding up offsets.
    Image& MakeImage(const std::string& name, Engine::Object& parent, Vector2 pos, Vector2 size) {
        auto& rt = MakeRect(name, parent, {0, 0}, {0, 0}, pos, size, {0, 0});
        return Add<Image>(rt);
    }
    Text& MakeText(const std::string& name, Engine::Object& parent, Vector2 pos, Vector2 size, std::string s) {
        auto& rt = MakeRect(name, parent, {0, 0}, {0, 0}, pos, size, {0, 0});
        auto& t = Add<Text>(rt);
        t.SetText(std::move(s));
        return t;
    }
};

TEST_F(DrawList, RecordsEveryElementWhereItsRectSays) {
    auto& panel = MakeImage("Panel", canvas->GetObject(), {100, 200}, {400, 300});
    panel.SetColor(Color{0.1f, 0.2f, 0.3f, 0.9f});
    MakeText("Title", panel.GetObject(), {16, 240}, {368, 48}, "QUICK MATCH");
    Step();
    const Engine::UiDrawList* list = Null().FindCanvas("Menu");
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(2u, list->elements.size());
    const auto& p = list->elements[0];
    EXPECT_EQ("Image", p.kind);
    EXPECT_EQ("Panel", p.object);
    EXPECT_FLOAT_EQ(100.0f, p.x);
    EXPECT_FLOAT_EQ(200.0f, p.y);
    EXPECT_FLOAT_EQ(400.0f, p.width);
    EXPECT_FLOAT_EQ(300.0f, p.height);
    EXPECT_FLOAT_EQ(0.9f, p.color.a);
    const auto& t = list->elements[1];
    EXPECT_EQ("Text", t.kind);
    EXPECT_EQ("QUICK MATCH", t.text);
    // Positions add up through the parent: 100 + 16 = 116 and 200 + 240 = 440.
    EXPECT_FLOAT_EQ(116.0f, t.x);
    EXPECT_FLOAT_EQ(440.0f, t.y);
    // Every glyph vertex lies inside the text's rect.
    const auto& cmd = list->commands[static_cast<size_t>(t.command)];
    // A glyph quad takes six indices, so more than 54 means at least ten glyphs, one for each
    // letter of QUICK MATCH.
    EXPECT_GT(cmd.indexCount, 6u * 9u);
    for (std::uint32_t i = cmd.indexStart; i < cmd.indexStart + cmd.indexCount; ++i) {
        const auto& v = list->vertices[list->indices[i]];
        EXPECT_GE(v.position.x, 116.0f - 1.0f);
        EXPECT_LE(v.position.x, 116.0f + 368.0f);
        EXPECT_GE(v.position.y, 440.0f - 1.0f);
        EXPECT_LE(v.position.y, 488.0f + 1.0f);
    }
}

// The expected runs are A; B and B2; C; D and E; and the three clipped rows. A and C share an
// atlas but stay two commands, because the plain images have to be drawn between them.
TEST_F(DrawList, OneCommandPerRunOfTextureAndClip) {
    auto tex = Engine::Texture::Solid(Engine::Color32{255, 0, 0, 255}, "Logo");
    auto sprite = Sprite::Create(tex);
    // Neighbours of one texture share a run (texts of one size share their glyph atlas; plain
    // colours share the untextured run); a mask starts a clipped run.
    MakeText("A", canvas->GetObject(), {0, 0}, {300, 40}, "ONE");
    MakeImage("B", canvas->GetObject(), {0, 50}, {300, 40});
    MakeImage("B2", canvas->GetObject(), {0, 50}, {300, 40}).SetColor(Color{1, 1, 1, 0.5f});
    MakeText("C", canvas->GetObject(), {0, 100}, {300, 40}, "TWO");
    MakeImage("D", canvas->GetObject(), {0, 150}, {64, 64}).SetSprite(sprite);
    MakeImage("E", canvas->GetObject(), {100, 150}, {64, 64}).SetSprite(sprite);
    auto& viewport = MakeRect("Viewport", canvas->GetObject(), {0, 0}, {0, 0}, {400, 0}, {200, 200}, {0, 0});
    Add<Mask>(viewport);
    for (int i = 0; i < 3; ++i) {
        MakeText("Row" + std::to_string(i), viewport.GetObject(), {0, 60.0f * i}, {200, 40}, "ROW");
    }
    // Wholly outside the viewport: culled.
    MakeText("Hidden", viewport.GetObject(), {0, 400}, {200, 40}, "HIDDEN");
    Step();
    const Engine::UiDrawList& list = canvas->DrawList();
    ASSERT_EQ(5u, list.commands.size());
    const Engine::Texture* atlas = list.commands[0].texture.AsTexture();
    ASSERT_NE(nullptr, atlas);
    EXPECT_TRUE(list.commands[1].texture.IsEmpty());
    EXPECT_EQ(12u, list.commands[1].indexCount);
    // Half transparent: blended.
    EXPECT_FALSE(list.commands[1].opaque);
    EXPECT_EQ(atlas, list.commands[2].texture.AsTexture());
    EXPECT_EQ(tex.get(), list.commands[3].texture.AsTexture());
    EXPECT_EQ(12u, list.commands[3].indexCount);
    EXPECT_FALSE(list.commands[0].clip.enabled);
    EXPECT_TRUE(list.commands[4].clip.enabled);
    EXPECT_FLOAT_EQ(400.0f, list.commands[4].clip.x);
    EXPECT_FLOAT_EQ(200.0f, list.commands[4].clip.width);
    // Six elements outside the mask and three rows; neither the culled text nor the mask's own
    // rect leaves an element.
    EXPECT_EQ(9u, list.elements.size());
    std::uint32_t total = 0;
    for (const auto& c : list.commands) {
        total += c.indexCount;
    }
    EXPECT_EQ(list.indices.size(), total);
}

// Compares two ways to the same list. With reading switched off, frames leave a changed canvas
// alone and DrawList() builds on demand; with it switched on, the frame builds. Both counters are
// compared by difference, since the first Step already raised them.
TEST_F(DrawList, WhileNothingReadsTheListsAChangedOneIsBuiltWhenAskedForAsTheFrameWouldHaveBuiltIt) {
    auto& img = MakeImage("Img", canvas->GetObject(), {0, 0}, {10, 10});
    auto& text = MakeText("Label", canvas->GetObject(), {0, 20}, {200, 40}, "0");
    Step();
    Canvas::SetDrawListsRead(World(), false);
    const auto builds = canvas->DrawListBuilds();
    const auto copies = Null().CanvasCopies();
    img.SetColor(Color{1, 0, 0, 1});
    text.SetText("12");
    Step(3);
    EXPECT_EQ(builds, canvas->DrawListBuilds()) << "changed, but nobody read it";
    EXPECT_EQ(copies, Null().CanvasCopies()) << "the renderer is handed nothing";
    // A copy, because the canvas builds its list again below and a reference would then compare
    // the new list with itself.
    const Engine::UiDrawList late = canvas->DrawList();
    EXPECT_EQ(builds + 1, canvas->DrawListBuilds());
    (void)canvas->DrawList();
    EXPECT_EQ(builds + 1, canvas->DrawListBuilds()) << "built once";

    // The same canvas read every frame again builds the same list.
    Canvas::SetDrawListsRead(World(), true);
    // Without this mark the list built on demand would still count as current, and the frame would
    // have no reason to build its own.
    canvas->MarkGraphicsDirty();
    Step();
    const Engine::UiDrawList& framed = canvas->DrawList();
    ASSERT_EQ(framed.elements.size(), late.elements.size());
    for (std::size_t i = 0; i < late.elements.size(); ++i) {
        EXPECT_EQ(framed.elements[i].text, late.elements[i].text);
        EXPECT_EQ(framed.elements[i].color, late.elements[i].color);
    }
    EXPECT_EQ("12", late.elements[1].text);
    ASSERT_EQ(framed.vertices.size(), late.vertices.size());
    for (std::size_t i = 0; i < late.vertices.size(); ++i) {
        EXPECT_EQ(framed.vertices[i].position, late.vertices[i].position);
        EXPECT_EQ(framed.vertices[i].uv, late.vertices[i].uv);
        EXPECT_EQ(framed.vertices[i].r, late.vertices[i].r);
    }
    EXPECT_EQ(framed.indices, late.indices);
    // The one hand-over comes from the frame after reading was switched on; the calls to
    // DrawList() handed the renderer nothing.
    EXPECT_EQ(copies + 1, Null().CanvasCopies());
}

// Idle frames must build and hand over nothing; then each change must cause exactly one build,
// though three frames follow it.
TEST_F(DrawList, RebuiltOnlyWhenSomethingChanged) {
    auto& img = MakeImage("Img", canvas->GetObject(), {0, 0}, {10, 10});
    auto& text = MakeText("Label", canvas->GetObject(), {0, 20}, {200, 40}, "0");
    Step();
    const auto builds = canvas->DrawListBuilds();
    const auto copies = Null().CanvasCopies();
    Step(10);
    EXPECT_EQ(builds, canvas->DrawListBuilds());
    EXPECT_EQ(copies, Null().CanvasCopies());
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The order counts: each change acts on what the earlier ones left, and has to differ from it
    // to count as a change. The last two take away the image and then the text, so the list ends
    // empty.
    const Change changes[] = {
        {"colour", [&] { img.SetColor(Color{1, 0, 0, 1}); }},
        {"text", [&] { text.SetText("1"); }},
        {"transform moved", [&] { img.GetTransform().SetLocalPosition({5, 5, 0}); }},
        {"rect resized", [&] { img.GetRectTransform()->SetSizeDelta({20, 20}); }},
        {"disabled", [&] { img.SetEnabled(false); }},
        {"object deactivated", [&] { text.GetObject().SetActive(false); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        auto before = canvas->DrawListBuilds();
        c.apply();
        Step(3);
        EXPECT_EQ(before + 1, canvas->DrawListBuilds());
    }
    EXPECT_TRUE(canvas->DrawList().elements.empty());
}

TEST_F(DrawList, CanvasesDrawInSortOrder) {
    auto& high = MakeCanvas("High", 5);
    auto& low = MakeCanvas("Low", -1);
    MakeImage("H", high.GetObject(), {0, 0}, {10, 10});
    MakeImage("L", low.GetObject(), {0, 0}, {10, 10});
    Step();
    // Menu has no elements and is still listed; its place shows that its sort order lies between
    // -1 and 5.
    ASSERT_EQ(3u, Null().Canvases().size());
    EXPECT_EQ("Low", Null().Canvases()[0].canvas);
    EXPECT_EQ("Menu", Null().Canvases()[1].canvas);
    EXPECT_EQ("High", Null().Canvases()[2].canvas);
    // Now below Low's -1, so it moves to the front in the next frame.
    high.SetSortOrder(-5);
    Step();
    EXPECT_EQ("High", Null().Canvases()[0].canvas);
}

TEST_F(DrawList, CanvasGroupsMultiplyAlphaAndGateRaysAndInput) {
    auto& outer = MakeRect("Outer", canvas->GetObject());
    auto& outerGroup = Add<CanvasGroup>(outer);
    auto& inner = MakeRect("Inner", outer.GetObject());
    auto& innerGroup = Add<CanvasGroup>(inner);
    auto& img = MakeImage("Img", inner.GetObject(), {0, 0}, {10, 10});
    img.SetColor(Color{1, 1, 1, 0.8f});
    struct Case {
        const char* name;
        float outerAlpha, innerAlpha;
        bool outerBlocks, innerBlocks, outerInteractable, innerIgnoresParents;
        float alpha;
        bool hittable, interactable;
    };
    // An element's alpha is its own times that of the groups above: 0.8 * 0.5 * 0.5 = 0.2. One
    // group that lets rays through, or isn't interactable, is enough to turn that off for the
    // image. Where the inner group ignores its parents, the outer one drops out altogether: alpha
    // is 0.8 * 0.5 = 0.4, and the outer false flags don't count.
    const Case cases[] = {
        {"both full", 1, 1, true, true, true, false, 0.8f, true, true},
        {"alphas multiply", 0.5f, 0.5f, true, true, true, false, 0.2f, true, true},
        {"outer lets rays through", 1, 1, false, true, true, false, 0.8f, false, true},
        {"outer not interactable", 1, 1, true, true, false, false, 0.8f, true, false},
        {"inner ignores the outer", 0.1f, 0.5f, false, true, false, true, 0.4f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets all six values, so nothing carries over from the row before.
        outerGroup.SetAlpha(c.outerAlpha);
        innerGroup.SetAlpha(c.innerAlpha);
        outerGroup.SetBlocksRaycasts(c.outerBlocks);
        innerGroup.SetBlocksRaycasts(c.innerBlocks);
        outerGroup.SetInteractable(c.outerInteractable);
        innerGroup.SetIgnoreParentGroups(c.innerIgnoresParents);
        Step();
        // InheritedAlpha leaves out the image's own 0.8, so that is divided out of the expected
        // value.
        EXPECT_NEAR(c.alpha / 0.8f, img.InheritedAlpha(), 1e-5f);
        EXPECT_EQ(c.hittable, img.IsHittable());
        EXPECT_EQ(c.interactable, img.IsInteractable());
        ASSERT_EQ(1u, canvas->DrawList().elements.size());
        EXPECT_NEAR(c.alpha, canvas->DrawList().elements[0].color.a, 1e-5f);
        // Vertex colours run from 0 to 255, so 0.2 is stored near 51 and may be off by one through
        // rounding.
        EXPECT_NEAR(c.alpha * 255.0f, canvas->DrawList().vertices[0].a, 1.0f);
    }
    // The last row left the image hittable, so only the raycast flag can turn it off, and no frame
    // is needed for that.
    img.SetRaycastTarget(false);
    EXPECT_FALSE(img.IsHittable());
}

TEST_F(DrawList, AReleasedRenderTargetDrawsNothing) {
    auto& rt = MakeRect("Still", canvas->GetObject(), {0, 0}, {0, 0}, {0, 0}, {64, 64}, {0, 0});
    auto& raw = Add<RawImage>(rt);
    auto target = Engine::RenderTexture::Create(64, 64, 0, &raw.GetObject());
    raw.SetTexture(Engine::TextureRef(target));
    Step();
    ASSERT_EQ(1u, canvas->DrawList().commands.size());
    EXPECT_EQ("RenderTexture", canvas->DrawList().elements[0].texture);
    EXPECT_TRUE(canvas->DrawList().commands[0].wantsTexture);
    target.Release();
    // The release acts on the target, not on the image that refers to it, so the image is marked
    // by hand to get the list built again. No command may come out, not even an untextured one.
    raw.SetVerticesDirty();
    Step();
    EXPECT_TRUE(canvas->DrawList().commands.empty());
}

TEST_F(DrawList, EffectsDrawTintedCopiesUnderTheGraphic) {
    auto& img = MakeImage("Img", canvas->GetObject(), {100, 100}, {10, 10});
    Step();
    const size_t plain = canvas->DrawList().vertices.size();
    auto& shadow = img.GetObject().AddComponent<Shadow>();
    shadow.SetEffectDistance({3, -3});
    Step();
    const auto& v = canvas->DrawList().vertices;
    ASSERT_EQ(plain * 2, v.size());
    // The tinted copy comes first in the buffer and so lies underneath: 100 + 3 = 103 and 100 - 3
    // = 97. The image's own vertices start at index plain.
    EXPECT_FLOAT_EQ(103.0f, v[0].position.x);
    EXPECT_FLOAT_EQ(97.0f, v[0].position.y);
    EXPECT_EQ(0, v[0].r);
    EXPECT_EQ(128, v[0].a);
    EXPECT_FLOAT_EQ(100.0f, v[plain].position.x);
    EXPECT_EQ(255, v[plain].r);
    shadow.SetEnabled(false);
    img.GetObject().AddComponent<Outline>();
    Step();
    // The outline adds four copies to the original, five sets in all. The shadow is disabled
    // first, or its copy would be in the count too.
    EXPECT_EQ(plain * 5, canvas->DrawList().vertices.size());
}

TEST_F(DrawList, AnOwnedMaterialGoesWhenReplaced) {
    auto& img = MakeImage("Logo", canvas->GetObject(), {0, 0}, {64, 64});
    auto shared = Engine::Material::Create("Halvex/Lit", "Logo");
    // Counted by difference, after the shared material exists, so the checks don't depend on what
    // else is alive.
    const int live = Engine::Owned<Engine::Material>::LiveCount();
    // A picker stepping through teams sets a fresh copy each time: only the last one lives.
    for (int i = 0; i < 3; ++i) {
        // The copy set before is dropped within this call, with no frame in between.
        img.SetOwnedMaterial(Engine::Material::Copy(*shared, &img.GetObject()));
        EXPECT_EQ(live + 1, Engine::Owned<Engine::Material>::LiveCount());
    }
    Step();
    EXPECT_EQ(img.GetMaterial(), canvas->DrawList().elements[0].material);
    img.SetMaterial(shared);
    EXPECT_EQ(live, Engine::Owned<Engine::Material>::LiveCount());
    EXPECT_EQ(shared.get(), img.GetMaterial());
}

TEST_F(DrawList, AWorldSpaceCanvasDrawsThroughTheMainCamera) {
    Engine::Object& camObject = Make("Main");
    camObject.SetTag("MainCamera");
    camObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = camObject.AddComponent<Engine::Camera>();
    Engine::Object& labelRoot = Make("Label");
    auto& world = labelRoot.AddComponent<Canvas>();
    world.SetRenderMode(RenderMode::WorldSpace);
    labelRoot.GetTransform().SetPosition({2, 3, 0});
    labelRoot.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    // At the scale of 0.01 the canvas is 2 by 0.5 world units, centred on (2, 3, 0).
    world.GetRectTransform().SetSizeDelta({200, 50});
    auto& name = MakeImage("Plate", labelRoot, {0, 0}, {20, 10});
    (void)name;
    Step();
    const Engine::UiDrawList* list = Null().FindCanvas("Label");
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(list->worldSpace);
    EXPECT_EQ(1.0f, world.ScaleFactor());
    // Positions in the canvas's own units; the canvas's pose rides in the projection.
    EXPECT_FLOAT_EQ(-100.0f, list->vertices[0].position.x);
    // The canvas's lower left corner goes to the screen two ways: from canvas units through the
    // list's matrix, and through the camera's from the world point x = 2 - 100 * 0.01 = 1, y = 3 -
    // 25 * 0.01 = 2.75. Both results are divided by w, since it is the projected points that have
    // to agree.
    Engine::Vector4 p = list->viewProjection * Engine::Vector4(-100.0f, -25.0f, 0.0f, 1.0f);
    Engine::Vector4 expect = camera.ViewProjectionMatrix() * Engine::Vector4(1.0f, 2.75f, 0.0f, 1.0f);
    EXPECT_NEAR(expect.x / expect.w, p.x / p.w, 1e-4f);
    EXPECT_NEAR(expect.y / expect.w, p.y / p.w, 1e-4f);
    // Without a camera it is not drawn.
    camera.SetEnabled(false);
    Step();
    EXPECT_EQ(nullptr, Null().FindCanvas("Label"));
}

} // namespace
} // namespace Halvex::Tests
