// Rect maths against hand computations, and a window resize keeping anchored elements where
// their anchors say.

#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransform.h"
#include "tests/engine/gui/GuiFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Vector2;
using Engine::Vector3;
using Engine::Gui::RectTransform;

// A test that doesn't set the screen size itself runs at the fixture's 1280 × 720.
class RectLayout : public GuiFixture {};

/// A parent 400 × 200 with its pivot at its bottom-left, at the canvas's centre.
TEST_F(RectLayout, AnchorsPivotAndSizeGiveTheRectAndPosition) {
    Render().SetScreenSize(1920, 1080);
    auto& canvas = MakeCanvas();
    Step();
    auto& parent = MakeRect("Parent", canvas.GetObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}, {0, 0});
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, position, size, pivot;
        Vector2 expectSize;
        Vector2 expectLocal; // pivot in the parent's local units
    };
    // The size given is added to the span between the anchors. With equal anchors it is the size
    // itself; stretched over the 400 × 200 parent, (-20, -40) leaves 380 × 160. The position is an
    // offset from the anchors: the corner case starts at (400, 200) and (-10, -20) puts its pivot
    // at (390, 180).
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0.5f, 0.5f}, {100, 50}, {200, 100}},
        {"top-right corner", {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1, 1}, {100, 50}, {390, 180}},
        {"stretched with margins", {0, 0}, {1, 1}, {0, 0}, {-20, -40}, {0.5f, 0.5f}, {380, 160}, {200, 100}},
        {"bottom strip", {0, 0}, {1, 0}, {0, 30}, {0, 60}, {0.5f, 0.5f}, {400, 60}, {200, 30}},
        {"pivot bottom-left", {0, 0}, {0, 0}, {5, 5}, {10, 10}, {0, 0}, {10, 10}, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& rt = MakeRect(c.name, parent.GetObject(), c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);
        // No frame is stepped after MakeRect, so size and position have to be right as soon as
        // they are read.
        EXPECT_EQ(c.expectSize, rt.Size());
        Vector3 local = rt.GetTransform().LocalPosition();
        EXPECT_FLOAT_EQ(c.expectLocal.x, local.x);
        EXPECT_FLOAT_EQ(c.expectLocal.y, local.y);
        Engine::Gui::Rect r = rt.GetRect();
        // The rect is measured from the pivot: 100 wide with a pivot of 0.5 starts at -50, and a
        // pivot of 0 starts at 0.
        EXPECT_FLOAT_EQ(-c.pivot.x * c.expectSize.x, r.x);
        EXPECT_FLOAT_EQ(-c.pivot.y * c.expectSize.y, r.y);
    }
}

TEST_F(RectLayout, WorldPositionsAreScreenPixelsFromTheBottomLeft) {
    // 1280 × 720 is 2/3 of the reference screen.
    auto& canvas = MakeCanvas();
    Step();
    EXPECT_FLOAT_EQ(720.0f / 1080.0f, canvas.ScaleFactor());
    // The position is in canvas units and belongs to the centre pivot, so (300, 150) times 2/3 is
    // the pixel (200, 100).
    auto& box = MakeRect("Box", canvas.GetObject(), {0, 0}, {0, 0}, {300, 150}, {60, 30});
    Vector3 p = box.WorldPosition();
    EXPECT_NEAR(200.0f, p.x, 1e-3f);
    EXPECT_NEAR(100.0f, p.y, 1e-3f);
    // World to local and back.
    Vector2 local = box.WorldToLocal(Vector3(200.0f + 10.0f, 100.0f, 0.0f));
    // Ten pixels right of the pivot are 10 / (2/3) = 15 local units.
    EXPECT_NEAR(15.0f, local.x, 1e-3f);
    EXPECT_NEAR(0.0f, local.y, 1e-3f);
    // The 60 × 30 box covers 40 × 20 pixels around (200, 100), from 180 to 220 across. So 210 is
    // inside and 230 outside, though 230 would be inside if the scale were ignored.
    EXPECT_TRUE(box.ContainsWorldPoint(Vector3(210.0f, 105.0f, 0.0f)));
    EXPECT_FALSE(box.ContainsWorldPoint(Vector3(230.0f, 105.0f, 0.0f)));
    auto corners = box.WorldCorners();
    EXPECT_NEAR(180.0f, corners[0].x, 1e-3f);
    EXPECT_NEAR(90.0f, corners[0].y, 1e-3f);
    EXPECT_NEAR(220.0f, corners[2].x, 1e-3f);
    EXPECT_NEAR(110.0f, corners[2].y, 1e-3f);
}

TEST_F(RectLayout, AResizeKeepsAnchoredElementsInPlace) {
    auto& canvas = MakeCanvas();
    // 48 units from the top-right corner, 100 units wide; a bar over the bottom edge.
    auto& corner = MakeRect("Corner", canvas.GetObject(), {1, 1}, {1, 1}, {-48, -48}, {100, 100}, {1, 1});
    // The anchors span the full width and the size of -96 takes 48 off each end, because the pivot
    // is centred across. The pivot's 0 in height rests the bar on the bottom edge.
    auto& bar = MakeRect("Bar", canvas.GetObject(), {0, 0}, {1, 0}, {0, 0}, {-96, 80}, {0.5f, 0});
    struct Case {
        int width, height;
    };
    for (Case c : {Case{1280, 720}, Case{1920, 1080}, Case{1000, 1000}, Case{2560, 1080}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Render().SetScreenSize(c.width, c.height);
        Step();
        // The scale follows the height alone. At 2560 × 1080 it stays 1 and the extra width only
        // moves the anchors; at 1000 × 1000 it is about 0.926, so the 48 unit margin becomes about
        // 44.4 pixels.
        float s = static_cast<float>(c.height) / 1080.0f;
        auto cc = corner.WorldCorners();
        EXPECT_NEAR(static_cast<float>(c.width) - 48.0f * s, cc[2].x, 1e-2f);
        EXPECT_NEAR(static_cast<float>(c.height) - 48.0f * s, cc[2].y, 1e-2f);
        EXPECT_NEAR(100.0f * s, cc[2].x - cc[0].x, 1e-2f);
        auto bc = bar.WorldCorners();
        EXPECT_NEAR(48.0f * s, bc[0].x, 1e-2f);
        EXPECT_NEAR(0.0f, bc[0].y, 1e-2f);
        EXPECT_NEAR(static_cast<float>(c.width) - 48.0f * s, bc[2].x, 1e-2f);
        EXPECT_NEAR(80.0f * s, bc[2].y, 1e-2f);
    }
}

TEST_F(RectLayout, EdgeInsetsPinTheRectToAnEdge) {
    Render().SetScreenSize(1920, 1080);
    auto& canvas = MakeCanvas();
    Step();
    auto& parent = MakeRect("Parent", canvas.GetObject(), {0, 0}, {0, 0}, {0, 0}, {400, 300}, {0, 0});
    auto& child = MakeRect("Child", parent.GetObject());
    // Each call fixes one axis and must leave the other as it was. An inset of 20 and a size of 50
    // from the top of 300 give 280 down to 230; the left edge gives 10 to 130.
    child.SetInsetAndSizeFromParentEdge(Engine::Gui::RectEdge::Top, 20, 50);
    child.SetInsetAndSizeFromParentEdge(Engine::Gui::RectEdge::Left, 10, 120);
    auto c = child.WorldCorners();
    EXPECT_NEAR(10.0f, c[0].x, 1e-3f);
    EXPECT_NEAR(300.0f - 70.0f, c[0].y, 1e-3f);
    EXPECT_NEAR(130.0f, c[2].x, 1e-3f);
    EXPECT_NEAR(280.0f, c[2].y, 1e-3f);
    // The parent grows: the child stays 20 below its top.
    parent.SetSizeDelta({400, 500});
    // The corners are read again without a frame in between, so the new parent size must already
    // count: 500 - 20 = 480.
    c = child.WorldCorners();
    EXPECT_NEAR(480.0f, c[2].y, 1e-3f);
}

} // namespace
} // namespace Halvex::Tests
