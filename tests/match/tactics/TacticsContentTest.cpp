/*
 * Checks the tactics content that ships with the game as well as the table that finds it by
 * formation. One group of tests loads tactics through PlayableFormations, covering the complete
 * set, the fallback for a missing formation and the sharing of loaded instances. The last test
 * skips the table, takes the tactics from the resource store and samples the positions and chaser
 * counts they produce. Tables hold on to what they load, so the tests release those references
 * when they are done with them.
 */
#include "engine/assets/ResourceStore.h"
#include "engine/core/EnumNames.h"
#include "framework/data/FormationRules.h"
#include "framework/database/DatabaseService.h"
#include "framework/fieldpositions/FieldPositionTables.h"
#include "framework/utilities/KeyedEntries.h"
#include "match/tactics/BehaviourPreset.h"
#include "match/tactics/PlayableFormations.h"
#include "match/tactics/TeamTactics.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogLines.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace Halvex::Tests {
namespace {

using Data::Formations;
using MatchEngine::FieldPositions::FormalPositioning;
using MatchEngine::Tactics::PlayableFormations;
using MatchEngine::Tactics::TacticalGoal;
using MatchEngine::Tactics::TacticPresetTypes;
using MatchEngine::Tactics::TeamBehaviour;
using MatchEngine::Tactics::TeamTactics;

// The closing enumerator serves as the count. The loops cast 0 up to this value back to the enum,
// which needs enumerators that start at zero and have no gaps.
constexpr int PRESET_COUNT = static_cast<int>(TacticPresetTypes::ParameterCount);
constexpr int BEHAVIOUR_COUNT = static_cast<int>(TeamBehaviour::ParameterCount);

class TacticsContent : public HeadlessWorld {
protected:
    // Runs the world until the asynchronous lookup is done, within a limit. The check is an EXPECT
    // because a GoogleTest ASSERT cannot be used in a function that returns a value.
    std::shared_ptr<TeamTactics> Load(PlayableFormations& table, Formations formation) {
        Engine::Task<std::shared_ptr<TeamTactics>> task = table.FindTeamTacticsAsync(formation);
        EXPECT_TRUE(RunUntil([&] { return task.IsDone(); }, 20));
        return task.Result();
    }
    // The path ends in the enumerator's name, so renaming a formation means renaming its content
    // too.
    static std::string PathOf(Formations formation) {
        return "Tactics/TeamTactics/" + Engine::EnumName(formation);
    }
    int Errors() { return LogLines().CountContaining("", Engine::LogLevel::Error); }
};

TEST_F(TacticsContent, EveryFormationOfTheDatabaseAndOfTheGameHasItsOwnTacticsWithTheFullPresetGrid) {
    PlayableFormations* table = PlayableFormations::Current();
    ASSERT_NE(nullptr, table);

    // A set, because many teams may share a formation and each one needs loading only once.
    std::set<Formations> formations;
    for (const auto& team : Database::DatabaseService::LoadTeams()) {
        formations.insert(team->Formation);
    }
    // Checked before the enumerators are added, since those would fill the set even if no team had
    // been read.
    ASSERT_GE(formations.size(), 10u) << "the database was not read";
    for (int f = 0; f < static_cast<int>(Formations::ParametersCount); ++f) {
        formations.insert(static_cast<Formations>(f));
    }

    for (Formations formation : formations) {
        const std::shared_ptr<TeamTactics> tactics = Load(*table, formation);
        ASSERT_NE(nullptr, tactics) << Engine::EnumName(formation);
        // A non-null result is not enough: a formation missing from the table gets the first
        // entry's tactics, and only the path tells the two apart.
        EXPECT_EQ(PathOf(formation), tactics->Path()) << "its own entry, not the fallback";
        const auto& presets = tactics->managerTactics->Presets.Entries;
        for (int p = 0; p < PRESET_COUNT; ++p) {
            const auto* preset =
                Halvex::Utilities::FirstEntryWith(presets, static_cast<TacticPresetTypes>(p));
            // Stops here because the preset is dereferenced below. A missing behaviour is only
            // recorded, so one run can list several gaps.
            ASSERT_NE(nullptr, preset) << tactics->managerTactics->Path() << " preset " << p;
            for (int b = 0; b < BEHAVIOUR_COUNT; ++b) {
                EXPECT_NE(nullptr, Halvex::Utilities::FirstEntryWith(preset->Val.behaviours.Entries,
                                                                     static_cast<TeamBehaviour>(b)))
                    << tactics->managerTactics->Path() << " preset " << p << " behaviour " << b;
            }
        }
    }
    EXPECT_EQ(0, Errors()) << JoinLines(LogLines());
    // This is the table behind Current(), not a local one, so its references are given up
    // explicitly instead of being left held after the test.
    table->Formations.ReleaseAll();
}

TEST_F(TacticsContent, AFormationMissingFromTheTablePlaysTheFirstEntrysTacticsAndAnEmptyTableNone) {
    PlayableFormations table;
    table.Formations.Entries.push_back(
        {Formations::_4_3_3, Engine::AssetRef<TeamTactics>(PathOf(Formations::_4_3_3))});

    // The table holds only _4_3_3, so asking for _5_2_3 must give that entry and log one error
    // naming the formation that was asked for.
    const std::shared_ptr<TeamTactics> fallback = Load(table, Formations::_5_2_3);
    ASSERT_NE(nullptr, fallback);
    EXPECT_EQ(PathOf(Formations::_4_3_3), fallback->Path());
    EXPECT_EQ(1, LogLines().CountContaining("No tactics for formation _5_2_3", Engine::LogLevel::Error));
    table.Formations.ReleaseAll();

    PlayableFormations empty;
    // With no first entry to fall back on, the lookup still completes, but with null and a
    // different error message.
    EXPECT_EQ(nullptr, Load(empty, Formations::_4_4_2));
    EXPECT_EQ(1, LogLines().CountContaining("the table is empty", Engine::LogLevel::Error));
}

TEST_F(TacticsContent, ALookupWhileAnotherTableStillHoldsTheTacticsSharesTheLoadedInstanceAfterTheStoreReset) {
    // A table whose references were not released yet (a match not yet ended) across a reset of
    // the resource store, as a program that points the store at its content again does.
    PlayableFormations holder;
    holder.Formations.Entries.push_back(
        {Formations::_4_4_2, Engine::AssetRef<TeamTactics>(PathOf(Formations::_4_4_2))});
    const std::shared_ptr<TeamTactics> held = Load(holder, Formations::_4_4_2);
    ASSERT_NE(nullptr, held);
    // Setting the same root again is enough to reset the store while `holder` still has its
    // reference.
    Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());

    PlayableFormations table;
    table.Formations.Entries.push_back(
        {Formations::_4_4_2, Engine::AssetRef<TeamTactics>(PathOf(Formations::_4_4_2))});
    const std::shared_ptr<TeamTactics> found = Load(table, Formations::_4_4_2);
    // Compares the pointers, not the content: a second loaded copy with equal numbers would fail.
    EXPECT_EQ(held, found) << "the instance the catalogue serves while it is held";
    EXPECT_EQ(0, Errors());
    // Both tables have to let go before the next lookup, as a reference left in either would keep
    // the old instance in service. The local pointers still own the object but do not count as
    // such a reference.
    table.Formations.ReleaseAll();
    holder.Formations.ReleaseAll();
    // Released, the next lookup reads the store's own copy.
    const std::shared_ptr<TeamTactics> fresh = Load(table, Formations::_4_4_2);
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(Engine::ResourceStore::Get<TeamTactics>(PathOf(Formations::_4_4_2)), fresh);
    table.Formations.ReleaseAll();
}

// The authored numbers keep every outfield player on the pitch wherever the ball is, somebody
// always goes for a loose ball or presses the holder, and an offensive side in possession
// stands higher than one parking the bus without it.
TEST_F(TacticsContent, TheAuthoredTacticsKeepTheShapeOnThePitchAndInOrder) {
    const FormalPositioning* formal = FormalPositioning::Current();
    ASSERT_NE(nullptr, formal);
    // The pitch is 100 by 60, with a goal in the middle of each short side and a direction
    // pointing into the field. Each is used as the side's own goal, so both directions of play are
    // covered.
    const TacticalGoal goals[] = {{{0.0f, 0.0f, 30.0f}, {1.0f, 0.0f, 0.0f}},
                                  {{100.0f, 0.0f, 30.0f}, {-1.0f, 0.0f, 0.0f}}};

    for (int f = 0; f < static_cast<int>(Formations::ParametersCount); ++f) {
        const auto formation = static_cast<Formations>(f);
        const std::shared_ptr<TeamTactics> tactics =
            Engine::ResourceStore::Get<TeamTactics>(PathOf(formation));
        ASSERT_NE(nullptr, tactics) << Engine::EnumName(formation);
        const auto& slots = Data::FormationRules::GetTeamFormation(formation).Positions;

        // Mean x of the side with the ball on the centre spot. With the own goal at x = 0, a
        // larger mean is a higher line. Slot 0 is left out of both the sum and the divisor, so a
        // formation needs at least two slots.
        auto meanX = [&](TacticPresetTypes preset, TeamBehaviour behaviour) {
            float sum = 0.0f;
            for (std::size_t i = 1; i < slots.size(); ++i) {
                sum += tactics
                           ->GetFieldPosition(*formal, slots[i], preset, behaviour, 0.5f, 100, 60,
                                              {50.0f, 0.0f, 30.0f}, nullptr, goals[0], false)
                           .x;
            }
            return sum / static_cast<float>(slots.size() - 1);
        };
        // The two extremes must lie more than 10 units apart, a tenth of the pitch. Within
        // Balanced, attacking only has to be higher than defending.
        EXPECT_GT(meanX(TacticPresetTypes::Offensive, TeamBehaviour::Attacking),
                  meanX(TacticPresetTypes::ParkTheBus, TeamBehaviour::Defending) + 10.0f)
            << Engine::EnumName(formation);
        EXPECT_GT(meanX(TacticPresetTypes::Balanced, TeamBehaviour::Attacking),
                  meanX(TacticPresetTypes::Balanced, TeamBehaviour::Defending))
            << Engine::EnumName(formation);

        for (int p = 0; p < PRESET_COUNT; ++p) {
            for (int b = 0; b < BEHAVIOUR_COUNT; ++b) {
                const auto preset = static_cast<TacticPresetTypes>(p);
                const auto behaviour = static_cast<TeamBehaviour>(b);
                // The ball is placed 2 units inside the lines and at points between. Five x
                // values, three z values and two goals make 30 situations for each slot, preset
                // and behaviour.
                for (float ballX : {2.0f, 25.0f, 50.0f, 75.0f, 98.0f}) {
                    for (float ballZ : {2.0f, 30.0f, 58.0f}) {
                        for (const TacticalGoal& goal : goals) {
                            // Share of the pitch between the own goal and the ball: with the goal
                            // at x = 100 and the ball at 25 it is 0.75.
                            const float progress = std::fabs(goal.middlePoint.x - ballX) / 100.0f;
                            for (std::size_t i = 1; i < slots.size(); ++i) {
                                const Engine::Vector3 spot = tactics->GetFieldPosition(
                                    *formal, slots[i], preset, behaviour, progress, 100, 60,
                                    {ballX, 0.0f, ballZ}, nullptr, goal, false);
                                // The lines themselves count as on the pitch. A NaN coordinate
                                // fails too, since its comparisons are false. The first miss ends
                                // the test, as one bad number could otherwise repeat over many
                                // samples.
                                ASSERT_TRUE(spot.x >= 0.0f && spot.x <= 100.0f && spot.z >= 0.0f &&
                                            spot.z <= 60.0f)
                                    << Engine::EnumName(formation) << " preset " << p << " behaviour " << b
                                    << " slot " << i << " ball " << ballX << "," << ballZ << " at " << spot.x
                                    << "," << spot.z;
                            }
                        }
                    }
                }
                // The number of chasers is checked only for the two behaviours in which the side
                // goes after the ball.
                if (behaviour == TeamBehaviour::Defending || behaviour == TeamBehaviour::BallChasing) {
                    const auto& settings = tactics->GetTacticSettings(preset, behaviour);
                    // A step of 0.125 is exact in binary, so the loop takes nine values and really
                    // reaches 1.0. A step such as 0.1 could drift past the end and leave it
                    // untested.
                    for (float progress = 0.0f; progress <= 1.0f; progress += 0.125f) {
                        const int chasers = settings.HowManyPlayersWillChaseTheBall(progress);
                        EXPECT_TRUE(chasers >= 1 && chasers <= 3)
                            << Engine::EnumName(formation) << " preset " << p << " behaviour " << b << " at "
                            << progress << ": " << chasers;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace Halvex::Tests
