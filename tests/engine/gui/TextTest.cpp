// Text sizes and wrapping, the replacement mark for characters no font has, and glyph pages that
// grow as text needs them.

#include "engine/gui/GlyphAtlas.h"
#include "engine/gui/Text.h"
#include "tests/engine/gui/GuiFixture.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace Halvex::Tests {
namespace {

using namespace Engine::Gui;

class TextLayout : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        Render().SetScreenSize(1920, 1080);
        canvas = &MakeCanvas();
        rect = &MakeRect("Label", canvas->GetObject(), {0, 0}, {0, 0}, {0, 0}, {300, 200}, {0, 0});
        text = &Add<Text>(*rect);
        text->SetFontSize(30);
    }
    int QuadCount() {
        Step();
        return static_cast<int>(canvas->DrawList().indices.size() / 6);
    }
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    Text* text = nullptr;
};

TEST_F(TextLayout, PreferredSizeGrowsWithTheTextAndWrapsToTheRect) {
    text->SetText("GOAL");
    float one = text->PreferredWidth();
    float lineHeight = text->PreferredHeight();
    EXPECT_GT(one, 40.0f);
    EXPECT_LT(one, 120.0f);
    EXPECT_GT(lineHeight, 25.0f);
    EXPECT_LT(lineHeight, 45.0f);
    text->SetText("GOALGOAL");
    EXPECT_NEAR(2.0f * one, text->PreferredWidth(), 2.0f);
    // Two explicit lines.
    text->SetText("GOAL\nGOAL");
    EXPECT_NEAR(one, text->PreferredWidth(), 0.5f);
    float two = text->PreferredHeight();
    EXPECT_GT(two, 1.8f * lineHeight);
    // A long sentence breaks at spaces inside 300 units; unwrapped it is one wide line.
    text->SetText("THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG AGAIN AND AGAIN");
    EXPECT_GT(text->PreferredWidth(), 300.0f);
    EXPECT_GT(text->PreferredHeight(), 2.5f * lineHeight);
    Step();
    for (const auto& v : canvas->DrawList().vertices) {
        EXPECT_LE(v.position.x, 300.5f);
    }
    text->SetWrap(false);
    EXPECT_NEAR(lineHeight, text->PreferredHeight(), 0.5f);
    // The same text at a smaller screen measures the same in reference units (within a pixel).
    text->SetWrap(true);
    text->SetText("GOAL");
    Render().SetScreenSize(1280, 720);
    Step();
    EXPECT_NEAR(one, text->PreferredWidth(), 1.5f);
}

TEST_F(TextLayout, ACharacterNoFontHasDrawsTheReplacementMark) {
    text->SetText("A");
    const int a = QuadCount();
    ASSERT_EQ(1, a);
    // The trophy is in no DejaVu face; a broken UTF-8 byte is not a character either.
    text->SetText("A\xF0\x9F\x8F\x86");
    EXPECT_EQ(1, text->MissingCharacterCount());
    EXPECT_EQ(2, QuadCount());
    text->SetText("A\xFF");
    EXPECT_EQ(2, QuadCount());
    GlyphAtlas& atlas = GlyphAtlas::Get(Engine::FontStyle::Sans, 30);
    EXPECT_FALSE(atlas.Glyph(U'\U0001F3C6').found);
    EXPECT_GT(atlas.Glyph(U'\U0001F3C6').width, 0);
    // Accented letters and the fallback chain's symbols are real glyphs.
    text->SetText("Ü é ß ★");
    EXPECT_EQ(0, text->MissingCharacterCount());
}

TEST(GlyphFaces, ACharacterComesFromTheFirstFaceOfTheChainThatHasIt) {
    // The monospaced chain: its own face, then Sans ... the maths face last. Each character of
    // the table is in no face before the one named.
    struct Case {
        char32_t c;
        const char* face;
    };
    GlyphAtlas& atlas = GlyphAtlas::Get(Engine::FontStyle::Mono, 43);
    for (Case c : {Case{U'A', "Mono"}, Case{U'\u2A0C', "Sans"}, Case{U'\U0001D49C', "maths"}}) {
        SCOPED_TRACE(c.face);
        EXPECT_TRUE(atlas.HasCharacter(c.c));
        EXPECT_TRUE(atlas.Glyph(c.c).found);
        EXPECT_GT(atlas.Glyph(c.c).width, 0);
    }
    EXPECT_FALSE(atlas.HasCharacter(U'\U0001F3C6'));
}

TEST_F(TextLayout, AlignmentPlacesTheBlockInTheRect) {
    text->SetText("OK");
    struct Case {
        TextAnchor anchor;
        bool right, top, bottom;
    };
    for (Case c : {Case{TextAnchor::UpperLeft, false, true, false}, Case{TextAnchor::LowerRight, true, false, true},
                   Case{TextAnchor::MiddleCenter, false, false, false}}) {
        text->SetAlignment(c.anchor);
        Step();
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& v : canvas->DrawList().vertices) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
        }
        SCOPED_TRACE(static_cast<int>(c.anchor));
        if (c.right) {
            EXPECT_GT(minX, 200.0f);
        } else {
            EXPECT_LT(minX, c.top ? 10.0f : 150.0f);
        }
        if (c.top) {
            EXPECT_GT(maxY, 180.0f);
        } else if (c.bottom) {
            EXPECT_LT(minY, 20.0f);
        } else {
            EXPECT_NEAR(100.0f, (minY + maxY) * 0.5f, 12.0f);
            EXPECT_NEAR(150.0f, (minX + maxX) * 0.5f, 6.0f);
        }
    }
}

/// Letters, digits and accented letters: more than a first glyph page holds.
const char32_t* const MANY = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789ÀÉÎÕÜçñßøå";
/// The same letters as the UTF-8 a text is given in.
const char* const MANY_UTF8 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789ÀÉÎÕÜçñßøå";

/// The pixels of `g` where its uvs say it is on the page.
Engine::Image AtUv(const GlyphAtlas& atlas, const AtlasGlyph& g) {
    const Engine::Image& page = atlas.GetTexture()->Pixels();
    const int x0 = static_cast<int>(std::lround(g.uv0.x * static_cast<float>(atlas.PageWidth())));
    const int y0 = static_cast<int>(std::lround((1.0f - g.uv1.y) * static_cast<float>(atlas.PageHeight())));
    Engine::Image out(g.width, g.height);
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            out.Set(x, y, page.At(x0 + x, y0 + y));
        }
    }
    return out;
}

TEST(GlyphPage, GrowsAsGlyphsArriveAndEveryGlyphKeepsItsPixels) {
    GlyphAtlas& atlas = GlyphAtlas::Get(Engine::FontStyle::Mono, 41);
    const int firstArea = atlas.PageWidth() * atlas.PageHeight();
    const std::uint64_t firstGeneration = GlyphAtlas::Generation();
    std::u32string packed;
    std::vector<Engine::Image> images;
    for (const char32_t* c = MANY; *c != 0; ++c) {
        const AtlasGlyph& g = atlas.Glyph(*c);
        ASSERT_TRUE(g.found);
        ASSERT_GT(g.width, 0);
        packed.push_back(*c);
        images.push_back(AtUv(atlas, g));
        // Every glyph packed so far still reads, through its uvs, the pixels it was packed with.
        for (size_t i = 0; i < packed.size(); ++i) {
            const AtlasGlyph& earlier = atlas.Glyph(packed[i]);
            ASSERT_EQ(images[i].Bytes(), AtUv(atlas, earlier).Bytes())
                << "glyph " << i << " after packing " << packed.size() << " on a page of " << atlas.PageWidth()
                << " x " << atlas.PageHeight();
        }
    }
    EXPECT_GT(atlas.PageWidth() * atlas.PageHeight(), firstArea);
    EXPECT_GT(GlyphAtlas::Generation(), firstGeneration);
    EXPECT_LE(atlas.PageWidth(), GlyphAtlas::MAX_SIZE);
    EXPECT_LE(atlas.PageHeight(), GlyphAtlas::MAX_SIZE);
    // No two glyphs share a texel.
    for (size_t i = 0; i < packed.size(); ++i) {
        for (size_t j = i + 1; j < packed.size(); ++j) {
            const AtlasGlyph& a = atlas.Glyph(packed[i]);
            const AtlasGlyph& b = atlas.Glyph(packed[j]);
            const bool apart = a.pageX + a.width <= b.pageX || b.pageX + b.width <= a.pageX ||
                               a.pageY + a.height <= b.pageY || b.pageY + b.height <= a.pageY;
            EXPECT_TRUE(apart) << "glyphs " << i << " and " << j;
        }
    }
}

TEST_F(TextLayout, TextsBuiltBeforeTheirGlyphPageGrewDrawWithItsNewUvs) {
    // The growing text comes after the one built first: in its canvas, or in a canvas built after.
    struct Case {
        const char* name;
        bool sameCanvas;
        int pixels;
    };
    for (Case c : {Case{"same canvas", true, 37}, Case{"later canvas", false, 39}}) {
        SCOPED_TRACE(c.name);
        text->SetFontStyle(Engine::FontStyle::Mono);
        text->SetFontSize(static_cast<float>(c.pixels));
        text->SetText("A");
        Step();
        Canvas& other = c.sameCanvas ? *canvas : MakeCanvas("Later");
        RectTransform& moreRect = MakeRect("More", other.GetObject(), {0, 0}, {0, 0}, {0, 400}, {1900, 600}, {0, 0});
        Text& more = Add<Text>(moreRect);
        more.SetFontStyle(Engine::FontStyle::Mono);
        more.SetFontSize(static_cast<float>(c.pixels));
        more.SetText(MANY_UTF8);
        const std::uint64_t before = GlyphAtlas::Generation();
        Step();
        ASSERT_GT(GlyphAtlas::Generation(), before) << "the page did not grow";
        const AtlasGlyph& a = GlyphAtlas::Get(Engine::FontStyle::Mono, c.pixels).Glyph(U'A');
        const auto& vertices = canvas->DrawList().vertices;
        ASSERT_GE(vertices.size(), 4u);
        Engine::Vector2 lo = vertices[0].uv;
        Engine::Vector2 hi = vertices[0].uv;
        for (size_t i = 1; i < 4; ++i) {
            lo = glm::min(lo, vertices[i].uv);
            hi = glm::max(hi, vertices[i].uv);
        }
        EXPECT_FLOAT_EQ(a.uv0.x, lo.x);
        EXPECT_FLOAT_EQ(a.uv0.y, lo.y);
        EXPECT_FLOAT_EQ(a.uv1.x, hi.x);
        EXPECT_FLOAT_EQ(a.uv1.y, hi.y);
        Engine::Destroy(c.sameCanvas ? &moreRect.GetObject() : &other.GetObject());
        Step();
    }
}

} // namespace
} // namespace Halvex::Tests
