// The headless match runner: team names as the command line gives them, and a short capped run
// that builds the match as the game does and ends with its FINAL line. (A whole match is the
// benchmark's job, not a unit test's.)

#include "content/match/HeadlessMatch.h"

#include "engine/assets/ResourceStore.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "framework/database/DatabaseService.h"
#include "framework/database/TeamEntry.h"
#include "match/MatchManager.h"
#include "match/tactics/PlayableFormations.h"
#include "players/PlayerBodyTemplate.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Content::HeadlessMatch;

class HeadlessMatchRunner : public ::testing::Test {
protected:
    HeadlessMatchRunner() {
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        Database::DatabaseService::ForgetTeamsForTests();
        MatchEngine::Players::PlayerBodyTemplate::ForgetCurrentForTests();
        MatchEngine::Tactics::PlayableFormations::ForgetCurrentForTests();
    }
    ~HeadlessMatchRunner() override {
        if (auto* table = MatchEngine::Tactics::PlayableFormations::Current()) {
            table->Formations.ReleaseAll();
        }
        MatchEngine::Tactics::PlayableFormations::ForgetCurrentForTests();
        MatchEngine::Players::PlayerBodyTemplate::ForgetCurrentForTests();
    }
};

TEST_F(HeadlessMatchRunner, FindsTeamsByTheirNameIgnoringCaseAndNothingElse) {
    const std::vector<std::string> names = HeadlessMatch::TeamNames();
    ASSERT_GE(names.size(), 2u);
    ASSERT_NE(nullptr, HeadlessMatch::FindTeam("Brazil"));
    EXPECT_EQ("Brazil", HeadlessMatch::FindTeam("bRAZIL")->TeamName);
    EXPECT_EQ(nullptr, HeadlessMatch::FindTeam("Braz"));
    EXPECT_EQ(nullptr, HeadlessMatch::FindTeam(""));
    for (const std::string& name : names) {
        ASSERT_NE(nullptr, HeadlessMatch::FindTeam(name));
        EXPECT_EQ(name, HeadlessMatch::FindTeam(name)->TeamName);
    }
}

TEST_F(HeadlessMatchRunner, AnUnknownTeamPlaysNoMatch) {
    Content::HeadlessMatchOptions options;
    options.home = "Brazil";
    options.away = "Nowhere United";
    std::vector<std::string> lines;
    const auto result = HeadlessMatch::Play(options, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_TRUE(result.failed);
    EXPECT_NE(std::string::npos, result.note.find("Nowhere United"));
    EXPECT_TRUE(lines.empty());
}

TEST_F(HeadlessMatchRunner, ACappedRunBuildsTheMatchAndEndsWithItsFinalLine) {
    Content::HeadlessMatchOptions options;
    options.home = "Brazil";
    options.away = "Argentina";
    options.seed = 5;
    options.maxFrames = 240; // past the scene load and the two seconds of the kick-off counter
    std::vector<std::string> lines;
    const auto result = HeadlessMatch::Play(options, [&](const std::string& l) { lines.push_back(l); });
    ASSERT_FALSE(result.failed) << result.note;
    EXPECT_EQ(240u, result.frames);
    EXPECT_FALSE(result.finalWhistle);
    EXPECT_GT(result.minutes, 0.0f) << "the kick-off was taken and the clock runs";
    // The note and the final line, then the statistics of both sides.
    const auto final = std::find(lines.begin(), lines.end(), HeadlessMatch::FinalLine(result));
    ASSERT_NE(lines.end(), final);
    ASSERT_NE(lines.begin(), final);
    EXPECT_EQ(0u, (final - 1)->rfind("NOTE stopped after 240 frames", 0)) << *(final - 1);
    EXPECT_EQ(0u, final->rfind("FINAL Brazil ", 0));
    EXPECT_NE(std::string::npos, final->find(" Argentina"));
    EXPECT_EQ(result.statisticsLines, std::vector<std::string>(final + 1, lines.end()));
    EXPECT_FALSE(result.statisticsLines.empty());
}

/// The match goes as a scene change would take it: between the frame's work, not inside it.
Engine::Task<void> DestroyTheMatchNextFrame() {
    co_await Engine::NextFrame();
    if (MatchEngine::MatchManager* manager = MatchEngine::MatchManager::Current()) {
        Engine::Destroy(&manager->GetObject());
    }
}

TEST_F(HeadlessMatchRunner, ARunWhoseMatchGoesAfterAGoalFailsAndReportsThatGoal) {
    using Events::EventManager;
    using Goal = MatchEngine::Events::GoalScoredEvent;
    const struct {
        const char* name;
        bool rightAway; // inside the goal's announcement, which the celebration scene makes
    } cases[] = {{"the frame after", false}, {"inside the announcement", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This match scores in its first minutes; the cap only bounds a run that never fails.
        Content::HeadlessMatchOptions options;
        options.home = "Velmoor Rovers";
        options.away = "Brazil";
        options.seed = 42;
        options.maxFrames = 4000;
        int heard = 0;
        bool scenesOutlivedTheDestroy = false;
        const auto onGoal = EventManager::Handler<Goal>::FromCallable([&](const Goal* e) {
            if (e == nullptr || ++heard != 1) {
                return;
            }
            if (!c.rightAway) {
                Engine::Spawn(DestroyTheMatchNextFrame());
                return;
            }
            MatchEngine::MatchManager* manager = MatchEngine::MatchManager::Current();
            ASSERT_NE(nullptr, manager);
            Engine::Destroy(&manager->GetObject());
            // The celebration that announced the goal goes on once this returns: its scene
            // must still be there (the manager's own memory stays until the frame's end).
            scenesOutlivedTheDestroy = manager->matchSceneManager != nullptr;
        });
        EventManager::Subscribe<Goal>(onGoal);
        std::vector<std::string> lines;
        const auto result = HeadlessMatch::Play(options, [&](const std::string& l) { lines.push_back(l); });
        EventManager::UnSubscribe<Goal>(onGoal);

        ASSERT_EQ(1, heard);
        if (c.rightAway) {
            EXPECT_TRUE(scenesOutlivedTheDestroy);
        }
        EXPECT_TRUE(result.failed);
        EXPECT_EQ("the match manager went away", result.note);
        ASSERT_EQ(1u, result.goals.size());
        const auto& goal = result.goals.front();
        EXPECT_TRUE(goal.away);
        EXPECT_GT(goal.minute, 0);
        // The goal as the run announced it while it was played.
        const std::string line = "GOAL " + std::to_string(goal.minute) + "' Brazil: " + goal.scorer;
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), line)) << line;
    }
}

} // namespace
} // namespace Halvex::Tests
