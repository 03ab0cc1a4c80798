/*
 * Drives GUI scenes with simulated mouse and touch input and checks which object a point hits and
 * which notifications follow, in what order. Fixtures build their canvases and boxes in their
 * constructors, and input given through Keys() or MouseDrag() is handled by the Step() calls after
 * it. The recorder components append to the shared journal, which tests compare whole, so a
 * missing, extra or reordered event fails. Clearing the journal forgets the record but not where
 * the pointer rests, so later expectations in a test depend on where earlier input left it.
 */
#include "engine/gui/Button.h"
#include "engine/gui/ScrollView.h"
#include "engine/gui/Scrollbar.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenStick.h"
#include "engine/gui/OnScreenControlInput.h"
#include "tests/engine/gui/GuiTestWorld.h"

#include <functional>
#include <gmock/gmock.h>

namespace Halvex::Tests {
namespace {

using ::testing::ElementsAre;
using Engine::Gui::CanvasGroup;

// Raycasts ---------------------------------------------------------------------------------------

/// Two canvases: "Under" (sort order −1) with one box over the whole area, and "Main" (sort
/// order 0) with "Back" and its child "Front" over the probed point (150, 150).
class Raycasts : public GuiTestWorld {
public:
    /// A canvas with one box over the whole probed area; under `parent` when given (a nested
    /// canvas).
    void AddCanvasWithBox(const std::string& box, int sortOrder, Engine::Object* parent = nullptr) {
        // The canvas object gets a suffixed name so that the box alone carries the plain name a
        // case expects as its hit.
        Engine::Object& o = Make(box + "Canvas", parent);
        // The order counts across all canvases even when nested: with -3 under "Back", the box
        // falls below Main (0) and Under (-1), and "Front" is still hit.
        o.AddComponent<Engine::Gui::Canvas>().SetSortOrder(sortOrder);
        // Keeps box units equal to the pixels of the probed point; with scaling on, the 400 x 400
        // area would change with the screen height.
        o.GetComponent<Engine::Gui::Canvas>()->SetScaleWithScreenHeight(false);
        MakeBox(box, o, 0, 0, 400, 400);
    }

protected:
    // Child offsets count from the parent's corner: Back spans 50 to 350 and Front 50 + 50 = 100
    // to 200 on both axes. The probed point thus lies in all three boxes, and taking one out of
    // the raycast reveals the next one beneath.
    Raycasts() {
        under_ = &MakeCanvas("UnderCanvas", -1).GetObject();
        MakeBox("Under", *under_, 0, 0, 400, 400);
        main_ = &MakeCanvas("MainCanvas", 0).GetObject();
        back_ = &MakeBox("Back", *main_, 50, 50, 300, 300);
        front_ = &MakeBox("Front", *back_, 50, 50, 100, 100);
    }
    Engine::Object* under_ = nullptr;
    Engine::Object* main_ = nullptr;
    Engine::Object* back_ = nullptr;
    Engine::Object* front_ = nullptr;
};

// One row of the table: a change to the standard scene and the name of the object then expected
// under the probed point. The name becomes part of the test's name, so it must be unique and hold
// no spaces or punctuation.
struct RaycastCase {
    const char* name;
    // The fixture itself is passed so that a row can call AddCanvasWithBox, which is public for
    // this reason; rows that only alter existing objects ignore it.
    std::function<void(Raycasts&, Engine::Object& main, Engine::Object& back, Engine::Object& front)> setUp;
    const char* hit;
};

class RaycastTable : public Raycasts, public ::testing::WithParamInterface<RaycastCase> {};

TEST_P(RaycastTable, TheTopmostHittableGraphicIsHit) {
    // The change comes before the step, so the probe sees a scene that has been through a frame
    // with it.
    GetParam().setUp(*this, *main_, *back_, *front_);
    Step();
    EXPECT_EQ(GetParam().hit, HitAt(Vector2(150.0f, 150.0f)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTable,
    ::testing::Values(
        RaycastCase{"ChildAboveParent", [](auto&, auto&, auto&, auto&) {}, "Front"},
        RaycastCase{"NonBlockingGroupOnTheChild",
                    [](auto&, auto&, auto&, Engine::Object& front) {
                        front.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
                    },
                    "Back"},
        RaycastCase{"NonBlockingGroupOverTheWholeCanvas",
                    [](auto&, Engine::Object& main, auto&, auto&) {
                        // The group's setting reaches down to Back and Front alike, so the ray
                        // leaves this canvas altogether and lands on the one sorted below.
                        main.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
                    },
                    "Under"},
        RaycastCase{"ABlockingGroupThatIgnoresItsNonBlockingParent",
                    [](auto&, auto&, Engine::Object& back, Engine::Object& front) {
                        back.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
                        auto& g = front.AddComponent<CanvasGroup>();
                        // Without this, Back's non-blocking group would apply to Front too, and
                        // the hit would fall through both to "Under".
                        g.SetIgnoreParentGroups(true);
                    },
                    "Front"},
        RaycastCase{"NonInteractableGroupStillBlocks",
                    [](auto&, Engine::Object& main, auto&, auto&) {
                        // Being interactable decides whether a control reacts, not whether it
                        // stops the ray: a disabled panel must still shield what lies behind it.
                        main.AddComponent<CanvasGroup>().SetInteractable(false);
                    },
                    "Front"},
        RaycastCase{"NotARaycastTarget",
                    [](auto&, auto&, auto&, Engine::Object& front) {
                        front.GetComponent<Engine::Gui::Image>()->SetRaycastTarget(false);
                    },
                    "Back"},
        RaycastCase{"InactiveChild", [](auto&, auto&, auto&, Engine::Object& front) { front.SetActive(false); },
                    "Back"},
        RaycastCase{"DisabledCanvas",
                    [](auto&, Engine::Object& main, auto&, auto&) {
                        main.GetComponent<Engine::Gui::Canvas>()->SetEnabled(false);
                    },
                    "Under"},
        RaycastCase{"HigherSortOrderCanvasOnTop",
                    [](Raycasts& t, auto&, auto&, auto&) { t.AddCanvasWithBox("Top", 5); },
                    "Top"},
        RaycastCase{"LowerSortOrderCanvasBelow",
                    [](Raycasts& t, auto&, auto&, auto&) { t.AddCanvasWithBox("Low", -5); },
                    "Front"},
        RaycastCase{"SameSortOrderTheLaterCanvasOnTop",
                    [](Raycasts& t, auto&, auto&, auto&) { t.AddCanvasWithBox("Later", 0); },
                    "Later"},
        RaycastCase{"ANestedCanvasSortsOnItsOwn",
                    [](Raycasts& t, auto&, Engine::Object& back, auto&) { t.AddCanvasWithBox("InNested", -3, &back); },
                    "Front"}),
    [](const ::testing::TestParamInfo<RaycastCase>& info) { return std::string(info.param.name); });

// An empty name means no hit. The second probe, at 60, is inside Back (from 50) but short of Front
// (from 100), so a parent is hit where its child does not cover it.
TEST_F(Raycasts, OutsideEveryGraphicNothingIsHit) {
    Step();
    EXPECT_EQ("", HitAt(Vector2(900.0f, 600.0f)));
    EXPECT_EQ("Back", HitAt(Vector2(60.0f, 60.0f)));
}

// Pointer notifications --------------------------------------------------------------------------

class PointerEvents : public GuiTestWorld {
protected:
    // A spans 0 to 100 and B 200 to 300 across, with a gap between. The closing step lets both
    // boxes go through a frame before a test sends its first input.
    PointerEvents() {
        canvas_ = &MakeCanvas("Canvas").GetObject();
        a_ = &MakeBox("A", *canvas_, 0, 0, 100, 100);
        b_ = &MakeBox("B", *canvas_, 200, 0, 100, 100);
        a_->AddComponent<EventRecorder>(journal);
        b_->AddComponent<EventRecorder>(journal);
        Step();
    }
    Engine::Object* canvas_ = nullptr;
    Engine::Object* a_ = nullptr;
    Engine::Object* b_ = nullptr;
};

TEST_F(PointerEvents, AClickNeedsDownAndUpOnTheSameObject) {
    Keys().Click(Vector2(50.0f, 50.0f));
    Step(2);
    EXPECT_THAT(journal, ElementsAre("A enter", "A down", "A up", "A click"));

    journal.clear();
    // No "A enter" is expected, as the pointer still rests on A from the click. While the button
    // is held, hover keeps following the pointer, but the up goes to the object that was pressed.
    MouseDrag(Vector2(50.0f, 50.0f), Vector2(250.0f, 50.0f));
    Step(2);
    // Released over B: A hears its up, nobody a click.
    EXPECT_THAT(journal, ElementsAre("A down", "A exit", "B enter", "A up"));

    journal.clear();
    Keys().MovePointer(Vector2(50.0f, 50.0f));
    Keys().Press("<Mouse>/leftButton");
    Step();
    Keys().MovePointer(Vector2(250.0f, 50.0f));
    Step();
    // The move and the release share one step. The move is applied first, so A is entered again
    // before its up, and the click counts.
    Keys().MovePointer(Vector2(60.0f, 50.0f));
    Keys().Release("<Mouse>/leftButton");
    Step();
    // Back over A before the release: a click, as the press and the release met on A.
    EXPECT_THAT(journal, ElementsAre("B exit", "A enter", "A down", "A exit", "B enter", "B exit", "A enter", "A up",
                                     "A click"));
}

TEST_F(PointerEvents, AnObjectDestroyedWhilePressedGetsNothingMore) {
    Keys().MovePointer(Vector2(50.0f, 50.0f));
    Keys().Press("<Mouse>/leftButton");
    Step();
    // A is destroyed while it is both hovered and pressed, so the release has to cope with a
    // target that is gone: no up, click or exit.
    Engine::Destroy(a_);
    Keys().Release("<Mouse>/leftButton");
    Step();
    EXPECT_THAT(journal, ElementsAre("A enter", "A down"));
}

// A finger has no hover before it lands, so enter comes with the press, and exit comes last, after
// the click. The touch also switches the player's control scheme.
TEST_F(PointerEvents, ATouchEntersAtItsPressAndExitsAtItsRelease) {
    Keys().Touch(0, Vector2(250.0f, 50.0f));
    Step();
    EXPECT_THAT(journal, ElementsAre("B enter", "B down"));
    journal.clear();
    Keys().ReleaseTouch(0);
    Step();
    EXPECT_THAT(journal, ElementsAre("B up", "B click", "B exit"));
    EXPECT_EQ("Touch", Player().CurrentScheme());
}

// Each finger keeps its own hover and press. Both land in one step and are handled finger by
// finger, so A's enter and down precede B's; lifting the first leaves B pressed.
TEST_F(PointerEvents, TwoFingersAreTwoPointers) {
    Keys().Touch(0, Vector2(50.0f, 50.0f));
    Keys().Touch(1, Vector2(250.0f, 50.0f));
    Step();
    Keys().ReleaseTouch(0);
    Step();
    Keys().ReleaseTouch(1);
    Step();
    EXPECT_THAT(journal, ElementsAre("A enter", "A down", "B enter", "B down", "A up", "A click", "A exit", "B up",
                                     "B click", "B exit"));
}

TEST_F(PointerEvents, AClickOnANonInteractableButtonDoesNothing) {
    Engine::Object& o = MakeBox("Ok", *canvas_, 400, 0, 100, 100);
    auto& button = o.AddComponent<Engine::Gui::Button>();
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });
    Step();
    // This first click proves that the button works and is reachable; without it, the unchanged
    // counts below would prove nothing.
    Keys().Click(Vector2(450.0f, 50.0f));
    Step(2);
    EXPECT_EQ(1, clicks);
    auto& group = canvas_->AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    Keys().Click(Vector2(450.0f, 50.0f));
    Step(2);
    EXPECT_EQ(1, clicks) << "a non-interactable group above";
    // The group is opened again so that only the button's own flag can stop the last click.
    group.SetInteractable(true);
    button.SetInteractable(false);
    Keys().Click(Vector2(450.0f, 50.0f));
    Step(2);
    EXPECT_EQ(1, clicks) << "its own flag";
}

// Drags ------------------------------------------------------------------------------------------

class Drags : public GuiTestWorld {
protected:
    // Item covers 100 to 200 on Panel, so a press at (150, 150) lands on Item while the drag
    // handler sits on its parent. Panel has no EventRecorder and therefore journals drag events
    // only.
    Drags() {
        canvas_ = &MakeCanvas("Canvas").GetObject();
        panel_ = &MakeBox("Panel", *canvas_, 0, 0, 600, 600);
        drag_ = &panel_->AddComponent<Draggable>(journal);
        item_ = &MakeBox("Item", *panel_, 100, 100, 100, 100);
        item_->AddComponent<EventRecorder>(journal);
        Step();
    }
    Engine::Object* canvas_ = nullptr;
    Engine::Object* panel_ = nullptr;
    Engine::Object* item_ = nullptr;
    Draggable* drag_ = nullptr;
};

// The distance is a straight line from the press, not from the last move: offsets of 6 and 8 give
// exactly 10, which already counts, though the last move was only about 6.3 px. Item gets its up
// when the drag begins, not at the release.
TEST_F(Drags, ADragBeginsAtTheThresholdAndTakesThePressFromTheItem) {
    Keys().MovePointer(Vector2(150.0f, 150.0f));
    Keys().Press("<Mouse>/leftButton");
    Step();
    Keys().MovePointer(Vector2(150.0f, 159.9f));
    Step();
    EXPECT_THAT(journal, ElementsAre("Item enter", "Item down")) << "9.9 px is below the threshold";
    Keys().MovePointer(Vector2(156.0f, 158.0f)); // 10 px from the press
    Step();
    Keys().MovePointer(Vector2(170.0f, 170.0f));
    Step();
    Keys().Release("<Mouse>/leftButton");
    Step();
    EXPECT_THAT(journal, ElementsAre("Item enter", "Item down", "Panel begin drag", "Item up", "Panel end drag"))
        << "no click once the drag took the press";
    // The move that crosses the threshold is also delivered as the first drag position, so no
    // movement is lost.
    EXPECT_THAT(drag_->positions, ElementsAre(Vector2(156.0f, 158.0f), Vector2(170.0f, 170.0f)));
}

TEST_F(Drags, AComponentAddedAtRunTimeToAScrollViewHearsTheNextDragAndScroll) {
    Engine::Object& view = MakeBox("View", *canvas_, 700, 0, 300, 300);
    auto& scroll = view.AddComponent<Engine::Gui::ScrollView>();
    Engine::Object& content = MakeRect("Content", view, 0, 0, 300, 900);
    scroll.SetContent(content.GetComponent<Engine::Gui::RectTransform>());
    MakeBox("Entry", content, 0, 0, 300, 100).AddComponent<Engine::Gui::Button>();
    Engine::Object& bar = MakeBox("Bar", *canvas_, 1000, 0, 20, 300);
    auto& scrollbar = bar.AddComponent<Engine::Gui::Scrollbar>();
    scrollbar.handleRect = Engine::Ref<Engine::Gui::RectTransform>(
        MakeBox("Handle", bar, 0, 0, 20, 60).GetComponent<Engine::Gui::RectTransform>());
    scrollbar.SetDirection(Engine::Gui::Scrollbar::Direction::BottomToTop);
    Step();

    // The recorders come after a step in which the view and the bar already had their own
    // handlers, so a handler list remembered from that frame would miss them.
    view.AddComponent<DragRecorder>(journal);
    bar.AddComponent<DragRecorder>(journal);
    // The press lands on Entry, a button that takes no drags, so the drag goes up to View. Its 70
    // px are well over the threshold.
    MouseDrag(Vector2(750.0f, 50.0f), Vector2(750.0f, 120.0f), 3);
    Step(4);
    Keys().MovePointer(Vector2(800.0f, 150.0f));
    Keys().Set("<Mouse>/scroll", Vector2(0.0f, 1.0f));
    Step();
    MouseDrag(Vector2(1010.0f, 20.0f), Vector2(1010.0f, 100.0f), 2);
    Step(3);
    EXPECT_THAT(journal, ElementsAre("View begin drag", "View end drag", "View scroll", "Bar begin drag", "Bar end drag"));
}

// The on-screen match controls -------------------------------------------------------------------

TEST_F(PointerEvents, OnScreenControlsTakeTouchesWhileTheMatchMapIsCurrent) {
    Engine::Object& pass = MakeBox("Pass", *canvas_, 600, 0, 100, 100);
    pass.AddComponent<Engine::OnScreenButton>().SetControlPath("<Keyboard>/s");
    pass.AddComponent<Engine::Gui::OnScreenControlInput>();
    Engine::Object& stick = MakeBox("Stick", *canvas_, 800, 0, 200, 200);
    stick.AddComponent<Engine::OnScreenStick>().SetControlPath("<XInputController>/leftStick");
    stick.AddComponent<Engine::Gui::OnScreenControlInput>();
    // The actions listened to below belong to this map and report only while it is current.
    ASSERT_TRUE(Player().SwitchMap("MatchEngine"));
    std::vector<std::string> reports;
    for (const char* name : {"Pass", "Move"}) {
        Player().Actions().FindMap("MatchEngine")->FindAction(name)->performed.Add(
            Engine::InputActionCallback::FromCallable([&reports](const Engine::InputCallbackContext& c) {
                const Vector2 v = c.ReadValue<Vector2>();
                // Values are scaled by ten and cut to whole numbers, so 0.5 reads as 5. A button
                // read as a vector has its value in x, hence "Pass 10,0" when pressed.
                reports.push_back(c.Action().Name() + " " + std::to_string(static_cast<int>(v.x * 10)) + "," +
                                  std::to_string(static_cast<int>(v.y * 10)));
            }));
    }
    Step();

    // The finger lands on the stick's exact centre, a zero deflection, so Move reports nothing yet
    // and Pass comes first.
    Keys().Touch(0, Vector2(900.0f, 100.0f)); // the stick, held
    Keys().Touch(1, Vector2(650.0f, 50.0f));  // and pass at once
    Step(2);
    // (950 - 900) / 100 = 0.5, reported as "Move 5,0". The stick's finger moves while the other
    // lifts, so neither may disturb the other's control.
    Keys().Touch(0, Vector2(950.0f, 100.0f)); // half the stick's range (its 100 px radius) to the right
    Keys().ReleaseTouch(1);
    Step(2);
    Keys().ReleaseTouch(0);
    Step(2);
    EXPECT_THAT(reports, ElementsAre("Pass 10,0", "Move 5,0", "Pass 0,0", "Move 0,0"));
    // Touching the on-screen controls must not switch the player away from the match map.
    EXPECT_EQ("MatchEngine", Player().CurrentMap());
}

} // namespace
} // namespace Halvex::Tests
