// The match loader on the shipped framework root: the interface swap of a request, a start
// behind the big loading screen with the entrance's real-time waits, the unload back to the
// empty scene with nothing left behind, and its guards and failure path.

#include "content/match/HeadlessMatch.h"
#include "content/templates/MatchTemplateBuilder.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "framework/input/GameInput.h"
#include "framework/input/InputMobile.h"
#include "match/MatchEngineLoader.h"
#include "match/MatchManager.h"
#include "match/MatchStatus.h"
#include "match/tournament/TournamentManager.h"
#include "tests/match/loading/LoadingFixture.h"
#include "tests/support/LogLines.h"
#include "ui/matchthemes/entrance/StadiumEntraceCo.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace Halvex::Tests {
namespace {

using MatchEngine::MatchManager;
using MatchEngine::MatchStatus;

// Drives the loader through its stages: Create raises the pre-match record, Start takes that
// record to a loaded match, and Unload brings the general interface back. Each helper steps frames
// until its task is over, so a test that wants to look in the middle of a load calls the loader
// itself.
class MatchLoading : public LoadingFixture {
protected:
    /// CreateMatch of `request`, awaited; the pre-match record it raised.
    std::shared_ptr<MatchEngine::MatchEngineLoader::UpcomingMatchEvent>
    Create(Shared::Responses::MatchCreateRequest request = Request()) {
        // Taken first because the recorder keeps its records for the whole test; the check below
        // then holds for the first request and for a later one alike.
        const int before = recorder->Count("Upcoming");
        Engine::Task<void> create = MatchEngine::MatchEngineLoader::CreateMatch(std::move(request));
        EXPECT_TRUE(Await(create));
        EXPECT_EQ(before + 1, recorder->Count("Upcoming")) << JoinLines(LogLines());
        return recorder->upcoming;
    }
    /// A start of the pre-match record, awaited to its end.
    void Start(const std::shared_ptr<MatchEngine::MatchEngineLoader::UpcomingMatchEvent>& event) {
        Engine::Task<void> start = Loader().StartMatchEngine(event, false, true);
        ASSERT_TRUE(Await(start));
        // A task that failed is done as well, so Await alone would accept a faulted start;
        // IsCompleted tells the two apart. A failed assertion here leaves this helper only, not
        // the calling test.
        ASSERT_TRUE(start.IsCompleted()) << JoinLines(LogLines());
    }
    void Unload() {
        Engine::Task<void> unload = Loader().UnloadMatch();
        ASSERT_TRUE(Await(unload));
        ASSERT_TRUE(unload.IsCompleted()) << JoinLines(LogLines());
        // The stadium's replacement and the reclaim of what went.
        Step(5);
    }
    bool KickedOff() {
        const MatchManager* manager = MatchManager::Current();
        // MatchFlags is a set of bits, so one of the two is enough: a match that has already moved
        // on from waiting to playing still counts as kicked off.
        return manager != nullptr && (manager->MatchFlags & (static_cast<std::uint32_t>(MatchStatus::WaitingForKickOff) |
                                                             static_cast<std::uint32_t>(MatchStatus::Playing))) != 0;
    }
};

TEST_F(MatchLoading, ARequestSwapsTheInterfaceForTheMatchOneAndOpensThePreMatchScreenOnce) {
    // A Ref turns false once its object is destroyed, so the release can be checked without
    // touching a dead pointer.
    const Engine::Ref<Engine::Object> general(GeneralUI());
    // Teams 2 and 3, not the default 0 and 1, so a loader that ignored the request would show the
    // wrong names.
    const auto event = Create(Request(2, 3));
    ASSERT_NE(nullptr, event);
    EXPECT_EQ(Request(2, 3).homeTeam->TeamName, event->details.homeTeam->TeamName);
    EXPECT_EQ(Request(2, 3).awayTeam->TeamName, event->details.awayTeam->TeamName);
    EXPECT_EQ(nullptr, GeneralUI());
    EXPECT_FALSE(general) << "the general interface is released";
    Engine::Object* matchUI = MatchUI();
    ASSERT_NE(nullptr, matchUI);
    // A second request while the match interface is held changes nothing.
    Engine::Task<void> again = MatchEngine::MatchEngineLoader::CreateMatch(Request(4, 5));
    EXPECT_TRUE(Await(again));
    EXPECT_EQ(1, recorder->Count("Upcoming"));
    EXPECT_EQ(matchUI, MatchUI());
}

TEST_F(MatchLoading, AMatchGoesFromRequestThroughTheEntranceToKickOffAndBackThreeTimesLeavingNothingBehind) {
    // The on-screen controls are made by the first match and kept for every later one (they
    // survive scene loads by design), so the counts are taken with them there.
    ASSERT_NE(nullptr, Input::InputMobile::Init());
    Step(2);
    // The baseline is taken after the on-screen controls have had two frames to come up, so that
    // they are part of both readings.
    const LeakCounts before = Counts();
    const std::string inventory = Inventory();
    // The map is what gets compared at the end of a round; the inventory text is there to be read
    // when a count is off.
    const std::map<std::string, int> heldBefore = Engine::AssetCatalogue::HeldReferences();
    LeakCounts firstRound;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The rounds play teams 0 and 1, then 1 and 2, then 2 and 3, so each later round meets one
        // team seen before and one new one.
        const auto event = Create(Request(round, round + 1));
        ASSERT_NE(nullptr, event);
        // The log runs on over the three rounds, so the entrance lines are counted from here.
        const int entrances = LogLines().Count("Playing Entrance...");
        Engine::Task<void> start = Loader().StartMatchEngine(event, false, true);
        // No frame has been stepped yet: the call itself has to enter the loading state and raise
        // the big screen, which is what lets it turn away the second tap below.
        EXPECT_TRUE(Loader().IsLoading());
        EXPECT_EQ("Big", recorder->LastBig());
        // A second tap starts nothing: it is over at once, and one load runs.
        Engine::Task<void> tap = Loader().StartMatchEngine(event, false, true);
        EXPECT_TRUE(tap.IsCompleted());

        ASSERT_TRUE(RunUntil([&] { return LogLines().Count("Playing Entrance...") > entrances; }, 600));
        EXPECT_EQ("BigHidden", recorder->LastBig()) << "the walk-in is watched, not hidden behind the loading screen";
        const double entranceFrom = World().GetClock().RealTime();
        ASSERT_TRUE(RunUntil([&] { return LogLines().Count("Entrance Finished → Creating Match") > entrances; },
                             2000));
        const double entranceLasted = World().GetClock().RealTime() - entranceFrom;
        // The fixture's clock runs game time at 1.5, so 17 seconds waited in game time would be
        // over after about 11.3 real ones and fail here. The upper bound leaves 3 seconds for the
        // fade and the frames around it.
        EXPECT_GE(entranceLasted, 17.0) << "7 s of walk-in, the fade, 10 s of line-up, in real time";
        EXPECT_LT(entranceLasted, 20.0);
        ASSERT_TRUE(Await(start, 600));
        ASSERT_TRUE(start.IsCompleted()) << JoinLines(LogLines());
        EXPECT_TRUE(Loader().IsLoaded());
        EXPECT_FALSE(Loader().IsLoading());
        EXPECT_EQ("BigHidden", recorder->LastBig());
        // Records add up over the rounds: in the third, round is 2 and three loads have been
        // recorded, so 3 - 2 = 1. A load started by the second tap would make it 2.
        EXPECT_EQ(1, recorder->Count("Big") - round) << "one load per start";
        EXPECT_EQ(1, LogLines().Count("Playing Entrance...") - entrances);
        ASSERT_TRUE(RunUntil([&] { return KickedOff(); }, 300)) << "the kick-off counter runs on";
        ASSERT_NE(nullptr, MatchManager::Current()->Entrance.Get());
        EXPECT_FALSE(MatchManager::Current()->Entrance->GetObject().IsActive()) << "the entrance is off";

        Unload();
        EXPECT_EQ(nullptr, MatchManager::Current());
        EXPECT_EQ(nullptr, MatchUI());
        EXPECT_NE(nullptr, GeneralUI());
        EXPECT_FALSE(Loader().IsLoaded());
        EXPECT_EQ(Input::GameInput::UI_MAP, Input::GameInput::ActiveMap());
        // The persistent scene is not in this list, so one entry means that the match's scenes are
        // gone.
        ASSERT_EQ(1u, World().LoadedScenes().size());
        EXPECT_EQ("DefaultScene", World().LoadedScenes().front()->Name());
        const LeakCounts after = Counts();
        const std::string why = "before:\n" + inventory + "\nafter:\n" + Inventory();
        EXPECT_EQ(before.objects, after.objects) << why;
        EXPECT_EQ(before.components, after.components) << why;
        EXPECT_EQ(before.renderTargets, after.renderTargets) << why;
        EXPECT_EQ(before.clips, after.clips) << why;
        EXPECT_EQ(before.templateInstances, after.templateInstances) << why;
        // Materials and textures that the first match's content keeps for every later one (the
        // player bodies' shared extras) are made once: no growth after the first round.
        if (round == 0) {
            // The first round sets the mark for materials and textures, and the second and third
            // must end on the same numbers. The other counts are held to the reading from before
            // the first match.
            firstRound = after;
        } else {
            EXPECT_EQ(firstRound.materials, after.materials) << why;
            EXPECT_EQ(firstRound.textures, after.textures) << why;
        }
        // Every asset held by reference is given back, key by key.
        EXPECT_EQ(heldBefore, Engine::AssetCatalogue::HeldReferences()) << why;
    }
    EXPECT_EQ(0, recorder->Count("Error:"));
}

TEST_F(MatchLoading, AFailedLoadClosesTheLoadingScreenBringsTheMenuBackAndShowsTheError) {
    // Only the match template is wrong, so the request and its interface still work and the
    // failure comes up inside StartMatchEngine.
    Loader().loader.reference = Engine::TemplateRef("Templates/NoSuchMatch");
    const auto event = Create();
    Engine::Task<void> start = Loader().StartMatchEngine(event, false, true);
    ASSERT_TRUE(Await(start));
    EXPECT_TRUE(start.IsFaulted()) << "the caller still learns of the failure";
    EXPECT_FALSE(Loader().IsLoading());
    EXPECT_FALSE(Loader().IsLoaded());
    EXPECT_EQ("BigHidden", recorder->LastBig());
    ASSERT_FALSE(recorder->records.empty());
    // Searching backwards from position 0 can match at the start alone, so this asks whether the
    // record begins with the prefix. The error is the last record, so it is raised after the
    // loading screen has closed.
    EXPECT_EQ(0u, recorder->records.back().rfind("Error:", 0)) << recorder->records.back();
    EXPECT_NE(std::string::npos, recorder->records.back().find("Templates/NoSuchMatch"));
    EXPECT_NE(nullptr, GeneralUI()) << "the error panel's interface is back";
    EXPECT_EQ(nullptr, MatchUI());
    EXPECT_EQ(1, LogLines().CountContaining("[MatchEngineLoader] The match could not be loaded", Engine::LogLevel::Error));

    // The way is open again.
    Loader().loader.reference = Engine::TemplateRef(Content::MATCH_TEMPLATE);
    // Spares the test the entrance's 17 seconds and more; the point here is that a failed load
    // leaves the loader able to load.
    Loader().playEntrance = false;
    Start(Create());
    EXPECT_TRUE(Loader().IsLoaded());
    EXPECT_NE(nullptr, MatchManager::Current());
}

TEST_F(MatchLoading, UnloadingWithoutAMatchOnlyWarns) {
    Engine::Object* general = GeneralUI();
    Engine::Task<void> unload = Loader().UnloadMatch();
    // Completed without a frame stepped: there is nothing to wait for. The three frames below give
    // an unwanted interface swap time to show itself.
    EXPECT_TRUE(unload.IsCompleted());
    EXPECT_EQ(1, LogLines().CountContaining("Match is not loaded to unload.", Engine::LogLevel::Warning));
    Step(3);
    EXPECT_EQ(general, GeneralUI());
    EXPECT_FALSE(Loader().IsLoaded());
}

TEST_F(MatchLoading, AStartWhileAMatchIsLoadedUnloadsItFirstAndRunsOnAFreshMatchInterface) {
    Loader().playEntrance = false;
    Start(Create(Request(0, 1)));
    // Both are held as Refs so that they can be asked after the second start whether the old match
    // and its interface were destroyed.
    const Engine::Ref<MatchManager> first(MatchManager::Current());
    const Engine::Ref<Engine::Object> firstUI(MatchUI());
    ASSERT_TRUE(first);
    ASSERT_TRUE(firstUI);

    // The record is made by hand because CreateMatch does nothing while a match interface is held,
    // as the first test shows.
    auto next = std::make_shared<MatchEngine::MatchEngineLoader::UpcomingMatchEvent>(Request(2, 3));
    Start(next);
    EXPECT_FALSE(first) << "the old match is gone";
    EXPECT_FALSE(firstUI) << "and its match interface with it";
    ASSERT_NE(nullptr, MatchManager::Current());
    EXPECT_EQ(Request(2, 3).homeTeam->TeamName, MatchManager::CurrentMatchDetails.homeTeam->TeamName);
    EXPECT_NE(nullptr, MatchUI());
    EXPECT_EQ(nullptr, GeneralUI()) << "the two interfaces never exist together";
    EXPECT_TRUE(Loader().IsLoaded());
}

TEST_F(MatchLoading, AnUnloadWhileAStartRunsWaitsItsTurn) {
    Loader().playEntrance = false;
    const auto event = Create();
    Engine::Task<void> start = Loader().StartMatchEngine(event, false, true);
    // The start is still under way, since no frame has been stepped. The unload ends at once and
    // is not queued for later: the start runs to its end and the match stays loaded.
    Engine::Task<void> early = Loader().UnloadMatch();
    EXPECT_TRUE(early.IsCompleted());
    ASSERT_TRUE(Await(start));
    EXPECT_TRUE(start.IsCompleted()) << JoinLines(LogLines());
    EXPECT_TRUE(Loader().IsLoaded());
    EXPECT_NE(nullptr, MatchManager::Current());
}

TEST_F(MatchLoading, TheTournamentStartsItsMatchThroughTheLoaderAndALeftMatchIsNoLongerPending) {
    using MatchEngine::TournamentManager;
    ASSERT_TRUE(TournamentManager::StartNewTournament(Request().homeTeam));
    ASSERT_NE(nullptr, TournamentManager::Current());
    TournamentManager::Current()->PlayNextMatch();
    // The request is raised by the tournament, not by the test, so the record to start from is the
    // one the recorder kept.
    ASSERT_TRUE(RunUntil([&] { return recorder->Count("Upcoming") == 1; }, 300));
    EXPECT_TRUE(TournamentManager::HasPendingBracketMatch());
    EXPECT_NE(nullptr, MatchUI());

    Loader().playEntrance = false;
    Start(recorder->upcoming);
    Unload();
    // The match was unloaded without being played out, and that alone has to clear the pending
    // mark.
    EXPECT_FALSE(TournamentManager::HasPendingBracketMatch());
}

} // namespace
} // namespace Halvex::Tests
