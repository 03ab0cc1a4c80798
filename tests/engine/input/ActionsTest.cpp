/*
 * Feeds scripted key, pad and pointer changes into an input world and checks what its actions
 * report and what polling them returns. A test changes device state or switches the player's map
 * or scheme, then calls Step to run a frame, and reads the reports of the actions it passed to
 * Record. Take returns the collected reports and empties the list, so each check sees what arrived
 * since the last one, while Reports looks without clearing. Map and scheme switches show in polled
 * state at once, before the next Step. Some tests subscribe to performed directly, to observe
 * order or state inside a callback.
 */
#include "engine/core/Log.h"
#include "tests/engine/input/InputTestWorld.h"
#include "tests/support/LogLines.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Vector2;

class Actions : public InputTestWorld {};

// Kinds × (press, hold, release, map switch) ----------------------------------------------------

struct KindStep {
    // Appears only in the failure message, to tell which step of a case went wrong.
    const char* what;
    // Gets both the scripted devices and the player, so that one step can change a key, the map,
    // or both before the frame runs.
    std::function<void(Engine::ScriptedInput&, Engine::PlayerInput&)> act;
    // The values expected from the single frame after act, in order. An empty list is a real
    // expectation: the action must stay silent in that frame.
    std::vector<float> reported;
};

// One action taken through a sequence of steps. The steps share one world, so a key pressed in one
// stays down until a later step releases it.
struct KindCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* action;
    std::vector<KindStep> steps;
};

// Builds the table from small factories that each return a step function. The closures keep the
// bare path pointer, which is fine for string literals because they live as long as the program; a
// path built at run time would have to be captured as a std::string.
std::vector<KindCase> KindCases() {
    auto press = [](const char* p) {
        return [p](Engine::ScriptedInput& k, Engine::PlayerInput&) { k.Press(p); };
    };
    auto release = [](const char* p) {
        return [p](Engine::ScriptedInput& k, Engine::PlayerInput&) { k.Release(p); };
    };
    // Does nothing on purpose: the frame that follows shows whether a key that merely stays down
    // is reported again.
    auto hold = [](Engine::ScriptedInput&, Engine::PlayerInput&) {};
    auto toMenu = [](Engine::ScriptedInput&, Engine::PlayerInput& p) { p.SwitchMap("Menu"); };
    auto toGame = [](Engine::ScriptedInput&, Engine::PlayerInput& p) { p.SwitchMap("Game"); };
    // Presses and leaves the Game map within one step, so the frame that handles the press already
    // runs under Menu. The empty expectation on these steps depends on that order of switch and
    // frame.
    auto pressThenMenu = [](const char* path) {
        return [path](Engine::ScriptedInput& k, Engine::PlayerInput& p) {
            k.Press(path);
            p.SwitchMap("Menu");
        };
    };
    // The cases differ in what happens when a map is enabled with a key already down. Pass reports
    // nothing on enable but still reports the 0 when the key goes up; Tackle reports 1 on enable
    // and 0 on release. Jump stays silent through both and reports 1 at the next press, while
    // Charge reports 1 on enable and nothing on release, since a button reports presses only.
    // Leaving a map with a key down gives no closing 0, as the third case shows.
    return {
        {"PassThroughReportsPressAndRelease",
         "Pass",
         {{"press", press("<Keyboard>/s"), {1}},
          {"hold", hold, {}},
          {"release", release("<Keyboard>/s"), {0}}}},
        {"ButtonReportsPressOnly",
         "Jump",
         {{"press", press("<Keyboard>/space"), {1}},
          {"hold", hold, {}},
          {"release", release("<Keyboard>/space"), {}},
          {"press again", press("<Keyboard>/space"), {1}}}},
        {"DisabledMapReportsNoRelease",
         "Pass",
         {{"press", press("<Keyboard>/s"), {1}},
          {"to Menu", toMenu, {}},
          {"release", release("<Keyboard>/s"), {}},
          {"back to Game", toGame, {}}}},
        {"PassThroughWithoutCheckIgnoresHeldKeyOnEnable",
         "Pass",
         {{"press in Menu", pressThenMenu("<Keyboard>/s"), {}},
          {"to Game", toGame, {}},
          {"release", release("<Keyboard>/s"), {0}}}},
        {"PassThroughWithCheckReportsHeldKeyOnEnable",
         "Tackle",
         {{"press in Menu", pressThenMenu("<Keyboard>/a"), {}},
          {"to Game", toGame, {1}},
          {"hold", hold, {}},
          {"release", release("<Keyboard>/a"), {0}}}},
        {"ButtonWithoutCheckWaitsForANewPress",
         "Jump",
         {{"press in Menu", pressThenMenu("<Keyboard>/space"), {}},
          {"to Game", toGame, {}},
          {"release", release("<Keyboard>/space"), {}},
          {"press", press("<Keyboard>/space"), {1}}}},
        {"ButtonWithCheckReportsHeldKeyOnEnable",
         "Charge",
         {{"press in Menu", pressThenMenu("<Keyboard>/c"), {}},
          {"to Game", toGame, {1}},
          {"release", release("<Keyboard>/c"), {}}}},
    };
}

class ActionKinds : public InputTestWorld, public ::testing::WithParamInterface<KindCase> {};

// Runs one frame per step and compares the whole list of values, so an extra, missing or reordered
// report fails as surely as a wrong value.
TEST_P(ActionKinds, ReportAsTheirKindSays) {
    Record(Action(GetParam().action));
    Step();
    // Drops whatever the first frame reported, so that the first step is compared with its own
    // reports alone.
    Take();
    for (const KindStep& step : GetParam().steps) {
        step.act(Keys(), Player());
        Step();
        std::vector<float> got;
        for (const Report& r : Take()) {
            got.push_back(r.Float());
        }
        EXPECT_EQ(step.reported, got) << "after " << step.what;
    }
}

// The last argument names each test after its case instead of its index, so a failure or a filter
// can refer to the case directly.
INSTANTIATE_TEST_SUITE_P(Table, ActionKinds, ::testing::ValuesIn(KindCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Composites ------------------------------------------------------------------------------------

struct DpadCase {
    // Key names without their device; the test puts "<Keyboard>/" in front of them.
    std::vector<const char*> held;
    Vector2 expected;
};

// Opposite keys cancel first and the rest is scaled to length one. Up and right add to (1, 1),
// which becomes (0.7071, 0.7071); up, down and left leave (-1, 0), already of length one.
TEST_F(Actions, DpadFromFourKeys) {
    const float d = std::sqrt(0.5f);
    const std::vector<DpadCase> cases = {
        {{}, {0, 0}},
        {{"upArrow"}, {0, 1}},
        {{"downArrow"}, {0, -1}},
        {{"leftArrow"}, {-1, 0}},
        {{"rightArrow"}, {1, 0}},
        {{"upArrow", "rightArrow"}, {d, d}},
        {{"downArrow", "leftArrow"}, {-d, -d}},
        {{"upArrow", "downArrow"}, {0, 0}},
        {{"upArrow", "downArrow", "leftArrow"}, {-1, 0}},
    };
    Engine::InputAction& move = Action("Move");
    for (const DpadCase& c : cases) {
        // The cases share one world, so all four keys are let go before the next set is pressed.
        // Without this the keys of earlier cases would still be held and add to the sum.
        for (const char* key : {"upArrow", "downArrow", "leftArrow", "rightArrow"}) {
            Keys().Release(std::string("<Keyboard>/") + key);
        }
        for (const char* key : c.held) {
            Keys().Press(std::string("<Keyboard>/") + key);
        }
        Step();
        const Vector2 v = move.ReadValue<Vector2>();
        EXPECT_NEAR(c.expected.x, v.x, 1e-6f) << c.held.size() << " keys";
        EXPECT_NEAR(c.expected.y, v.y, 1e-6f) << c.held.size() << " keys";
    }
}

// Three frames give four reports, because the two releases in the last frame are reported one by
// one. Letting go of up leaves right alone, so (1, 0) comes before the final (0, 0); a report made
// once per frame would lose that middle value.
TEST_F(Actions, CompositeReportsEveryPartChangeWithItsValue) {
    Record(Action("Move"));
    Keys().Press("<Keyboard>/upArrow");
    Step();
    Keys().Press("<Keyboard>/rightArrow");
    Step();
    Keys().Release("<Keyboard>/upArrow");
    Keys().Release("<Keyboard>/rightArrow");
    Step();
    const std::vector<Report> got = Take();
    ASSERT_EQ(4u, got.size());
    EXPECT_EQ(Vector2(0, 1), got[0].Vec2());
    // The report names the key that changed, not the composite it belongs to.
    EXPECT_EQ("<Keyboard>/upArrow", got[0].control);
    EXPECT_NEAR(std::sqrt(0.5f), got[1].Vec2().x, 1e-6f);
    EXPECT_EQ(Vector2(1, 0), got[2].Vec2());
    EXPECT_EQ(Vector2(0, 0), got[3].Vec2());
}

// W and the up arrow both feed the up part of Navigate. Together they still give (0, 1) rather
// than (0, 2), and releasing one changes nothing while the other is down.
TEST_F(Actions, TwoKeysOnOnePartHoldItUntilBothAreUp) {
    Engine::InputAction& navigate = Action("Navigate");
    Keys().Press("<Keyboard>/w");
    Keys().Press("<Keyboard>/upArrow");
    Step();
    EXPECT_EQ(Vector2(0, 1), navigate.ReadValue<Vector2>());
    Keys().Release("<Keyboard>/w");
    Step();
    EXPECT_EQ(Vector2(0, 1), navigate.ReadValue<Vector2>());
    Keys().Release("<Keyboard>/upArrow");
    Step();
    EXPECT_EQ(Vector2(0, 0), navigate.ReadValue<Vector2>());
}

// Processors ------------------------------------------------------------------------------------

TEST_F(Actions, AxisDeadzoneRescalesBeforeThePressThreshold) {
    struct Case {
        float trigger;
        float value;
        bool pressed;
    };
    // min 0.2, max 0.95: (v - 0.2) / 0.75 in between.
    const std::vector<Case> cases = {
        {0.1f, 0.0f, false},      {0.2f, 0.0f, false}, {0.5f, 0.4f, false},
        {0.6f, 0.5333333f, true}, {0.96f, 1.0f, true}, {0.0f, 0.0f, false},
    };
    Engine::InputAction& trigger = Action("Trigger");
    for (const Case& c : cases) {
        Keys().Set("<Gamepad>/leftTrigger", c.trigger);
        Step();
        EXPECT_NEAR(c.value, trigger.ReadValue<float>(), 1e-6f) << c.trigger;
        EXPECT_EQ(c.pressed, trigger.IsPressed()) << c.trigger;
    }
}

// The raw 0.55 is already above 0.5, so the empty first list proves that reports, like polling,
// compare the processed value.
TEST_F(Actions, ButtonPressesWhenTheProcessedValueReachesTheThreshold) {
    Record(Action("Trigger"));
    Keys().Set("<Gamepad>/leftTrigger", 0.55f); // processed 0.467: below 0.5
    Step();
    EXPECT_TRUE(Take().empty());
    Keys().Set("<Gamepad>/leftTrigger", 0.6f); // processed 0.533
    Step();
    EXPECT_EQ(1u, Take().size());
}

// Schemes ---------------------------------------------------------------------------------------

TEST_F(Actions, StartsWithTheFirstSchemeWhoseDevicesArePresent) {
    EXPECT_EQ("Keyboard&Mouse", Player().CurrentScheme());
}

TEST_F(Actions, SchemeFollowsTheLastUsedDeviceBeforeItsChangeIsReported) {
    std::vector<std::string> schemeAtReport;
    // Notes the scheme from inside the callback, since checking it after the frame could not tell
    // whether the switch came before or after the report.
    Action("Jump").performed.Add(Engine::InputActionCallback::FromCallable(
        [this, &schemeAtReport](const Engine::InputCallbackContext&) {
            schemeAtReport.push_back(Player().CurrentScheme());
        }));
    Keys().Press("<Gamepad>/buttonNorth");
    Step();
    EXPECT_EQ("Gamepad", Player().CurrentScheme());
    // Both changes fall in one frame. The release adds no entry because Jump is a button, and the
    // key press must already see the keyboard's scheme when it is reported.
    Keys().Release("<Gamepad>/buttonNorth");
    Keys().Press("<Keyboard>/space");
    Step();
    EXPECT_EQ("Keyboard&Mouse", Player().CurrentScheme());
    EXPECT_EQ((std::vector<std::string>{"Gamepad", "Keyboard&Mouse"}), schemeAtReport);

    // A mouse is a Keyboard&Mouse device too; moving it after the pad switches back.
    Keys().Press("<Gamepad>/buttonSouth");
    Step();
    EXPECT_EQ("Gamepad", Player().CurrentScheme());
    Keys().MovePointer({10, 10});
    Step();
    EXPECT_EQ("Keyboard&Mouse", Player().CurrentScheme());
}

TEST_F(Actions, ReleasesAndOnScreenDevicesNeverSwitchTheScheme) {
    Keys().Press("<Keyboard>/space");
    Step();
    Keys().Press("<Gamepad>/buttonSouth");
    Step();
    ASSERT_EQ("Gamepad", Player().CurrentScheme());
    Keys().Release("<Keyboard>/space"); // a return to rest is no use of the keyboard
    Step();
    EXPECT_EQ("Gamepad", Player().CurrentScheme());

    // The on-screen key has the same path as the keyboard's S but is a control of its own. Its
    // value is queued on the control itself, because a scripted press by path would count as use
    // of the keyboard and switch the scheme.
    Engine::InputControl* onScreenS = Input().OnScreenControl("<Keyboard>/s");
    ASSERT_NE(nullptr, onScreenS);
    Record(Action("Pass"));
    Input().QueueValue(*onScreenS, Engine::InputValue::Float(1));
    Step();
    EXPECT_EQ("Gamepad", Player().CurrentScheme());
    // The on-screen key reads through its Touch group under the Gamepad scheme.
    ASSERT_EQ(1u, Reports().size());
    EXPECT_EQ(1.0f, Reports()[0].Float());
}

// Switching the scheme by hand takes effect at once: Jump reads as not pressed with no frame in
// between, although the space bar is still down. The pad's button then presses it through the
// Gamepad binding.
TEST_F(Actions, BindingGroupsFollowTheCurrentScheme) {
    Engine::InputAction& jump = Action("Jump");
    Keys().Press("<Keyboard>/space");
    Step();
    EXPECT_TRUE(jump.IsPressed());
    ASSERT_TRUE(Player().SwitchScheme("Gamepad"));
    EXPECT_FALSE(jump.IsPressed()) << "the held key's binding is of Keyboard&Mouse only";
    Keys().Press("<Gamepad>/buttonNorth");
    Step();
    EXPECT_TRUE(jump.IsPressed());
}

// Dispatch --------------------------------------------------------------------------------------

TEST_F(Actions, ReportsFollowEventOrderThenSubscriptionOrder) {
    std::vector<std::string> order;
    auto note = [&order](const char* tag) {
        return Engine::InputActionCallback::FromCallable(
            [&order, tag](const Engine::InputCallbackContext& c) {
                order.push_back(c.Action().Name() + tag);
            });
    };
    Action("Jump").performed.Add(note("1"));
    Action("Pass").performed.Add(note("1"));
    Action("Pass").performed.Add(note("2"));
    Keys().Press("<Keyboard>/space");
    Keys().Press("<Keyboard>/s");
    Step();
    EXPECT_EQ((std::vector<std::string>{"Jump1", "Pass1", "Pass2"}), order);
}

// One dispatch in which the first callback removes the second and adds another, and a third
// throws. Callbacks are kept in variables because Remove has to be given the same callback that
// Add received.
TEST_F(Actions, CallbacksChangedDuringADispatch) {
    Engine::InputAction& pass = Action("Pass");
    std::vector<std::string> calls;
    // Declared ahead of the first callback, which refers to it by reference and reads it only when
    // it runs. It must therefore be filled in before the key press, as it is below.
    Engine::InputActionCallback second;
    Engine::InputActionCallback added = Engine::InputActionCallback::FromCallable(
        [&calls](const Engine::InputCallbackContext&) { calls.push_back("added"); });
    Engine::InputActionCallback first =
        Engine::InputActionCallback::FromCallable([&](const Engine::InputCallbackContext&) {
            calls.push_back("first");
            pass.performed.Remove(second);
            pass.performed.Add(added);
        });
    second = Engine::InputActionCallback::FromCallable(
        [&calls](const Engine::InputCallbackContext&) { calls.push_back("second"); });
    Engine::InputActionCallback throwing = Engine::InputActionCallback::FromCallable(
        [](const Engine::InputCallbackContext&) -> void { throw std::runtime_error("boom"); });
    Engine::InputActionCallback last = Engine::InputActionCallback::FromCallable(
        [&calls](const Engine::InputCallbackContext&) { calls.push_back("last"); });
    pass.performed.Add(first);
    pass.performed.Add(second);
    pass.performed.Add(throwing);
    pass.performed.Add(last);

    Keys().Press("<Keyboard>/s");
    Step();
    EXPECT_EQ((std::vector<std::string>{"first", "last"}), calls)
        << "removed during the dispatch: not called; added: not yet; a failing one: logged, the rest run";
    // The failure is logged once, with the action's name and the exception's text, and does not
    // escape from Step.
    EXPECT_EQ(1, LogLines().CountContaining("A callback of \"Pass\" failed: boom", Engine::LogLevel::Error));
}

// An XInputController also matches the Gamepad layout, so two bindings of Pass reach the same
// button. The control is set through the new device itself, because the plain Gamepad path names
// the scripted pad that was there before.
TEST_F(Actions, AControlReachedByTwoBindingsReportsOnce) {
    Record(Action("Pass"));
    Engine::InputDevice& xinput = Keys().AddDevice("XInputController");
    Keys().Set(*xinput.FindControl("buttonSouth"), Engine::InputValue::Float(1));
    Step();
    ASSERT_EQ(1u, Reports().size()) << "<XInputController>/buttonSouth and <Gamepad>/buttonSouth";
    EXPECT_EQ("<XInputController>/buttonSouth", Reports()[0].control);
}

// Reports carry the path of the actual control, even where the binding names a usage or a
// wildcard. The list is compared whole, so it also checks silence: escape is pressed in the last
// frame and must add no entry. The pad's south button feeds two actions and gives one entry for
// each.
TEST_F(Actions, UsagesAndWildcards) {
    RecordAll();
    Keys().Press("<Keyboard>/enter");
    Step();
    Keys().Press("<Gamepad>/buttonSouth");
    Step();
    Keys().Press("<Keyboard>/escape");
    Keys().Set("<Touchscreen>/touch3/position", Vector2(40, 20));
    Step();
    std::vector<std::string> got;
    for (const Report& r : Take()) {
        got.push_back(r.action + " " + r.control);
    }
    EXPECT_EQ(
        (std::vector<std::string>{"Submit <Keyboard>/enter", "Pass <Gamepad>/buttonSouth",
                                  "Submit <Gamepad>/buttonSouth", "Point <Touchscreen>/touch3/position"}),
        got);
}

// Players and maps ------------------------------------------------------------------------------

TEST_F(Actions, UnknownMapWarnsAndKeepsTheCurrentOne) {
    EXPECT_FALSE(Player().SwitchMap("Nowhere"));
    EXPECT_EQ("Game", Player().CurrentMap());
    EXPECT_TRUE(LogLines().Contains("[Input] Player 0 has no action map \"Nowhere\""));
}

// Player 0 is there from the start, so three joins fill the four places and the next returns null.
// Joining with an empty device list is allowed. Valid indices are 0 to 3, and both -1 and 4 give
// null.
TEST_F(Actions, PlayersJoinInOrderUpToFourEachWithItsOwnActions) {
    Engine::InputDevice& pad1 = Keys().AddDevice("Gamepad");
    Engine::PlayerInput* second = Input().JoinPlayer({&pad1});
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(1, second->Index());
    EXPECT_NE(&Action("Pass", "Game", 0), &Action("Pass", "Game", 1));
    EXPECT_NE(nullptr, Input().JoinPlayer({}));
    EXPECT_NE(nullptr, Input().JoinPlayer({}));
    EXPECT_EQ(nullptr, Input().JoinPlayer({}));
    EXPECT_EQ(4, Input().PlayerCount());
    EXPECT_EQ(nullptr, Input().Player(-1));
    EXPECT_EQ(nullptr, Input().Player(4));

    std::vector<std::string> byFirst;
    std::vector<std::string> bySecond;
    // Subscribes to each action of the first player's Game map, so a press that leaked over from
    // the second player's pad would show up as extra names in the list.
    for (const auto& action : Player(0).Actions().FindMap("Game")->Actions()) {
        action->performed.Add(Engine::InputActionCallback::FromCallable(
            [&byFirst](const Engine::InputCallbackContext& c) { byFirst.push_back(c.Action().Name()); }));
    }
    Action("Pass", "Game", 1)
        .performed.Add(Engine::InputActionCallback::FromCallable(
            [&bySecond](const Engine::InputCallbackContext& c) { bySecond.push_back(c.Action().Name()); }));
    // Both pads press the same button in one frame. The first player must see Pass and Submit once
    // each; the second player's list holds only Pass because nothing else of that player was
    // subscribed.
    Keys().Set(*pad1.FindControl("buttonSouth"), Engine::InputValue::Float(1));
    Keys().Press("<Gamepad>/buttonSouth"); // the first pad stays with player 0
    Step();
    EXPECT_EQ((std::vector<std::string>{"Pass"}), bySecond);
    EXPECT_EQ((std::vector<std::string>{"Pass", "Submit"}), byFirst);
    EXPECT_EQ("Gamepad", Player(1).CurrentScheme());
    EXPECT_EQ((std::vector<Engine::InputDevice*>{&pad1}), Player(1).Devices());
}

// Polling looks at the state as it is now. Leaving the map makes Jump read false and 0 without a
// frame, and coming back makes it true again at once because the key never went up, with no new
// press needed.
TEST_F(Actions, PollingFollowsTheHeldStateAndReadsNothingWhileDisabled) {
    Engine::InputAction& jump = Action("Jump");
    EXPECT_FALSE(jump.IsPressed());
    Keys().Press("<Keyboard>/space");
    Step();
    EXPECT_TRUE(jump.IsPressed());
    Step(5);
    EXPECT_TRUE(jump.IsPressed());
    Player().SwitchMap("Menu");
    EXPECT_FALSE(jump.IsPressed());
    EXPECT_EQ(0.0f, jump.ReadValue<float>());
    Player().SwitchMap("Game");
    EXPECT_TRUE(jump.IsPressed());
    Keys().Release("<Keyboard>/space");
    Step();
    EXPECT_FALSE(jump.IsPressed());
}

} // namespace
} // namespace Halvex::Tests
