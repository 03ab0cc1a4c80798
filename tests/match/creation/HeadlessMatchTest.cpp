// The headless match runner: team names as the command line gives them, and a short capped run
// that builds the match as the game does and ends with its FINAL line. (A whole match is the
// benchmark's job, not a unit test's.)

#include "content/match/HeadlessMatch.h"

#include "engine/assets/ResourceStore.h"
#include "framework/database/DatabaseService.h"
#include "framework/database/TeamEntry.h"
#include "match/tactics/PlayableFormations.h"
#include "players/PlayerBodyTemplate.h"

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
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(0u, lines[lines.size() - 2].rfind("NOTE stopped after 240 frames", 0))
        << lines[lines.size() - 2];
    EXPECT_EQ(HeadlessMatch::FinalLine(result), lines.back());
    EXPECT_EQ(0u, lines.back().rfind("FINAL Brazil ", 0));
    EXPECT_NE(std::string::npos, lines.back().find(" Argentina"));
}

} // namespace
} // namespace Halvex::Tests
