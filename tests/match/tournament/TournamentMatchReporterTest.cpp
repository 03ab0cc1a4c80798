#include "tests/match/tournament/TournamentFixture.h"

#include "content/templates/MatchTemplateBuilder.h"
#include "content/ui/UITemplates.h"
#include "engine/assets/ObjectTemplates.h"
#include "framework/events/MatchEvents.h"
#include "match/MatchManager.h"
#include "shell/NewAudioManager.h"
#include "tests/support/LogLines.h"
#include "ui/tournament/TournamentMatchReporter.h"

#include <gtest/gtest.h>

namespace {

using Halvex::Tests::JoinLines;
using Halvex::UI::Tournament::TournamentMatchReporter;
using Halvex::UI::Tournament::TournamentStage;
using Manager = Halvex::MatchEngine::TournamentManager;
using FinalWhistle = Halvex::MatchEngine::Events::FinalWhistleEvent;

/// A loaded match: the manager with its score, and a reporter beside it.
class ReporterTest : public Halvex::Tests::TournamentFixture {
protected:
    ReporterTest() {
        Manager::Hooks.createMatch = [this](Shared::Responses::MatchCreateRequest r) { request = std::move(r); };
        match = &Make("Match").AddComponent<Halvex::MatchEngine::MatchManager>();
        Make("Reporter").AddComponent<TournamentMatchReporter>();
    }

    /// The final whistle of a match between clones of these two teams, ending `home`-`away`.
    void EndMatch(const Team& homeTeam, const Team& awayTeam, int home, int away) {
        match->homeTeamScore = home;
        match->awayTeamScore = away;
        Halvex::Events::EventManager::Trigger(
            FinalWhistle(homeTeam ? homeTeam->Clone() : nullptr, awayTeam ? awayTeam->Clone() : nullptr));
    }

    Halvex::MatchEngine::MatchManager* match = nullptr;
    Shared::Responses::MatchCreateRequest request;
};

TEST_F(ReporterTest, TheBracketMatchsFinalScoreAdvancesTheBracket) {
    Draw(31);
    manager->PlayNextMatch();
    ASSERT_NE(nullptr, request.homeTeam);
    EndMatch(request.homeTeam, request.awayTeam, 2, 1);
    EXPECT_EQ(TournamentStage::SemiFinal, Manager::ActiveTournament()->stage) << JoinLines(LogLines());
    EXPECT_EQ(1, LogLines().Count("[Tournament] Match ended: 2 - 1"));
    EXPECT_EQ(1, Int(Manager::SAVE_KEY_STAGE));
    // The whistle of a match that was not started again reports nothing.
    EndMatch(request.homeTeam, request.awayTeam, 0, 4);
    EXPECT_EQ(TournamentStage::SemiFinal, Manager::ActiveTournament()->stage);
}

TEST_F(ReporterTest, AQuickMatchLeavesTheBracketAlone) {
    Draw(31);
    const auto before = *Manager::ActiveTournament();
    const int saves = SaveCount();
    // Another pairing while the bracket is loaded, before and after a bracket match starts.
    EndMatch(Teams()[0], Teams()[1], 0, 3);
    manager->PlayNextMatch();
    auto [user, opponent] = Manager::GetPlayerNextMatch();
    EndMatch(opponent, user, 5, 0); // the same teams the other way round is not the bracket match
    const auto& after = *Manager::ActiveTournament();
    EXPECT_EQ(before.r1Results, after.r1Results);
    EXPECT_EQ(before.stage, after.stage);
    EXPECT_EQ(saves, SaveCount());
    EXPECT_EQ(0, LogLines().CountContaining("Match ended", Engine::LogLevel::Info));
}

TEST_F(ReporterTest, NoMatchManagerIsAWarning) {
    Draw(31);
    manager->PlayNextMatch();
    Engine::Destroy(&match->GetObject());
    EndMatch(request.homeTeam, request.awayTeam, 1, 0);
    EXPECT_EQ(1, LogLines().Count("[TournamentMatchReporter] MatchManager.Current is null!"));
    EXPECT_EQ(TournamentStage::Round1, Manager::ActiveTournament()->stage);
}

TEST_F(ReporterTest, ADisabledReporterHearsNothing) {
    Draw(31);
    manager->PlayNextMatch();
    World().FindFirst<TournamentMatchReporter>()->SetEnabled(false);
    EndMatch(request.homeTeam, request.awayTeam, 1, 0);
    EXPECT_EQ(TournamentStage::Round1, Manager::ActiveTournament()->stage);
}

TEST_F(ReporterTest, TheShippedTemplatesCarryTheReporterAndThePersistentManager) {
    Halvex::Content::RegisterMatchTemplate();
    Halvex::Content::RegisterUITemplates();
    Engine::Object* matchRoot = Engine::Instantiate(Halvex::Content::MATCH_TEMPLATE);
    ASSERT_NE(nullptr, matchRoot);
    EXPECT_NE(nullptr, matchRoot->GetComponentInChildren<TournamentMatchReporter>());

    // With the fixture's manager gone, the framework root's becomes the live one.
    Engine::Destroy(&manager->GetObject());
    ASSERT_EQ(nullptr, Manager::Current());
    Engine::Object* root = Engine::Instantiate(Halvex::Content::FRAMEWORK_ROOT_TEMPLATE);
    ASSERT_NE(nullptr, root);
    Manager* shipped = root->GetComponent<Manager>();
    ASSERT_NE(nullptr, shipped);
    EXPECT_EQ(shipped, Manager::Current());
    EXPECT_EQ(&World().PersistentScene(), root->GetScene());
    // The named sounds live on the same root, and the match's calls by name reach them.
    auto* sounds = root->GetComponent<Halvex::Shell::NewAudioManager>();
    ASSERT_NE(nullptr, sounds);
    EXPECT_EQ(sounds, Halvex::Shell::NewAudioManager::instance());
    EXPECT_NE(nullptr, root->FindChild("BG_MainBg"));
    EXPECT_TRUE(Halvex::MatchEngine::MatchManager::Hooks.playBG);
}

} // namespace
