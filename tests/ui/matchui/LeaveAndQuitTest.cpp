// Leaving from the pause menu and quitting from the statistics raise their records in the
// order the menus rely on, with and without a match loader.

#include "match/MatchEngineLoader.h"
#include "tests/ui/matchui/MatchScreensWorld.h"
#include "ui/InteractiveUIElement.h"
#include "ui/matchui/MatchPausePanel.h"
#include "ui/matchui/MatchStatistics.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Strings = std::vector<std::string>;

// Performs one way out of the match at a time and compares the journal with the records expected,
// in order. The match is paused first, since the leave button belongs to the pause menu, and the
// journal is cleared between leaving and quitting to keep their records apart.
class LeaveAndQuit : public MatchScreensWorld {
protected:
    // Calls the element's OnClick directly, with no pointer or focus involved. A missing object
    // ends only this helper, not the test that called it.
    void Click(const std::string& name) {
        Engine::Object* o = Child(*matchUI, name);
        ASSERT_NE(nullptr, o) << name;
        o->GetComponent<UI::InteractiveUIElement>()->OnClick();
        Step(3);
    }
};

TEST_F(LeaveAndQuit, WithoutALoaderLeaveStillReachesTheMenuAndQuitDoesNothing) {
    LoadMatchUI();
    MatchEngine::MatchPause::Pause();
    RunFor(0.5);
    Click("LeaveButton");
    EXPECT_EQ((Strings{"Loading", "CloseAll(none)", "MainMenu"}), journal);
    EXPECT_FALSE(MatchEngine::MatchPause::IsPaused()) << "closing the menu resumed";
    journal.clear();
    Find<MatchEngine::UI::MatchStatistics>().QuitMatch();
    Step(3);
    EXPECT_EQ(Strings{}, journal);
}

TEST_F(LeaveAndQuit, WithALoaderEachUnloadsThenRaisesItsRecordsInOrder) {
    // The loader is present but has no match loaded, so the unload ends in a log line that shows
    // it was asked for.
    Make("FrameworkRoot").AddComponent<MatchEngine::MatchEngineLoader>();
    LoadMatchUI();
    MatchEngine::MatchPause::Pause();
    RunFor(0.5);
    Click("LeaveButton");
    EXPECT_TRUE(LogLines().Contains("Match is not loaded to unload.")) << "the leave asked for the unload";
    EXPECT_EQ((Strings{"Loading", "CloseAll(none)", "MainMenu"}), journal);
    journal.clear();
    Find<MatchEngine::UI::MatchStatistics>().QuitMatch();
    Step(3);
    // The big loading screen is raised before the main menu and taken down after it.
    EXPECT_EQ((Strings{"Infoboard(none)", "MatchComplete(none)", "BigLoading", "MainMenu", "BigLoading(none)"}),
              journal);
}

} // namespace
} // namespace Halvex::Tests
