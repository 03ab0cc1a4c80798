// Text sizes and wrapping, and the replacement mark for characters no font has.

#include "engine/gui/GlyphAtlas.h"
#include "engine/gui/Text.h"
#include "tests/engine/gui/GuiFixture.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace Halvex::Tests
