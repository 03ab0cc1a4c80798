/*
 * Checks that a scroll view follows the focus when the stick moves it through a long list. Build
 * lays out view, content, elements and bar, registers the elements on layer 0 with the first as
 * preferred target, and makes the pad current. A test then pushes the stick or drags, steps frames
 * and reads the content's anchored y. Focus moves and scrolling both take time, so the numbers of
 * frames are part of each case.
 */
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/ScrollView.h"
#include "engine/gui/Scrollbar.h"
#include "tests/ui/gamepadinput/FocusWorld.h"
#include "ui/InteractiveUIElement.h"
#include "ui/gamepadinput/SnapScrollViewExtension.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Vector2;
using UI::GamepadInput::SnapManager;

/// A 400 × 400 view at the middle of an overlay canvas with a vertical bar, over a column of
/// `count` 100-high elements anchored at the view's middle.
class ScrollFollow : public FocusWorld {
protected:
    void Build(int count, Engine::Gui::ScrollView::MovementType movement = Engine::Gui::ScrollView::MovementType::Clamped) {
        events_ = std::make_unique<Engine::Gui::EventSystem>(World(), &System());
        Engine::Object& canvas = Make("Canvas");
        // Keeps layout units equal to screen pixels, which the drag positions in the last test
        // depend on.
        canvas.AddComponent<Engine::Gui::Canvas>().SetScaleWithScreenHeight(false);
        Engine::Object& view = Make("View", &canvas);
        auto& rect = view.AddComponent<Engine::Gui::RectTransform>();
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.SetSizeDelta({400.0f, 400.0f});
        rect.SetAnchoredPosition({500.0f, 500.0f});
        view.AddComponent<Engine::Gui::Image>();
        scroll = &view.AddComponent<Engine::Gui::ScrollView>();
        Engine::Object& c = Make("Content", &view);
        content = &c.AddComponent<Engine::Gui::RectTransform>();
        // The content is anchored at the view's middle and hangs from its top edge (pivot y of 1),
        // so y = 200 puts its top at the top of the 400-high view. Scrolling down raises y: ten
        // elements make it 1000 high, and the end is reached at 200 + (1000 - 400) = 800.
        content->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
        content->SetPivot({0.5f, 1.0f});
        content->SetSizeDelta({0.0f, 100.0f * count});
        content->SetAnchoredPosition({0.0f, 200.0f});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        scroll->SetMovement(movement);
        for (int i = 0; i < count; ++i) {
            Engine::Object& e = Make("E" + std::to_string(i), &c);
            auto& r = e.AddComponent<Engine::Gui::RectTransform>();
            r.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
            r.SetSizeDelta({300.0f, 90.0f});
            // The middle of each 100-high slot, counted down from the content's top: -50 for the
            // first element, -950 for the tenth.
            r.SetAnchoredPosition({0.0f, -50.0f - 100.0f * i});
            e.AddComponent<Engine::Gui::Image>();
            elements.emplace_back(&e.AddComponent<UI::InteractiveUIElement>());
        }
        Engine::Object& bar = Make("Bar", &canvas);
        auto& barRect = bar.AddComponent<Engine::Gui::RectTransform>();
        barRect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        barRect.SetSizeDelta({20.0f, 400.0f});
        barRect.SetAnchoredPosition({720.0f, 500.0f});
        scrollbar = &bar.AddComponent<Engine::Gui::Scrollbar>();
        scrollbar->SetDirection(Engine::Gui::Scrollbar::Direction::BottomToTop);
        scroll->SetVerticalScrollbar(scrollbar);
        Register(elements, 0, {elements[0]});
        UsePad();
        // Waits out the hold-off of the first focus, so that a test's first push moves at once.
        Step(40);
    }
    void TearDown() override {
        // The event system was built on the world, so it has to go before the base class tears
        // that world down.
        events_.reset();
        FocusWorld::TearDown();
    }

    std::unique_ptr<Engine::Gui::EventSystem> events_;
    Engine::Gui::ScrollView* scroll = nullptr;
    Engine::Gui::RectTransform* content = nullptr;
    Engine::Gui::Scrollbar* scrollbar = nullptr;
    std::vector<Ref> elements;
};

TEST_F(ScrollFollow, TheViewFollowsTheFocusDownAndStopsAtTheEnd) {
    Build(10);
    ASSERT_EQ(elements[0].Get(), manager->CurrentPointed());
    Push({0.0f, -1.0f});
    // Far more than nine moves of 100 units need. Holding the stick on is harmless, as nothing
    // lies below the last element.
    Step(200);
    Push({0.0f, 0.0f});
    ASSERT_EQ(elements[9].Get(), manager->CurrentPointed());
    // The focus has arrived, but the scrolling may still be on its way; these frames let it
    // settle.
    Step(60);
    // The content went as far as it can: 1000 high in a 400 view.
    EXPECT_NEAR(800.0f, content->AnchoredPosition().y, 1.0f);
    // Build adds no such component: the focus system has put one on the view and one on the bar by
    // itself.
    EXPECT_NE(nullptr, scroll->GetObject().GetComponent<UI::GamepadInput::SnapScrollViewExtension>());
    EXPECT_NE(nullptr, scrollbar->GetObject().GetComponent<UI::GamepadInput::SnapScrollViewExtension>());
    EXPECT_GT(scroll->ScrollSensitivity(), 0.0f);
}

TEST_F(ScrollFollow, ContentThatFitsDoesNotMove) {
    // Unrestricted: nothing but the focus system's own rule keeps it still.
    Build(3, Engine::Gui::ScrollView::MovementType::Unrestricted);
    Push({0.0f, -1.0f});
    // Enough for the two moves from the first element to the third.
    Step(30);
    Push({0.0f, 0.0f});
    EXPECT_EQ(elements[2].Get(), manager->CurrentPointed());
    // Three elements take 300 of the view's 400 units, so the bar's handle fills its track and y
    // keeps the 200 that Build gave it.
    EXPECT_GT(scrollbar->Size(), 0.998f);
    EXPECT_NEAR(200.0f, content->AnchoredPosition().y, 1e-3f);
}

TEST_F(ScrollFollow, AUserDragEndsTheFollowingAtOnce) {
    Build(10);
    Push({0.0f, -1.0f});
    // Long enough for the view to start following, short enough that it has not finished; the drag
    // needs a following in progress to end.
    Step(8);
    Push({0.0f, 0.0f});
    ASSERT_NE(nullptr, manager->FollowedScrollView());
    // Starts inside the view, which covers 300 to 700 both ways, so the drag belongs to the scroll
    // view and not to the bar.
    Keys().Drag(Vector2(500.0f, 400.0f), Vector2(500.0f, 440.0f), 4);
    Step(3);
    EXPECT_EQ(nullptr, manager->FollowedScrollView());
}

} // namespace
} // namespace Halvex::Tests
