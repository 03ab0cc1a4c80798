/*
 * Calls an interactive element's pointer and appear methods directly and compares the order of its
 * callbacks in one journal. MakeElement builds the canvas, the group and the element and ties each
 * callback list to that journal; a test then sets the fields it needs, acts and reads the journal.
 * One test also counts click events on the static bus, to show that the lists and the bus are
 * silenced together.
 */
#include "engine/gui/PointerEvent.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "tests/ui/PanelFixture.h"
#include "ui/InteractiveUIElement.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using UI::InteractiveUIElement;

/// An element on a canvas with a canvas group, recording its callback lists and bus events.
class Element : public PanelWorld {
protected:
    InteractiveUIElement& MakeElement() {
        Engine::Object& canvas = Make("Canvas");
        canvas.AddComponent<Engine::Gui::Canvas>();
        Engine::Object& o = Make("Button", &canvas);
        auto& g = o.AddComponent<Engine::Gui::CanvasGroup>();
        auto& e = o.AddComponent<InteractiveUIElement>();
        e.canvasGroup = &g;
        elementGroup = &g;
        e.onClick.AddListener([this] { journal.push_back("click"); });
        e.onLateClick.AddListener([this] { journal.push_back("late"); });
        e.onHover.AddListener([this] { journal.push_back("hover"); });
        e.onUnHover.AddListener([this] { journal.push_back("unhover"); });
        e.onAppeared.AddListener([this] { journal.push_back("appeared"); });
        return e;
    }
    Engine::Gui::CanvasGroup* elementGroup = nullptr;
    Engine::Gui::PointerEvent pointer;
};

TEST_F(Element, AClickWithFadesBlocksUntilTheyEndThenShowsWhereThePointerIsNow) {
    InteractiveUIElement& e = MakeElement();
    // The fade takes 0.5 s, so the second click and the exit both arrive while the element is
    // blocked. The click is dropped for good, but the exit is kept back and reported as "unhover"
    // after the fade.
    e.pointerClickAnimation.push_back(Fade(*elementGroup, 0.5f, 0.5f));
    e.OnPointerEnter(pointer);
    e.OnPointerClick(pointer);
    e.OnPointerClick(pointer);
    e.OnPointerExit(pointer);
    EXPECT_TRUE(e.blockAnimations);
    EXPECT_EQ((std::vector<std::string>{"hover", "click"}), journal);
    // 0.6 s outlasts the 0.5 s fade. "late" precedes "unhover": the click sequence is finished
    // before the hover state catches up with the pointer.
    RunFor(0.6);
    EXPECT_FALSE(e.blockAnimations);
    EXPECT_EQ((std::vector<std::string>{"hover", "click", "late", "unhover"}), journal);
}

TEST_F(Element, AnElementNeverInteractiveIgnoresPointerAndFocusAndAnnouncesNothing) {
    int busClicks = 0;
    using Handler = Halvex::Events::EventManager::Handler<UI::Events::UIClickEvent>;
    const Handler count = Handler::FromCallable([&busClicks](const UI::Events::UIClickEvent*) { ++busClicks; });
    // The handler holds a reference to the local counter and the bus is static, so the same
    // handler must be unsubscribed before the test returns.
    Halvex::Events::EventManager::Subscribe<UI::Events::UIClickEvent>(count);
    InteractiveUIElement& e = MakeElement();
    e.isInteractionEverEnabled = false;
    e.OnPointerClick(pointer);
    e.OnClick();
    EXPECT_FALSE(e.isSnappable());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(0, busClicks);
    // The same call now reaches the bus, which shows that the zero above came from the flag and
    // not from a handler that is never called.
    e.isInteractionEverEnabled = true;
    e.OnClick();
    EXPECT_EQ(1, busClicks);
    Halvex::Events::EventManager::UnSubscribe<UI::Events::UIClickEvent>(count);
}

TEST_F(Element, AppearAndDisappearWithEmptyLists) {
    InteractiveUIElement& e = MakeElement();
    // Set by hand so that the check after Appear sees a change from false to true.
    e._isInteractable = false;
    e.Appear();
    EXPECT_TRUE(e.IsInteractable());
    EXPECT_TRUE(journal.empty()) << "an empty appear list completes nothing";
    e.Disappear();
    EXPECT_TRUE(e.GetObject().IsActive()) << "no disappear fade: the object stays active";
    EXPECT_FALSE(e.IsInteractable());
    // With its parent switched off the element is not active in the tree. Appear then completes
    // inside the call, although the same empty list completed nothing before.
    e.GetObject().Parent()->SetActive(false);
    e.Appear();
    EXPECT_EQ((std::vector<std::string>{"appeared"}), journal);
    EXPECT_EQ(1.0f, elementGroup->Alpha());
}

} // namespace
} // namespace Halvex::Tests
