/*
 * Feeds key presses into the input world and checks which InputListener entries hear them, in what
 * order, and how many stay registered. Each test builds listeners, registers entries that write to
 * a local journal, steps a frame so the input is reported, then compares the journal. Entries for
 * one action name are shared across listeners, so the tests also read static counts and the log.
 * The fixture makes the UI map current, and a test that needs match actions has to switch the map
 * itself.
 */
#include "framework/input/InputListener.h"

#include "framework/input/GameInput.h"
#include "tests/framework/input/GameInputWorld.h"
#include "tests/support/LogLines.h"

#include <functional>
#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Input::InputListener;
using Journal = std::vector<std::string>;

/// An entry that notes its name and answers `consumes`, after running `then` when given.
InputListener::InputEntry Note(Journal& journal, std::string name, bool consumes,
                               std::function<void()> then = nullptr) {
    // The entry keeps a reference to the journal, so the journal has to be declared before the
    // listeners that hold the entry and thus outlive them.
    return InputListener::InputEntry::FromCallable(
        [&journal, name = std::move(name), consumes,
         then = std::move(then)](const Engine::InputCallbackContext&) {
            // The name goes in before `then` runs, so an entry that clears itself still shows up
            // in the journal.
            journal.push_back(name);
            if (then) {
                then();
            }
            return consumes;
        });
}

class Listeners : public GameInputWorld {
protected:
    Listeners() { Input::GameInput::SwitchToUI(); }

    /// A press and release of the down arrow: two "Navigate" reports.
    void NavigateOnce() {
        Keys().Press("<Keyboard>/downArrow");
        Step();
        Keys().Release("<Keyboard>/downArrow");
        Step();
    }
    /// One report of "Navigate".
    void NavigateDown() {
        Keys().Press("<Keyboard>/downArrow");
        Step();
    }
};

struct ConsumeCase {
    const char* name;
    bool newerConsumes;
    bool clearNewer;
    Journal expected;
};

class NewestFirst : public Listeners, public ::testing::WithParamInterface<ConsumeCase> {};

// Both listeners hold an entry for the same action and the newer one is asked first. Answering
// true ends the dispatch, so the journal is just "newer"; answering false lets the report reach
// "older".
TEST_P(NewestFirst, UntilOneConsumes) {
    Journal journal;
    InputListener older("UI", 0);
    InputListener newer("UI", 0);
    older.RegisterAction("Navigate", Note(journal, "older", true));
    newer.RegisterAction("Navigate", Note(journal, "newer", GetParam().newerConsumes));
    if (GetParam().clearNewer) {
        newer.Clear();
    }
    NavigateDown();
    EXPECT_EQ(GetParam().expected, journal);
}

INSTANTIATE_TEST_SUITE_P(Table, NewestFirst,
                         ::testing::Values(ConsumeCase{"NewerConsumes", true, false, {"newer"}},
                                           ConsumeCase{"NewerPassesOn", false, false, {"newer", "older"}},
                                           ConsumeCase{"NewerCleared", true, true, {"older"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both entries pass the report on, so a second dispatcher for the same action would show up as
// extra names. One press gives exactly "b", "a", and the listening line is logged once for the two
// registrations.
TEST_F(Listeners, TheFirstRegistrationOfANameListensOnce) {
    Journal journal;
    InputListener a("UI", 0);
    InputListener b("UI", 0);
    a.RegisterAction("Navigate", Note(journal, "a", false));
    b.RegisterAction("Navigate", Note(journal, "b", false));
    EXPECT_EQ(1, LogLines().Count("[Navigate] Listening..."));
    NavigateDown();
    EXPECT_EQ((Journal{"b", "a"}), journal) << "one dispatcher, so each entry runs once per report";
}

// One press runs newest, which clears oldest, then middle, which clears itself and adds late.
// Removed entries are no longer called and the added one is not called yet, so the journal stops
// at two names.
TEST_F(Listeners, AnEntryClearedDuringTheDispatchIsSafe) {
    Journal journal;
    InputListener oldest("UI", 0);
    InputListener middle("UI", 0);
    InputListener newest("UI", 0);
    // Declared outside the callback because the listener made there has to live on until the
    // second dispatch.
    std::unique_ptr<InputListener> late;
    oldest.RegisterAction("Navigate", Note(journal, "oldest", false));
    middle.RegisterAction("Navigate", Note(journal, "middle", false, [&] {
                              // Clears its own entry (a panel closing its focus) and a newer one
                              // registers meanwhile.
                              middle.Clear();
                              late = std::make_unique<InputListener>("UI", 0);
                              late->RegisterAction("Navigate", Note(journal, "late", false));
                          }));
    newest.RegisterAction("Navigate", Note(journal, "newest", false, [&] { oldest.Clear(); }));

    NavigateDown();
    EXPECT_EQ((Journal{"newest", "middle"}), journal)
        << "the cleared oldest is skipped, the late one waits for the next input";
    journal.clear();
    // Letting go of the key reports Navigate again, which gives the second dispatch. Only late and
    // newest are still registered, and late is the newer of the two, so it comes first.
    Keys().Release("<Keyboard>/downArrow");
    Step();
    EXPECT_EQ((Journal{"late", "newest"}), journal);
    EXPECT_EQ(2, InputListener::RegisteredCount("Navigate"));
}

TEST_F(Listeners, AMissingActionOrMapWarnsAndRegistersNothing) {
    Journal journal;
    InputListener ui("UI", 0);
    ui.RegisterAction("Fly", Note(journal, "fly", true));
    InputListener nowhere("Nowhere", 0);
    // Navigate exists in the UI map, yet the lookup goes by this listener's own map, so nothing is
    // found and the count stays 0.
    nowhere.RegisterAction("Navigate", Note(journal, "nowhere", true));
    EXPECT_EQ(1, LogLines().Count("[InputListener] Action Id is not found Fly"));
    EXPECT_EQ(1, LogLines().Count("[InputListener] Action Id is not found Navigate"));
    EXPECT_FALSE(InputListener::HasList("Fly"));
    EXPECT_EQ(0, InputListener::RegisteredCount("Navigate"));
    NavigateOnce();
    EXPECT_TRUE(journal.empty());
}

TEST_F(Listeners, ASecondRegistrationOfOneNameIsIgnored) {
    Journal journal;
    InputListener ui("UI", 0);
    ui.RegisterAction("Navigate", Note(journal, "first", false));
    // Both entries answer false, so a second one, had it been kept, would also appear in the
    // journal after one press.
    ui.RegisterAction("Navigate", Note(journal, "second", false));
    EXPECT_EQ(1, InputListener::RegisteredCount("Navigate"));
    NavigateDown();
    EXPECT_EQ((Journal{"first"}), journal);
    ui.Clear();
    EXPECT_EQ(0, InputListener::RegisteredCount("Navigate"));
}

struct IndexCase {
    int index;
    bool joined;
    bool error;
};

// Slots run from 0 to 3: -1, 4 and 7 log the error, 1 is in range but has nobody joined, and 0 is
// the joined player. Without a player input, registering adds no entry.
TEST_F(Listeners, PlayerIndexes) {
    const std::vector<IndexCase> cases = {
        {-1, false, true}, {4, false, true}, {7, false, true}, {1, false, false}, {0, true, false}};
    for (const IndexCase& c : cases) {
        LogLines().Clear();
        Journal journal;
        InputListener listener("UI", c.index);
        EXPECT_EQ(c.joined, listener.PlayerInput() != nullptr) << c.index;
        EXPECT_EQ(1, LogLines().Count("[InputListener] Player: " + std::to_string(c.index)));
        EXPECT_EQ(c.error ? 1 : 0,
                  LogLines().CountContaining("[InputListener] Maximum 4 players allowed to join the game.",
                                             Engine::LogLevel::Error))
            << c.index;
        listener.RegisterAction("Submit", Note(journal, "submit", true));
        EXPECT_EQ(c.joined ? 1 : 0, InputListener::RegisteredCount("Submit")) << c.index;
        listener.Clear();
    }
}

// Keys a and q each go down and up. Tackle reports both ways, with value 1 and then 0, while
// ChangePlayer reports its press only, so four key changes leave three notes.
TEST_F(Listeners, TackleReleaseReachesListenersAndChangePlayerReleaseNobody) {
    Input::GameInput::SwitchToMatchEngine();
    std::vector<std::string> seen;
    auto note = [&seen](const char* name) {
        return InputListener::InputEntry::FromCallable([&seen, name](const Engine::InputCallbackContext& c) {
            seen.push_back(std::string(name) + " " + std::to_string(static_cast<int>(c.ReadValue<float>())) +
                           (c.Control().IsPressed() ? " pressed" : ""));
            return true;
        });
    };
    InputListener match("MatchEngine", 0);
    match.RegisterAction("Tackle", note("Tackle"));
    match.RegisterAction("ChangePlayer", note("ChangePlayer"));
    for (const char* key : {"<Keyboard>/a", "<Keyboard>/q"}) {
        Keys().Press(key);
        Step();
        Keys().Release(key);
        Step();
    }
    EXPECT_EQ((std::vector<std::string>{"Tackle 1 pressed", "Tackle 0", "ChangePlayer 1 pressed"}), seen);
}

// The inner scope ends without a Clear, so the destructor alone must take the entry out of the
// shared list; otherwise the press would still call it.
TEST_F(Listeners, ADestroyedListenerLeavesNoEntryBehind) {
    Journal journal;
    {
        InputListener shortLived("UI", 0);
        shortLived.RegisterAction("Navigate", Note(journal, "gone", true));
    }
    EXPECT_EQ(0, InputListener::RegisteredCount("Navigate"));
    NavigateDown();
    EXPECT_TRUE(journal.empty());
}

} // namespace
} // namespace Halvex::Tests
