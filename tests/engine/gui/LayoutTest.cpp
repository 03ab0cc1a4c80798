// Layout groups, size hints and fitters place children where they promise, in the frame's UI
// step and at once through RebuildLayout.

#include "engine/gui/ContentSizeFitter.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/gui/LayoutGroup.h"
#include "engine/gui/LayoutRebuilder.h"
#include "engine/gui/Text.h"
#include "tests/engine/gui/GuiFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Vector2;
using namespace Engine::Gui;

// At 1920 × 1080 the canvas scale is 1, because the reference height is 1080. Layout units and
// screen pixels are therefore the same, and the expected numbers can be compared with world
// corners directly.
class Layout : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        Render().SetScreenSize(1920, 1080);
        canvas = &MakeCanvas();
        // 400 × 600 from the screen's bottom-left.
        parent = &MakeRect("List", canvas->GetObject(), {0, 0}, {0, 0}, {0, 0}, {400, 600}, {0, 0});
    }
    // With the default flexible height of -1 a child takes no share of spare height and keeps its
    // preferred one. The preferred width of 120 does not show under a vertical group that
    // stretches its children across, as the row edges at 10 and 390 in the first test prove.
    RectTransform& Child(const std::string& name, float preferredHeight, float flexibleHeight = -1) {
        auto& rt = MakeRect(name, parent->GetObject());
        auto& e = Add<LayoutElement>(rt);
        e.SetPreferredHeight(preferredHeight);
        e.SetFlexibleHeight(flexibleHeight);
        e.SetPreferredWidth(120);
        return rt;
    }
    /// Top and bottom edges in screen pixels.
    static std::pair<float, float> Span(const RectTransform& rt) {
        // Corner 0 is the bottom-left, 1 the top-left and 2 the top-right.
        auto c = rt.WorldCorners();
        return {c[1].y, c[0].y};
    }
    Canvas* canvas = nullptr;
    RectTransform* parent = nullptr;
};

TEST_F(Layout, AVerticalGroupStacksItsChildrenFromTheTop) {
    auto& group = Add<VerticalLayoutGroup>(*parent);
    group.SetPadding(Padding{10, 10, 20, 20});
    group.SetSpacing(8);
    // Forced expansion would hand the spare height to the rows, and they would no longer keep
    // their preferred 50, 100 and 30.
    group.SetChildForceExpandHeight(false);
    RectTransform* rows[] = {&Child("A", 50), &Child("B", 100), &Child("C", 30)};
    Step();
    // Worked down from the top: 600 less 20 of padding is 580, and A's 50 ends at 530. A gap of 8
    // puts B at 522 to 422, and another puts C at 414 to 384.
    const float top[] = {580, 522, 414};
    const float bottom[] = {530, 422, 384};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto [t, b] = Span(*rows[i]);
        EXPECT_NEAR(top[i], t, 1e-3f);
        EXPECT_NEAR(bottom[i], b, 1e-3f);
        auto c = rows[i]->WorldCorners();
        EXPECT_NEAR(10.0f, c[0].x, 1e-3f);
        EXPECT_NEAR(390.0f, c[2].x, 1e-3f);
    }
    // Centred, the block of 236 units sits in the middle of the 600.
    group.SetChildAlignment(TextAnchor::MiddleCenter);
    Step();
    // The rows and gaps make 196, and 40 of padding brings that to 236. Half of the remaining 364
    // is 182, and the top padding of 20 puts the first row 202 below the top.
    EXPECT_NEAR(600.0f - 202.0f, Span(*rows[0]).first, 1e-3f);
    // Flexible children share what is left.
    group.SetChildAlignment(TextAnchor::UpperLeft);
    // C is the only flexible row, so it gets all 364 spare units on top of its 30. Its top stays
    // at 414 and its bottom drops to 20, the edge of the padding.
    rows[2]->GetObject().GetComponent<LayoutElement>()->SetFlexibleHeight(1);
    Step();
    EXPECT_NEAR(20.0f, Span(*rows[2]).second, 1e-3f);
    // An inactive child takes no room.
    rows[1]->GetObject().SetActive(false);
    Step();
    // C moves up to B's old place, 8 below A's bottom at 530, so the hidden row's spacing has gone
    // along with its height.
    EXPECT_NEAR(522.0f, Span(*rows[2]).first, 1e-3f);
}

TEST_F(Layout, RebuildLayoutPlacesAChildAddedNowWithoutAFrame) {
    auto& group = Add<VerticalLayoutGroup>(*parent);
    group.SetChildForceExpandHeight(false);
    Child("A", 50);
    Step();
    auto& added = Child("B", 40);
    // No frame is stepped after B is added, so this call alone must place it: A fills 600 to 550
    // and B the 40 below.
    RebuildLayout(*parent);
    auto [t, b] = Span(added);
    EXPECT_NEAR(550.0f, t, 1e-3f);
    EXPECT_NEAR(510.0f, b, 1e-3f);
}

TEST_F(Layout, AHorizontalGroupSharesSurplusByFlexibleWidth) {
    auto& group = Add<HorizontalLayoutGroup>(*parent);
    group.SetChildForceExpandWidth(false);
    group.SetSpacing(10);
    auto& a = MakeRect("A", parent->GetObject());
    Add<LayoutElement>(a).SetPreferredWidth(100);
    auto& b = MakeRect("B", parent->GetObject());
    auto& be = Add<LayoutElement>(b);
    be.SetPreferredWidth(50);
    // The surplus is 400 - 100 - 10 - 50 = 240. B alone is flexible and takes it all, growing to
    // 290 and reaching from 110 to 400.
    be.SetFlexibleWidth(1);
    Step();
    auto ca = a.WorldCorners();
    auto cb = b.WorldCorners();
    EXPECT_NEAR(0.0f, ca[0].x, 1e-3f);
    EXPECT_NEAR(100.0f, ca[2].x, 1e-3f);
    EXPECT_NEAR(110.0f, cb[0].x, 1e-3f);
    EXPECT_NEAR(400.0f, cb[2].x, 1e-3f);
    EXPECT_NEAR(600.0f, ca[2].y - ca[0].y, 1e-3f); // height controlled and expanded
}

TEST_F(Layout, AGridFillsRowsOfCells) {
    auto& grid = Add<GridLayoutGroup>(*parent);
    grid.SetCellSize({100, 50});
    grid.SetSpacing({10, 5});
    grid.SetConstraint(GridConstraint::FixedColumnCount, 3);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(&MakeRect("Cell" + std::to_string(i), parent->GetObject()));
    }
    Step();
    auto c4 = cells[4]->WorldCorners(); // second row, second column
    // Index 4 in three columns is row 1, column 1, counted from zero. One cell and one gap to the
    // right is 110, and one cell and one gap down is 55.
    EXPECT_NEAR(110.0f, c4[0].x, 1e-3f);
    EXPECT_NEAR(600.0f - 55.0f, c4[1].y, 1e-3f);
    EXPECT_NEAR(100.0f, c4[2].x - c4[0].x, 1e-3f);
    // Three cells and two gaps give 3 × 100 + 2 × 10 = 320 across; five cells need two rows, so
    // the height is 2 × 50 + 5 = 105.
    EXPECT_NEAR(320.0f, grid.PreferredWidth(), 1e-3f);
    EXPECT_NEAR(105.0f, grid.PreferredHeight(), 1e-3f);
}

TEST_F(Layout, AFitterSizesTextAndGroupsToTheirContent) {
    auto& label = MakeRect("Label", canvas->GetObject(), {0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0});
    auto& text = Add<Text>(label);
    text.SetFontSize(40);
    // With wrapping off the text stays on one line, so a longer string has to show up as a greater
    // width.
    text.SetWrap(false);
    text.SetText("SETTINGS");
    auto& fit = Add<ContentSizeFitter>(label);
    fit.SetHorizontalFit(FitMode::PreferredSize);
    fit.SetVerticalFit(FitMode::PreferredSize);
    Step();
    EXPECT_NEAR(text.PreferredWidth(), label.Size().x, 1e-3f);
    EXPECT_NEAR(text.PreferredHeight(), label.Size().y, 1e-3f);
    EXPECT_GT(label.Size().x, 100.0f);
    float before = label.Size().x;
    text.SetText("SETTINGS AND MORE");
    Step();
    EXPECT_GT(label.Size().x, before);

    // A column of fixed rows that grows with them.
    auto& group = Add<VerticalLayoutGroup>(*parent);
    group.SetChildForceExpandHeight(false);
    group.SetSpacing(4);
    Add<ContentSizeFitter>(*parent).SetVerticalFit(FitMode::PreferredSize);
    Child("A", 30);
    Child("B", 30);
    Step();
    // Two rows of 30 and one gap of 4. The list was made 600 high, so the fitter can shrink a rect
    // as well as enlarge it.
    EXPECT_NEAR(64.0f, parent->Size().y, 1e-3f);
}

} // namespace
} // namespace Halvex::Tests
