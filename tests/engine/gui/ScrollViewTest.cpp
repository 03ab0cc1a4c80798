/*
 * Scrolls a long list inside a smaller view by drag, wheel and scrollbar, and checks where the
 * content comes to rest. Scripted pointer input reaches the view when Step runs frames; the view
 * moves its content, and the bar and the content follow each other in both directions. The tests
 * share one scale, with pixels as units and 600 of travel, and differ in the movement type,
 * inertia and sensitivity they set first.
 */
#include "engine/gui/ScrollView.h"
#include "engine/gui/Scrollbar.h"
#include "tests/engine/gui/GuiTestWorld.h"

#include <gmock/gmock.h>

namespace Halvex::Tests {
namespace {

using Engine::Gui::ScrollView;

/// A 300 × 300 view at (100, 100) over a vertical list 900 high whose top starts at the view's
/// top (content pivot at its top edge), with a vertical bar.
class ScrollViews : public GuiTestWorld {
protected:
    ScrollViews() {
        Engine::Object& canvas = MakeCanvas("Canvas").GetObject();
        view_ = &MakeBox("View", canvas, 100, 100, 300, 300);
        scroll_ = &view_->AddComponent<ScrollView>();
        Engine::Object& content = Make("Content", view_);
        content_ = &content.AddComponent<Engine::Gui::RectTransform>();
        content_->SetAnchors(Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
        content_->SetPivot(Vector2(0.0f, 1.0f));
        content_->SetSizeDelta(Vector2(0.0f, 900.0f));
        scroll_->SetContent(content_);
        scroll_->SetHorizontal(false);
        Engine::Object& bar = MakeBox("Bar", canvas, 400, 100, 20, 300);
        bar_ = &bar.AddComponent<Engine::Gui::Scrollbar>();
        bar_->SetDirection(Engine::Gui::Scrollbar::Direction::BottomToTop);
        scroll_->SetVerticalScrollbar(bar_);
        Step();
    }
    // The distance scrolled down from the top of the list. Content and view meet at their top
    // edges at 0, and the end is at 900 - 300 = 600; a negative value means the list was pulled
    // below the view's top.
    float Y() const { return content_->AnchoredPosition().y; }

    Engine::Object* view_ = nullptr;
    ScrollView* scroll_ = nullptr;
    Engine::Gui::RectTransform* content_ = nullptr;
    Engine::Gui::Scrollbar* bar_ = nullptr;
};

TEST_F(ScrollViews, ADragMovesTheContentAndTheBarShowsWhere) {
    EXPECT_NEAR(1.0f / 3.0f, bar_->Size(), 1e-4f) << "a third of the content shows";
    EXPECT_NEAR(1.0f, bar_->Value(), 1e-4f) << "at the top";
    // Without inertia the content stops with the pointer, so the distance can be checked exactly.
    scroll_->SetInertia(false);
    MouseDrag(Vector2(200.0f, 150.0f), Vector2(200.0f, 450.0f), 5);
    Step(6);
    // The pointer rose 300 pixels and took the list with it. That is half of the 600 of travel,
    // and since the bar reads 1 at the top it now shows 0.5.
    EXPECT_NEAR(300.0f, Y(), 1e-3f);
    EXPECT_NEAR(0.5f, bar_->Value(), 1e-3f);
    EXPECT_EQ(0.0f, content_->AnchoredPosition().x) << "horizontal movement is off";

    // With inertia the content glides on after the release, slowing to a stop.
    scroll_->SetInertia(true);
    MouseDrag(Vector2(200.0f, 150.0f), Vector2(200.0f, 250.0f), 5);
    Step(6);
    const float released = Y();
    EXPECT_GT(released, 400.0f);
    RunFor(3.0);
    EXPECT_GT(Y(), released + 1.0f);
    // The comparison is exact, so the glide has to end at zero and not just fade towards it.
    EXPECT_EQ(Engine::Vector2(0.0f), scroll_->Velocity());
}

TEST_F(ScrollViews, ClampedMovementStopsAtTheEdge) {
    scroll_->SetMovement(ScrollView::MovementType::Clamped);
    MouseDrag(Vector2(200.0f, 350.0f), Vector2(200.0f, 150.0f), 4); // pulls the top down past the edge
    Step(5);
    EXPECT_EQ(0.0f, Y());
    // The drag begins inside the view but runs far above it. Its 890 pixels would carry the list
    // past the end, and clamping holds it at 600.
    MouseDrag(Vector2(200.0f, 110.0f), Vector2(200.0f, 1000.0f), 4); // past the bottom
    Step(5);
    EXPECT_NEAR(600.0f, Y(), 1e-3f);
}

TEST_F(ScrollViews, ElasticMovementStretchesLessThanThePullAndSpringsBack) {
    Keys().MovePointer(Vector2(200.0f, 350.0f));
    Keys().Press("<Mouse>/leftButton");
    Step();
    Keys().MovePointer(Vector2(200.0f, 150.0f)); // 200 px past the top
    Step();
    // Read while the button is still down, before the release lets the list spring back.
    const float stretched = Y();
    EXPECT_LT(stretched, 0.0f);
    EXPECT_GT(stretched, -200.0f) << "the rubber band gives less than the pull";
    Keys().Release("<Mouse>/leftButton");
    Step();
    RunFor(0.6);
    EXPECT_NEAR(0.0f, Y(), 0.5f) << "back at the edge within the elasticity's time";
}

TEST_F(ScrollViews, TheWheelScrollsBySensitivityAndItsSign) {
    scroll_->SetMovement(ScrollView::MovementType::Clamped);
    scroll_->SetScrollSensitivity(8.0f);
    Keys().MovePointer(Vector2(200.0f, 200.0f));
    Keys().Set("<Mouse>/scroll", Vector2(0.0f, -5.0f)); // towards the user: further down the list
    Step(2);
    // A wheel step of -5 at sensitivity 8 moves the list 40 on. Below, -2 at -8 takes 16 off
    // again, which leaves 24.
    EXPECT_NEAR(40.0f, Y(), 1e-3f);
    scroll_->SetScrollSensitivity(-8.0f);
    Keys().Set("<Mouse>/scroll", Vector2(0.0f, -2.0f));
    Step(2);
    EXPECT_NEAR(24.0f, Y(), 1e-3f) << "a negative sensitivity scrolls the other way";
    EXPECT_FLOAT_EQ(-8.0f, scroll_->ScrollSensitivity());
}

TEST_F(ScrollViews, TheBarMovesTheView) {
    bar_->SetValue(0.0f);
    // Setting the bar's value moves the content at once, with no frame stepped.
    EXPECT_NEAR(600.0f, Y(), 1e-3f) << "the bottom of the list";
    scroll_->SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(0.0f, Y(), 1e-3f);
}

} // namespace
} // namespace Halvex::Tests
