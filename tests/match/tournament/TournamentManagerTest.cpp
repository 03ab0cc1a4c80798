/*
 * Follows a knockout bracket of eight slots from the draw to the final, together with the
 * preference keys that let it survive a restart. Draw seeds the random source and starts a
 * bracket, ReportMatchResult moves it on and saves it, and RestartAndPress drops the copy in
 * memory so that the button has to rebuild it from the keys. Slots 2m and 2m + 1 meet in round
 * one, so a slot divided by two gives its match. The manager keeps its state in statics, which the
 * fixture resets around each test. The remaining tests spoil the save, request the next match and
 * add a second manager.
 */
#include "tests/match/tournament/TournamentFixture.h"

#include "engine/core/Random.h"
#include "tests/support/LogLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using Halvex::Tests::JoinLines;
using Halvex::Tests::TournamentFixture;
using Halvex::UI::Tournament::TournamentStage;
using Manager = Halvex::MatchEngine::TournamentManager;

class TournamentTest : public TournamentFixture {};

// The draw --------------------------------------------------------------------------------------

TEST_F(TournamentTest, TheDrawFillsEverySlotAndKeepsTheFillerOutOfTheUsersPair) {
    // A bracket takes the user's team and six opponents from the database; the eighth slot goes to
    // the filler.
    ASSERT_GE(Teams().size(), 7u);
    std::set<int> playerSlots;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // The user's team changes with the seed, so the draw is not tested for the first database
        // entry alone.
        const size_t pick = seed % Teams().size();
        Draw(seed, pick);
        const auto& data = *Manager::ActiveTournament();
        const int p = data.playerSlotIndex;
        const int f = data.fakeTeamSlotIndex;
        playerSlots.insert(p);
        // An assertion and not an expectation, because both values are used as indexes right
        // below.
        ASSERT_TRUE(p >= 0 && p < 8 && f >= 0 && f < 8);
        // Equal halves would mean that the two meet in round one. With the user in slot 5, for
        // example, the filler must stay out of slot 4.
        EXPECT_NE(p / 2, f / 2) << "seed " << seed;
        EXPECT_EQ(Teams()[pick], data.slots[static_cast<size_t>(p)]);
        EXPECT_TRUE(data.IsFakeTeam(data.slots[static_cast<size_t>(f)]));
        EXPECT_EQ("Unknown FC", data.slots[static_cast<size_t>(f)]->TeamName);
        EXPECT_TRUE(data.slots[static_cast<size_t>(f)]->Players.empty());
        // Counts addresses, so a team drawn into two slots would make the set smaller than eight.
        std::set<const Halvex::Database::TeamEntry*> distinct;
        for (const auto& team : data.slots) {
            ASSERT_NE(nullptr, team);
            distinct.insert(team.get());
        }
        EXPECT_EQ(8u, distinct.size());
        EXPECT_EQ(TournamentStage::Round1, data.stage);
        // In round one the encoded next match is simply the match index, 0 to 3; a user in slot 5
        // plays match 2.
        EXPECT_EQ(p / 2, data.playerNextMatchEncoded);
        EXPECT_EQ(p / 2, Int(Manager::SAVE_KEY_ENCODED));
        EXPECT_EQ(1, Int(Manager::SAVE_KEY_ACTIVE));
    }
    // Forty seeds are enough for each slot to turn up at least once.
    EXPECT_EQ(8u, playerSlots.size()) << "the user's slot is drawn over all eight";
}

TEST_F(TournamentTest, TheOpponentsFillTheOtherSlotsInShuffleOrder) {
    // Repeats the draw's own steps: leave out the user's team, shuffle the rest, keep the first
    // six. The two agree only while the shuffle is the draw's first use of the random source; a
    // random call placed before it would change the order.
    std::vector<Team> expected(Teams().begin() + 1, Teams().end());
    Engine::Random::Seed(99);
    Engine::Random::Shuffle(expected);
    expected.resize(6);
    // Draw seeds with 99 again, so the shuffle inside starts from the same state as the one above.
    Draw(99, 0);
    const auto& data = *Manager::ActiveTournament();
    std::vector<Team> filled;
    // Walks the slots upwards and skips the user and the filler, which shows that the opponents go
    // into the free slots from low to high.
    for (int slot = 0; slot < 8; ++slot) {
        if (slot != data.playerSlotIndex && slot != data.fakeTeamSlotIndex) {
            filled.push_back(data.slots[static_cast<size_t>(slot)]);
        }
    }
    EXPECT_EQ(expected, filled);
}

TEST_F(TournamentTest, TheDrawShowsTheBracketAndSavesOnce) {
    // Compared as a difference, so saves made before the draw do not count.
    const int before = SaveCount();
    Draw(3);
    EXPECT_EQ(before + 1, SaveCount());
    EXPECT_THAT(screens, ::testing::ElementsAre("panel"));
    EXPECT_EQ(Manager::ActiveTournament(), shownData);
    const std::string slots = Str(Manager::SAVE_KEY_SLOTS);
    // Seven commas separate eight entries. The filler is stored as a marker and not by its team
    // name.
    EXPECT_EQ(7, std::count(slots.begin(), slots.end(), ',')) << slots;
    EXPECT_NE(std::string::npos, slots.find("FAKE"));
    // A result of -1 stands for a match not yet decided; a decided match holds 0 or 1 for the side
    // that won.
    EXPECT_EQ("-1,-1,-1,-1", Str(Manager::SAVE_KEY_R1));
    EXPECT_EQ("-1,-1", Str(Manager::SAVE_KEY_SEMI));
    EXPECT_EQ(-1, Int(Manager::SAVE_KEY_FINAL));
    EXPECT_EQ(0, Int(Manager::SAVE_KEY_STAGE));
    EXPECT_EQ(0, Int(Manager::SAVE_KEY_ELIMINATED));
}

// Results ---------------------------------------------------------------------------------------

struct Score {
    // The user's goals come first in a report, whichever slot of the pair he holds.
    int home;
    int away;
};

// One path through the tournament: the scores are reported in order, and the other fields describe
// the bracket after the last one.
struct ResultCase {
    const char* label;
    std::vector<Score> scores;
    TournamentStage stage;
    // The value -8 stands for the opponent's side. Other values are compared as they are: -1 while
    // the final is open, -2 when the user went out before it.
    int final;       // -9: the user's own side of the final
    // The saved flag is 1 only when the user goes out before the final; losing the final leaves it
    // at 0.
    int eliminated;
    bool userIsChampion;
};

class TournamentResults : public TournamentFixture, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(TournamentResults, EachReportAdvancesTheBracketAndDecidesTheOtherMatches) {
    const ResultCase& c = GetParam();
    // Several seeds put each path through different draws, since the expected codes depend on the
    // user's slot.
    for (std::uint64_t seed : {5u, 6u, 11u, 12u, 21u}) {
        SCOPED_TRACE(seed);
        Draw(seed);
        // The pointer stays valid through the reports, which change this same bracket, so it is
        // fetched only once.
        const auto data = Manager::ActiveTournament();
        const int p = data->playerSlotIndex;
        const Team user = Manager::PlayerTeam();
        for (const Score& s : c.scores) {
            // Taken anew for each report, so that every one must save exactly once, including one
            // that comes after the end.
            const int saves = SaveCount();
            Manager::ReportMatchResult(s.home, s.away);
            EXPECT_EQ(saves + 1, SaveCount()) << "saved after every report";
        }
        EXPECT_EQ(c.stage, data->stage);
        EXPECT_EQ(static_cast<int>(c.stage), Int(Manager::SAVE_KEY_STAGE));
        EXPECT_EQ(c.eliminated, Int(Manager::SAVE_KEY_ELIMINATED));
        // Round one is always fully decided after the first report, and the filler always loses.
        for (int m = 0; m < 4; ++m) {
            EXPECT_GE(data->r1Results[static_cast<size_t>(m)], 0) << "match " << m;
            EXPECT_FALSE(data->IsFakeTeam(data->GetR1Winner(m)));
        }
        const bool wonR1 = data->GetR1Winner(p / 2) == user;
        // A level score counts as a defeat: 1-1 makes the right side false, and the user must not
        // be the winner of his match.
        EXPECT_EQ(c.scores[0].home > c.scores[0].away, wonR1);
        if (c.stage == TournamentStage::SemiFinal) {
            // Semi-finals are encoded as 10 plus their index. Matches 0 and 1 feed the first one:
            // slot 3 is in match 1 and leads to 10, slot 5 is in match 2 and leads to 11.
            EXPECT_EQ(p / 2 < 2 ? 10 : 11, data->playerNextMatchEncoded);
            // Winning round one decides the other round-one matches but leaves both semi-finals
            // open until the user has played his.
            EXPECT_THAT(data->semiResults, ::testing::ElementsAre(-1, -1));
            auto [me, opponent] = Manager::GetPlayerNextMatch();
            EXPECT_EQ(user, me);
            ASSERT_NE(nullptr, opponent);
            EXPECT_NE(user, opponent);
        }
        if (c.stage == TournamentStage::Final) {
            // The final has the single code 20.
            EXPECT_EQ(20, data->playerNextMatchEncoded);
            EXPECT_EQ(20, Int(Manager::SAVE_KEY_ENCODED));
            EXPECT_TRUE(data->GetFinalTeamA() == user || data->GetFinalTeamB() == user);
            EXPECT_NE(nullptr, data->GetFinalTeamA());
            EXPECT_NE(nullptr, data->GetFinalTeamB());
        }
        if (c.stage == TournamentStage::Complete) {
            // A user who goes out in round one still leaves both semi-finals decided, because the
            // rest of the bracket is played out at once.
            EXPECT_GE(data->semiResults[0], 0);
            EXPECT_GE(data->semiResults[1], 0);
            // A finished bracket has no next match, and the pair comes back with both teams null.
            auto [me, opponent] = Manager::GetPlayerNextMatch();
            EXPECT_EQ(nullptr, me);
            EXPECT_EQ(nullptr, opponent);
        }
        if (c.final == -9) {
            // The final stores a side and not a team: 0 for team A and 1 for team B. Which side
            // the user is on depends on his slot, so the expected number has to be worked out
            // here.
            EXPECT_EQ(data->GetFinalTeamA() == user ? 0 : 1, data->finalResult);
        } else if (c.final == -8) {
            EXPECT_EQ(data->GetFinalTeamA() == user ? 1 : 0, data->finalResult) << "the opponent's side";
        } else {
            EXPECT_EQ(c.final, data->finalResult);
        }
        EXPECT_EQ(data->finalResult, Int(Manager::SAVE_KEY_FINAL));
        EXPECT_EQ(c.userIsChampion, data->GetTournamentWinner() == user);
    }
}

// The two draw cases show that a level score ends the tournament in both rounds. ReportAfterTheEnd
// adds a 5-0 win after a defeat and expects the same outcome as the defeat alone. GoogleTest
// builds test names from the labels, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Rounds, TournamentResults,
    ::testing::Values(ResultCase{"WinRoundOne", {{2, 0}}, TournamentStage::SemiFinal, -1, 0, false},
                      ResultCase{"DrawRoundOne", {{1, 1}}, TournamentStage::Complete, -2, 1, false},
                      ResultCase{"LoseRoundOne", {{0, 3}}, TournamentStage::Complete, -2, 1, false},
                      ResultCase{"WinSemi", {{1, 0}, {3, 2}}, TournamentStage::Final, -1, 0, false},
                      ResultCase{"DrawSemi", {{1, 0}, {2, 2}}, TournamentStage::Complete, -2, 1, false},
                      ResultCase{"WinFinal", {{1, 0}, {1, 0}, {4, 1}}, TournamentStage::Complete, -9, 0, true},
                      ResultCase{"LoseFinal", {{1, 0}, {1, 0}, {0, 1}}, TournamentStage::Complete, -8, 0, false},
                      ResultCase{"ReportAfterTheEnd", {{0, 1}, {5, 0}}, TournamentStage::Complete, -2, 1, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(TournamentTest, AReportAfterTheEndChangesNoResultButWritesTheKeysAgain) {
    Draw(8);
    // A goalless draw is enough to finish the bracket.
    Manager::ReportMatchResult(0, 0);
    const auto data = Manager::ActiveTournament();
    // Copies of the results, because data points at the live bracket and would change along with
    // it.
    const auto r1 = data->r1Results;
    const auto semi = data->semiResults;
    // Removing the key makes the rewrite visible: it can only be back at 1 if the late report
    // saved again.
    Engine::Prefs::DeleteKey(Manager::SAVE_KEY_ACTIVE);
    Manager::ReportMatchResult(3, 0);
    EXPECT_EQ(r1, data->r1Results);
    EXPECT_EQ(semi, data->semiResults);
    EXPECT_EQ(1, Int(Manager::SAVE_KEY_ACTIVE));
}

TEST_F(TournamentTest, NoBracketInMemoryMeansNoReportAndNoSave) {
    const int saves = SaveCount();
    // The fixture has just cleared the bracket, so the report has nothing to apply to and must not
    // write a half-empty save.
    Manager::ReportMatchResult(2, 0);
    EXPECT_EQ(saves, SaveCount());
    EXPECT_FALSE(Engine::Prefs::HasKey(Manager::SAVE_KEY_ACTIVE));
}

// The button and the save -------------------------------------------------------------------

TEST_F(TournamentTest, AFreshInstallOpensTheTeamSelection) {
    manager->OnTournamentButtonClicked();
    EXPECT_THAT(screens, ::testing::ElementsAre("setup"));
    EXPECT_EQ(nullptr, Manager::ActiveTournament());
    // Having no save is a normal state, unlike a damaged one, and must not be logged as a warning.
    EXPECT_EQ(0, LogLines().CountContaining("[Tournament]", Engine::LogLevel::Warning));
}

TEST_F(TournamentTest, TheSaveRoundTripsAfterEveryRound) {
    Draw(17);
    // Each pass resumes the save, compares it with the state before the restart and then wins a
    // match, so the resumed stages are round one, semi-final and final.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Holding the old bracket keeps its memory in use, so the check that the two pointers
        // differ cannot fail because an address was used again.
        const auto before = Manager::ActiveTournament();
        const auto slotsText = Str(Manager::SAVE_KEY_SLOTS);
        RestartAndPress();
        ASSERT_THAT(screens, ::testing::ElementsAre("panel")) << JoinLines(LogLines());
        const auto after = Manager::ActiveTournament();
        ASSERT_NE(nullptr, after);
        ASSERT_NE(before, after);
        EXPECT_EQ(after, shownData);
        for (size_t i = 0; i < 8; ++i) {
            if (static_cast<int>(i) == before->fakeTeamSlotIndex) {
                // The filler is not in the database, so its marker is turned into a newly made
                // team, while the other slots are found again by name and give the same records as
                // before.
                EXPECT_NE(before->slots[i], after->slots[i]) << "the filler is made anew";
                EXPECT_TRUE(after->IsFakeTeam(after->slots[i]));
                EXPECT_EQ(Manager::FakeTeam(), after->slots[i]);
                EXPECT_EQ("Unknown FC", after->slots[i]->TeamName);
            } else {
                EXPECT_EQ(before->slots[i], after->slots[i]) << "the database's own record, slot " << i;
            }
        }
        EXPECT_EQ(before->playerSlotIndex, after->playerSlotIndex);
        EXPECT_EQ(before->fakeTeamSlotIndex, after->fakeTeamSlotIndex);
        EXPECT_EQ(before->r1Results, after->r1Results);
        EXPECT_EQ(before->semiResults, after->semiResults);
        EXPECT_EQ(before->finalResult, after->finalResult);
        EXPECT_EQ(before->stage, after->stage);
        EXPECT_EQ(before->playerNextMatchEncoded, after->playerNextMatchEncoded);
        EXPECT_EQ(after->slots[static_cast<size_t>(after->playerSlotIndex)], Manager::PlayerTeam());
        EXPECT_EQ(slotsText, Str(Manager::SAVE_KEY_SLOTS)) << "loading does not rewrite the save";
        EXPECT_EQ(0, LogLines().CountContaining("[Tournament]", Engine::LogLevel::Warning));
        // Reporting on the resumed bracket also shows that it can be played on, not just
        // displayed.
        Manager::ReportMatchResult(1, 0);
    }
    // Won the final: the next press discards the finished bracket.
    RestartAndPress();
    // The save of a won tournament is complete, so the press removes its keys and offers the team
    // selection instead of showing the old bracket.
    EXPECT_THAT(screens, ::testing::ElementsAre("setup"));
    EXPECT_FALSE(Engine::Prefs::HasKey(Manager::SAVE_KEY_ACTIVE));
    EXPECT_FALSE(Engine::Prefs::HasKey(Manager::SAVE_KEY_SLOTS));
}

TEST_F(TournamentTest, AFinishedBracketStaysInMemoryUntilTheNextPressClearsIt) {
    Draw(4);
    Manager::ReportMatchResult(1, 0);
    Manager::ReportMatchResult(1, 0);
    Manager::ReportMatchResult(0, 2); // final lost: not "eliminated", but complete
    EXPECT_EQ(0, Int(Manager::SAVE_KEY_ELIMINATED));
    // Stage 3 is Complete. The end has to be recognised from the stage, since the eliminated flag
    // is still 0 after a lost final.
    EXPECT_EQ(3, Int(Manager::SAVE_KEY_STAGE));
    EXPECT_NE(nullptr, Manager::ActiveTournament());
    // The draw has already recorded a panel, which would otherwise appear before the setup screen.
    screens.clear();
    // No restart this time: the press finds the finished bracket still in memory, and has to clear
    // the memory as well as the keys.
    manager->OnTournamentButtonClicked();
    EXPECT_THAT(screens, ::testing::ElementsAre("setup"));
    EXPECT_EQ(nullptr, Manager::ActiveTournament());
    EXPECT_EQ(nullptr, Manager::PlayerTeam());
    EXPECT_FALSE(Engine::Prefs::HasKey(Manager::SAVE_KEY_STAGE));
}

// One way of damaging a save. The change starts from a valid one, so the case breaks only what its
// label names.
struct BadSave {
    const char* label;
    /// Spoils the valid save of a bracket whose user sits in slot `p`.
    std::function<void(int p, const Manager::Data& d)> spoil;
};

class TournamentBadSaves : public TournamentFixture, public ::testing::WithParamInterface<BadSave> {};

TEST_P(TournamentBadSaves, AreReportedAndAFreshTournamentIsOffered) {
    for (std::uint64_t seed : {2u, 9u, 30u}) {
        SCOPED_TRACE(seed);
        // The log is emptied for each seed, so the count of one below belongs to this round alone.
        LogLines().Clear();
        Draw(seed);
        const auto data = Manager::ActiveTournament();
        // Only the stored keys are changed. The bracket in memory stays intact until
        // RestartAndPress drops it and forces a load from them.
        GetParam().spoil(data->playerSlotIndex, *data);
        RestartAndPress();
        EXPECT_THAT(screens, ::testing::ElementsAre("setup"));
        EXPECT_EQ(nullptr, Manager::ActiveTournament());
        EXPECT_EQ(1, LogLines().CountContaining("[Tournament] The saved tournament cannot be resumed",
                                                Engine::LogLevel::Warning))
            << JoinLines(LogLines());
        EXPECT_FALSE(Engine::Prefs::HasKey(Manager::SAVE_KEY_ACTIVE)) << "the bad save is cleared";
        // The next press finds nothing and says nothing more.
        RestartAndPress();
        EXPECT_THAT(screens, ::testing::ElementsAre("setup"));
        EXPECT_EQ(1, LogLines().CountContaining("cannot be resumed", Engine::LogLevel::Warning));
    }
}

// Rebuilds the slots text in the saved format, with one entry replaced. The replacement is tested
// first, so it wins even when that slot holds the filler, whose marker is then gone from the text.
std::string SlotsWith(const Manager::Data& d, size_t slot, const std::string& text) {
    std::string joined;
    for (size_t i = 0; i < 8; ++i) {
        joined += i > 0 ? "," : "";
        joined += i == slot ? text : d.IsFakeTeam(d.slots[i]) ? std::string("FAKE") : d.slots[i]->TeamName;
    }
    return joined;
}

void SetInt(const char* key, int v) { Engine::Prefs::SetInt(key, v); }
void SetStr(const char* key, const std::string& v) { Engine::Prefs::SetString(key, v); }

// The cases cover broken text, numbers out of range, and values that are valid alone but
// contradict each other. p ^ 1 is the other slot of the user's pair: 4 gives 5 and 5 gives 4. The
// extra filler marker goes two slots on from the user, or four if the filler is already there;
// both lie outside his pair, so for p = 6 it is slot 0 or slot 2. (p / 2 + 1) % 4 names the
// neighbouring match: slot 7 is in match 3 and gets 0.
INSTANTIATE_TEST_SUITE_P(
    Saves, TournamentBadSaves,
    ::testing::Values(
        BadSave{"TruncatedSlots", [](int, const Manager::Data&) { SetStr(Manager::SAVE_KEY_SLOTS, "A,B,C"); }},
        BadSave{"NoSlots", [](int, const Manager::Data&) { Engine::Prefs::DeleteKey(Manager::SAVE_KEY_SLOTS); }},
        BadSave{"PlayerSlotTooHigh", [](int, const Manager::Data&) { SetInt(Manager::SAVE_KEY_PLAYER_SLOT, 8); }},
        BadSave{"PlayerSlotNegative", [](int, const Manager::Data&) { SetInt(Manager::SAVE_KEY_PLAYER_SLOT, -3); }},
        BadSave{"FakeSlotOutOfRange", [](int, const Manager::Data&) { SetInt(Manager::SAVE_KEY_FAKE_SLOT, 12); }},
        BadSave{"FakeSlotInTheUsersPair",
                [](int p, const Manager::Data&) { SetInt(Manager::SAVE_KEY_FAKE_SLOT, p ^ 1); }},
        BadSave{"FilerMarkerElsewhere",
                [](int p, const Manager::Data& d) { SetStr(Manager::SAVE_KEY_SLOTS, SlotsWith(d, static_cast<size_t>((p + 2) % 8) == static_cast<size_t>(d.fakeTeamSlotIndex) ? static_cast<size_t>((p + 4) % 8) : static_cast<size_t>((p + 2) % 8), "FAKE")); }},
        BadSave{"R1NotANumber", [](int, const Manager::Data&) { SetStr(Manager::SAVE_KEY_R1, "-1,x,-1,-1"); }},
        BadSave{"R1Truncated", [](int, const Manager::Data&) { SetStr(Manager::SAVE_KEY_R1, "-1,-1,-1"); }},
        BadSave{"R1OutOfRange", [](int, const Manager::Data&) { SetStr(Manager::SAVE_KEY_R1, "-1,2,-1,-1"); }},
        BadSave{"R1TrailingText", [](int, const Manager::Data&) { SetStr(Manager::SAVE_KEY_R1, "-1,-1,-1,-1 "); }},
        BadSave{"SemiTruncated", [](int, const Manager::Data&) { SetStr(Manager::SAVE_KEY_SEMI, "-1"); }},
        BadSave{"FinalOutOfRange", [](int, const Manager::Data&) { SetInt(Manager::SAVE_KEY_FINAL, 7); }},
        BadSave{"StageOutOfRange", [](int, const Manager::Data&) { SetInt(Manager::SAVE_KEY_STAGE, 9); }},
        BadSave{"EncodedOutsideTheUsersMatch",
                [](int p, const Manager::Data&) { SetInt(Manager::SAVE_KEY_ENCODED, (p / 2 + 1) % 4); }},
        BadSave{"EncodedHuge", [](int, const Manager::Data&) { SetInt(Manager::SAVE_KEY_ENCODED, 100000); }},
        BadSave{"SemiFinalWithoutTheUsersWin",
                [](int p, const Manager::Data&) {
                    // The stage and the code agree with each other here. What contradicts them is
                    // the round-one result, which is still -1 because no match was reported.
                    SetInt(Manager::SAVE_KEY_STAGE, 1);
                    SetInt(Manager::SAVE_KEY_ENCODED, p / 2 < 2 ? 10 : 11);
                }},
        BadSave{"UserTeamNoLongerInTheDatabase",
                [](int p, const Manager::Data& d) {
                    // Without his own team the user cannot continue, so an unknown name in this
                    // slot spoils the whole save.
                    SetStr(Manager::SAVE_KEY_SLOTS, SlotsWith(d, static_cast<size_t>(p), "Nowhere Rovers"));
                }},
        BadSave{"NextOpponentNoLongerInTheDatabase",
                [](int p, const Manager::Data& d) {
                    // His opponent in round one is needed for the next match, so this unknown name
                    // counts as well.
                    SetStr(Manager::SAVE_KEY_SLOTS, SlotsWith(d, static_cast<size_t>(p ^ 1), "Nowhere Rovers"));
                }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(TournamentTest, AnUnknownTeamAwayFromTheUsersPathStillResumesTheBracket) {
    Draw(13);
    const auto data = Manager::ActiveTournament();
    const int p = data->playerSlotIndex;
    size_t other = 0;
    // Finds the first slot that is neither in the user's pair nor the filler's. With the user in
    // slot 0 and the filler in slot 2, it passes 0, 1 and 2 and stops at 3. At most three slots
    // are ruled out, so the search ends within the eight.
    while (static_cast<int>(other) / 2 == p / 2 || static_cast<int>(other) == data->fakeTeamSlotIndex) {
        ++other;
    }
    SetStr(Manager::SAVE_KEY_SLOTS, SlotsWith(*data, other, "Nowhere Rovers"));
    RestartAndPress();
    EXPECT_THAT(screens, ::testing::ElementsAre("panel"));
    ASSERT_NE(nullptr, Manager::ActiveTournament());
    // The slot stays empty rather than failing the load, so code that reads the slots of a resumed
    // bracket has to expect null.
    EXPECT_EQ(nullptr, Manager::ActiveTournament()->slots[other]) << "shown as unknown";
}

// The next match --------------------------------------------------------------------------------

TEST_F(TournamentTest, TheNextMatchIsARequestWithTheUserAtHome) {
    std::vector<Shared::Responses::MatchCreateRequest> requests;
    // The hook takes the place of starting a match and keeps the request for inspection. It refers
    // to a local variable; the fixture's destructor resets Hooks, so it does not carry over into
    // the next test.
    Manager::Hooks.createMatch = [&](Shared::Responses::MatchCreateRequest r) { requests.push_back(std::move(r)); };
    Draw(23);
    manager->PlayNextMatch();
    ASSERT_EQ(1u, requests.size());
    auto [user, opponent] = Manager::GetPlayerNextMatch();
    // Compared by name, because the request holds clones whose pointers differ from the bracket's.
    EXPECT_EQ(user->TeamName, requests[0].homeTeam->TeamName);
    EXPECT_EQ(opponent->TeamName, requests[0].awayTeam->TeamName);
    EXPECT_NE(user, requests[0].homeTeam) << "the match plays on clones";
    EXPECT_EQ(Shared::Responses::MatchCreateRequest::UserTeam::Home, requests[0].userTeam);
    // The pending match is recognised by its two team names, which the clones share with the
    // bracket's teams.
    EXPECT_TRUE(Manager::IsPendingBracketMatch(user->TeamName, opponent->TeamName));
    Manager::ReportMatchResult(1, 0);
    EXPECT_FALSE(Manager::HasPendingBracketMatch()) << "the result ends the pending match";
}

TEST_F(TournamentTest, NoMatchStartsWithoutAnOpponent) {
    int started = 0;
    Manager::Hooks.createMatch = [&](Shared::Responses::MatchCreateRequest) { ++started; };
    // There is no bracket at all at this point; after the defeat below there is one, but without a
    // next match. Neither may call the hook or leave a match pending.
    manager->PlayNextMatch();
    Draw(23);
    Manager::ReportMatchResult(0, 1);
    manager->PlayNextMatch();
    EXPECT_EQ(0, started);
    EXPECT_FALSE(Manager::HasPendingBracketMatch());
}

// The component ---------------------------------------------------------------------------------

TEST_F(TournamentTest, ASecondManagerDestroysItselfAndTheFirstSurvivesSceneLoads) {
    EXPECT_EQ(manager, Manager::Current());
    // The manager's object sits in the persistent scene, which is what lets it outlast a scene
    // load.
    EXPECT_EQ(&World().PersistentScene(), manager->GetObject().GetScene());
    Engine::Object& second = Make("Tournament2");
    // The Ref is taken because it reads as null once its target is destroyed, so the check does
    // not have to touch the second component itself.
    auto ref = Engine::Ref<Manager>(&second.AddComponent<Manager>());
    EXPECT_EQ(nullptr, ref.Get());
    EXPECT_EQ(manager, Manager::Current());
}

} // namespace
