/*
 * Checks the path from a player card to a playing footballer: the position picks a class, the
 * class brings its role's priority list, and the entries of that list become behaviour objects.
 * The role tables are compared as text, so small builders spell out the expected entries and
 * Describe turns both sides into strings that read well in a failure. Behaviours are made by a
 * factory keyed on names, so a test that adds makers of its own takes them out again through a
 * scoped object. The closing tests cover a name without a class and the order in which a tick
 * calls the body.
 */
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Format.h"
#include "engine/core/TypeName.h"
#include "match/GameTeam.h"
#include "match/MatchTeam.h"
#include "players/positions/PositionClasses.h"
#include "players/roles/AttackingMidfielder.h"
#include "players/roles/AttackingWing.h"
#include "players/roles/Back.h"
#include "players/roles/BehaviourFactory.h"
#include "players/roles/Defender.h"
#include "players/roles/DefensiveMidfielder.h"
#include "players/roles/Midfielder.h"
#include "players/roles/Scorer.h"
#include "players/roles/Wing.h"
#include "players/positions/GK.h"
#include "tests/players/BehavioursNotBuiltYet.h"
#include "tests/players/PlayerTestKit.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace Halvex::Tests {

// Stand-ins named like the behaviours of the lists: each remembers the entry it was made from.
namespace RoleTestBehaviours {
// The entry is held by value, so a test can compare the arguments a behaviour was made from after
// the factory call has returned. Behave answers false, which means a recorded behaviour does not
// take the player.
class Recorded : public Halvex::MatchEngine::Players::Behaviours::BaseBehaviour {
public:
    explicit Recorded(const Halvex::MatchEngine::Players::BehaviourEntry& e) : entry(e) {}
    bool Behave(bool) override { return false; }
    Halvex::MatchEngine::Players::BehaviourEntry entry;
};
// The class name has to equal the name it is registered under, because the ownership test compares
// TypeName() with the typeName of the entry. That is why three empty subclasses exist instead of
// one shared class.
class ShootingBehaviour : public Recorded {
    using Recorded::Recorded;
};
class PassingBehaviour : public Recorded {
    using Recorded::Recorded;
};
class MarkTheLastGuy : public Recorded {
    using Recorded::Recorded;
};
} // namespace RoleTestBehaviours

namespace {

using namespace Halvex::MatchEngine;
using namespace Halvex::MatchEngine::Players;
using Data::Positions;
using PlayerController::MovementType;

// A plain function template, so that IsA<Back> can sit in a table of function pointers. The cast
// also succeeds for classes derived from T, so a role that inherited from another role would match
// both, and a null player gives false.
template <class T> bool IsA(const PlayerBase* p) {
    return dynamic_cast<const T*>(p) != nullptr;
}

class Roles : public HeadlessWorld {
protected:
    // The side needs a MatchTeam of its own before players are asked from it. AddComponent hands
    // back a reference, and the fixture keeps just its address without deleting it.
    Roles() {
        side = &Make("Side").AddComponent<GameTeam>();
        side->Team = std::make_shared<MatchTeam>();
    }
    PlayerAssets assets;
    GameTeam* side = nullptr;
};

// Goes through the field positions and checks two things apart: the exact class that was built, by
// name, and the role that class derives from, by cast.
TEST_F(Roles, EachPositionBuildsItsClassOnItsRole) {
    struct Case {
        Positions position;
        const char* className;
        bool (*isRole)(const PlayerBase*);
    };
    // Enumerator and class name are not the same everywhere: Positions::CM builds a class named
    // CMF, and its two side variants follow the same pattern. The names are therefore written out
    // instead of being derived from the position.
    const Case cases[] = {
        {Positions::RB, "RB", IsA<Back>},
        {Positions::LB, "LB", IsA<Back>},
        {Positions::CB, "CB", IsA<Defender>},
        {Positions::CB_L, "CB_L", IsA<Defender>},
        {Positions::CB_R, "CB_R", IsA<Defender>},
        {Positions::DMF, "DMF", IsA<DefensiveMidfielder>},
        {Positions::DMF_L, "DMF_L", IsA<DefensiveMidfielder>},
        {Positions::DMF_R, "DMF_R", IsA<DefensiveMidfielder>},
        {Positions::CM, "CMF", IsA<Midfielder>},
        {Positions::CM_L, "CMF_L", IsA<Midfielder>},
        {Positions::CM_R, "CMF_R", IsA<Midfielder>},
        {Positions::AMF, "AMF", IsA<AttackingMidfielder>},
        {Positions::AMF_L, "AMF_L", IsA<AttackingMidfielder>},
        {Positions::AMF_R, "AMF_R", IsA<AttackingMidfielder>},
        {Positions::LMF, "LMF", IsA<Wing>},
        {Positions::RMF, "RMF", IsA<Wing>},
        {Positions::LW, "LW", IsA<AttackingWing>},
        {Positions::RW, "RW", IsA<AttackingWing>},
        {Positions::ST, "ST", IsA<Scorer>},
        {Positions::ST_L, "ST_L", IsA<Scorer>},
        {Positions::ST_R, "ST_R", IsA<Scorer>},
    };
    // The same role checks as in the table above, gathered once so that a player can be tried
    // against the roles he should not have as well.
    bool (*const allRoles[])(const PlayerBase*) = {IsA<Back>,
                                                   IsA<Defender>,
                                                   IsA<DefensiveMidfielder>,
                                                   IsA<Midfielder>,
                                                   IsA<AttackingMidfielder>,
                                                   IsA<Wing>,
                                                   IsA<AttackingWing>,
                                                   IsA<Scorer>};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        std::unique_ptr<PlayerBase> p = side->CreateBasePlayer(PlayerAssets::Card(c.position));
        // The assertion leaves the test on null, because typeid(*p) below needs a real object to
        // look at.
        ASSERT_TRUE(p);
        EXPECT_EQ(c.className, Engine::ShortTypeName(typeid(*p)));
        EXPECT_TRUE(c.isRole(p.get()));
        // For RB the check for Back adds 1 and the other seven add 0, so the sum is 1. If Back
        // were derived from Defender, the sum would be 2 and the test would fail, although isRole
        // alone would still pass.
        int roles = 0;
        for (auto isRole : allRoles) {
            roles += isRole(p.get()) ? 1 : 0;
        }
        EXPECT_EQ(1, roles) << "exactly one role";
    }
    // The keeper plays by a list of his own, not by a field role's.
    std::unique_ptr<PlayerBase> keeper = side->CreateBasePlayer(PlayerAssets::Card(Positions::GK));
    ASSERT_TRUE(keeper);
    for (auto isRole : allRoles) {
        EXPECT_FALSE(isRole(keeper.get()));
    }
    // A card must name a single position. Two positions joined by | and the value 0 both give a
    // null player, so callers of CreateBasePlayer have to be ready for null.
    EXPECT_FALSE(side->CreateBasePlayer(PlayerAssets::Card(Positions::LW | Positions::RW)));
    EXPECT_FALSE(side->CreateBasePlayer(PlayerAssets::Card(static_cast<Positions>(0))));
}

// The lists as the role tables give them, every field spelled out: the short run constructor
// is (maxBallProgress, bewareMod, curve, minBallProgress), the long one starts with
// minBallProgress.
BehaviourEntry N(std::string_view name) {
    // For behaviours that take no arguments. Describe adds nothing after the name for such an
    // entry, so two of them are equal when their names are.
    return {name, NoArguments{}};
}
// The maximum comes first and the minimum last, the reverse of what one might expect: Run4(0.5f,
// NORMAL, STRAIGHT, 0) means minBallProgress 0 and maxBallProgress 0.5. The remaining fields are
// assigned here instead of being left to the struct, so a changed default shows up as a difference
// from the role tables.
BehaviourEntry Run4(float maxProgress, BewareMod beware, RunForwardCurve curve, float minProgress) {
    RunForwardArguments a;
    a.minBallProgress = minProgress;
    a.forwardCurve = curve;
    a.bewareMod = beware;
    a.ignoreChasing = false;
    a.minBallHeight = 0.0f;
    a.maxBallProgress = maxProgress;
    a.movementType = MovementType::BestHeCanDo;
    return {"RunForwardWithBallBehaviour", a};
}
// Differs from Run4(1, NORMAL, EARLY, 0) in one field, ignoreChasing. It has its own builder
// because Run4 fixes that field to false.
BehaviourEntry RunIgnoringChasers() {
    RunForwardArguments a;
    a.minBallProgress = 0.0f;
    a.forwardCurve = RunForwardCurve::EarlyToGoal;
    a.bewareMod = BewareMod::Normal;
    a.ignoreChasing = true;
    a.minBallHeight = 0.0f;
    a.maxBallProgress = 1.0f;
    a.movementType = MovementType::BestHeCanDo;
    return {"RunForwardWithBallBehaviour", a};
}
// Sets the upper bound alone. The front and closer-to-goal fields keep the defaults of
// PassingArguments, and Describe prints those too, so they take part in the comparison.
BehaviourEntry Pass1(float maxProgress) {
    PassingArguments a;
    a.minBallProgress = 0.0f;
    a.maxBallProgress = maxProgress;
    return {"PassingBehaviour", a};
}
// Sets the lower bound and the closer-to-goal condition, with the upper bound fixed at 1.
// Pass2(0.7f, true) therefore covers ball progress from 0.7 to 1.
BehaviourEntry Pass2(float minProgress, bool closerToGoal) {
    PassingArguments a;
    a.minBallProgress = minProgress;
    a.maxBallProgress = 1.0f;
    a.onlyIfCloserToGoalNet = closerToGoal;
    return {"PassingBehaviour", a};
}
// Sets the lower bound and the condition on being in front. The threshold may be negative: Wing
// lists one pass with -10 and another with -5.
BehaviourEntry Pass3(float minProgress, bool inFront, float threshold) {
    PassingArguments a;
    a.minBallProgress = minProgress;
    a.maxBallProgress = 1.0f;
    a.onlyIfFrontOfUs = inFront;
    a.frontXThreshold = threshold;
    return {"PassingBehaviour", a};
}
// The defaults make Shoot() the strict shot, with tolerance 1. The role lists repeat the shot
// further down as Shoot(0, 2), the same minimum with twice the tolerance.
BehaviourEntry Shoot(float minProgress = 0.0f, float tolerance = 1.0f) {
    return {"ShootingBehaviour", ShootingArguments{minProgress, tolerance}};
}
BehaviourEntry Cross(float minProgress, float chance) {
    return {"CrossingBehaviour", CrossingArguments{minProgress, chance}};
}
BehaviourEntry Join(JoinTheAttackCurve curve, float share, float power) {
    return {"JoinTheAttackBehaviour", JoinTheAttackArguments{curve, share, power}};
}

// Writes an entry as its name followed by its arguments, with enums as their integer values. An
// argument type that has no branch here adds nothing, so entries of that type compare by name
// alone until a branch is written for them.
std::string Describe(const BehaviourEntry& e) {
    std::string s(e.typeName);
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            // The choice has to be made at compile time: the lambda is instantiated for each
            // alternative of the variant, and a branch reads fields that exist in its own struct
            // but not in the others.
            if constexpr (std::is_same_v<A, RunForwardArguments>) {
                s += Engine::Format(
                    "(min {0}, curve {1}, beware {2}, ignore {3}, height {4}, max {5}, move {6})",
                    a.minBallProgress, static_cast<int>(a.forwardCurve), static_cast<int>(a.bewareMod),
                    a.ignoreChasing, a.minBallHeight, a.maxBallProgress, static_cast<int>(a.movementType));
            } else if constexpr (std::is_same_v<A, PassingArguments>) {
                s += Engine::Format("(min {0}, max {1}, front {2}, threshold {3}, closer {4})",
                                    a.minBallProgress, a.maxBallProgress, a.onlyIfFrontOfUs,
                                    a.frontXThreshold, a.onlyIfCloserToGoalNet);
            } else if constexpr (std::is_same_v<A, ShootingArguments>) {
                s += Engine::Format("(min {0}, tolerance {1})", a.minBallProgress, a.toleranceMulti);
            } else if constexpr (std::is_same_v<A, CrossingArguments>) {
                s += Engine::Format("(min {0}, chance {1})", a.minBallProgress, a.chanceMultiplier);
            } else if constexpr (std::is_same_v<A, JoinTheAttackArguments>) {
                s += Engine::Format("(curve {0}, share {1}, power {2})", static_cast<int>(a.curve),
                                    a.ballToOffsideLinePercentage, a.joinPower);
            }
        },
        e.arguments);
    return s;
}

// Keeps the order and the repeats of the list, so comparing two results checks the length, the
// order and the arguments in one step.
std::vector<std::string> Describe(std::span<const BehaviourEntry> list) {
    std::vector<std::string> out;
    for (const BehaviourEntry& e : list) {
        out.push_back(Describe(e));
    }
    return out;
}

// Order matters as much as content here, since a scan asks the behaviours from the top and stops
// at the first that acts. A name may stand in a list more than once with different arguments, so
// sorting or removing duplicates would change what is being checked.
TEST(RoleLists, EachRoleListsItsBehavioursInPriorityOrderWithTheirArguments) {
    constexpr auto CAREFUL = BewareMod::Careful;
    constexpr auto NORMAL = BewareMod::Normal;
    constexpr auto RISKY = BewareMod::Risky;
    constexpr auto EARLY = RunForwardCurve::EarlyToGoal;
    constexpr auto WINGMAN = RunForwardCurve::Wingman;
    constexpr auto STRAIGHT = RunForwardCurve::MostlyStraight;
    constexpr auto KEEP_X = JoinTheAttackCurve::KeepX;
    // Entries that several lists share without variation are built once and copied into the
    // expected lists. Entries whose arguments differ by role are written in place.
    const BehaviourEntry safe = N("SendBallToSafe"), passAndRun = N("PassAndRunBehaviour"),
                         chase = N("BallChasingBehaviour"), chaseAlways = N("BallChasingWithoutCondition"),
                         tackle = N("TryToTackleBehaviour"), markLast = N("MarkTheLastGuy"),
                         passOption = N("BecomeAPassOptionBehaviour"),
                         tactical = N("TacticalPositioningBehaviour"),
                         defensive = N("DefensiveTacticalPositioningBehaviour"),
                         striker = N("StrikerTacticalPositioningBehaviour"),
                         runBehind = N("RunBehindDefenseLineBehaviour"), ignoring = RunIgnoringChasers();
    struct Case {
        const char* role;
        // A view into the role's own table, not a copy, while the expected list owns its entries.
        std::span<const BehaviourEntry> actual;
        std::vector<BehaviourEntry> expected;
    };
    // Read the numbers through the builders. In the Scorer list, Pass3(0.7f, true, -5) comes
    // before Pass3(0, true, -10): late in the ball's progress the first can apply with its tighter
    // threshold, and below 0.7 just the second is left.
    const Case cases[] = {
        {"Back",
         Back::PriorityList(),
         {Run4(1, CAREFUL, EARLY, 0), Shoot(), Pass3(0, true, 5), Cross(0, 1),
          Run4(0.5f, NORMAL, STRAIGHT, 0), Pass1(1), Run4(1, RISKY, WINGMAN, 0.75f), Shoot(0, 2),
          Cross(0.7f, 2), safe, ignoring, passAndRun, chase, chaseAlways, tackle, Join(KEEP_X, 1, 8),
          markLast, defensive}},
        {"Defender",
         Defender::PriorityList(),
         {Run4(1, CAREFUL, EARLY, 0), Shoot(), Pass2(0.7f, true), Cross(0, 1),
          Run4(0.5f, CAREFUL, STRAIGHT, 0), Pass3(0, true, 0), Run4(1, CAREFUL, EARLY, 0), Pass1(1),
          Shoot(0, 2), Cross(0.7f, 2), safe, ignoring, passAndRun, chase, chaseAlways, tackle,
          Join(KEEP_X, 0.25f, 0.65f), markLast, defensive}},
        {"DefensiveMidfielder",
         DefensiveMidfielder::PriorityList(),
         {Run4(1, CAREFUL, EARLY, 0), Shoot(), Pass2(0.7f, true), Cross(0, 1),
          Run4(0.7f, CAREFUL, STRAIGHT, 0), Run4(1, CAREFUL, EARLY, 0), Pass3(0, true, 0), Pass1(1),
          Shoot(0, 2), Cross(0.7f, 2), safe, ignoring, passAndRun, chase, chaseAlways, tackle,
          Join(KEEP_X, 0.4f, 1.25f), markLast, tactical}},
        {"Midfielder",
         Midfielder::PriorityList(),
         {Pass3(0.5f, true, 0), Shoot(), Pass2(0.7f, true), Cross(0, 1), Run4(0.7f, CAREFUL, STRAIGHT, 0),
          Pass1(1), ignoring, Shoot(0, 2), Cross(0.7f, 2), safe, chase, chaseAlways, tackle, passOption,
          Join(KEEP_X, 0.75f, 1.25f), markLast, tactical}},
        {"AttackingMidfielder",
         AttackingMidfielder::PriorityList(),
         {Run4(1, CAREFUL, EARLY, 0),
          Shoot(),
          Pass2(0.8f, true),
          Cross(0, 1),
          Run4(1, NORMAL, EARLY, 0),
          Pass3(0.5f, true, 0),
          Run4(1, RISKY, STRAIGHT, 0),
          Pass1(0.75f),
          Shoot(0, 2),
          Cross(0.7f, 2),
          safe,
          ignoring,
          passAndRun,
          chase,
          chaseAlways,
          tackle,
          passOption,
          Join(KEEP_X, 0.75f, 1),
          markLast,
          tactical}},
        {"Wing",
         Wing::PriorityList(),
         {Run4(1, CAREFUL, EARLY, 0),
          Pass3(0.8f, true, -10),
          Pass3(0, true, -5),
          Shoot(),
          Cross(0, 1),
          Run4(0.5f, CAREFUL, STRAIGHT, 0),
          Run4(1, CAREFUL, EARLY, 0),
          Run4(1, NORMAL, WINGMAN, 0),
          Pass1(0.75f),
          Shoot(0, 2),
          Cross(0.7f, 2),
          safe,
          ignoring,
          passAndRun,
          chase,
          chaseAlways,
          tackle,
          passOption,
          Join(JoinTheAttackCurve::GoalFocused, 0.5f, 1.25f),
          markLast,
          tactical}},
        {"AttackingWing",
         AttackingWing::PriorityList(),
         {Run4(0.5f, CAREFUL, STRAIGHT, 0),
          Run4(1, CAREFUL, EARLY, 0),
          Pass3(0, true, 5),
          Shoot(),
          Pass2(0.8f, true),
          Cross(0, 1),
          Run4(1, NORMAL, EARLY, 0),
          Pass1(1),
          Run4(1, RISKY, WINGMAN, 0),
          Shoot(0, 2),
          Cross(0.7f, 2),
          safe,
          ignoring,
          passAndRun,
          chase,
          chaseAlways,
          tackle,
          passOption,
          striker,
          markLast,
          tactical}},
        {"Scorer",
         Scorer::PriorityList(),
         {Run4(1, NORMAL, EARLY, 0.75f), Shoot(), Pass3(0.7f, true, -5), Pass3(0, true, -10), Cross(0, 1),
          Run4(1, RISKY, EARLY, 0), Pass1(1), Shoot(0, 2), Cross(0.7f, 2), safe, ignoring, passAndRun, chase,
          chaseAlways, tackle, runBehind, striker, markLast, tactical}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        // Comparing strings instead of the structs makes a failure show the entry with its field
        // values, and the trace above adds the role.
        EXPECT_EQ(Describe(c.expected), Describe(c.actual));
    }
}

/// Registers the stand-ins for the test and takes them out again after it.
class StandIns {
public:
    // The three names cover three kinds of entry: one with shooting arguments, one with passing
    // arguments and one with none. Each maker passes the entry on, so the object can later tell
    // which line of the table it came from.
    StandIns() {
        BehaviourFactory::Register("ShootingBehaviour", [](const BehaviourEntry& e) {
            return std::make_unique<RoleTestBehaviours::ShootingBehaviour>(e);
        });
        BehaviourFactory::Register("PassingBehaviour", [](const BehaviourEntry& e) {
            return std::make_unique<RoleTestBehaviours::PassingBehaviour>(e);
        });
        BehaviourFactory::Register("MarkTheLastGuy", [](const BehaviourEntry& e) {
            return std::make_unique<RoleTestBehaviours::MarkTheLastGuy>(e);
        });
    }
    // Being a destructor, it also runs when a failed ASSERT returns from the test early. Without
    // it the recording makers would stay in the factory for the tests that follow.
    ~StandIns() {
        for (const char* name : {"ShootingBehaviour", "PassingBehaviour", "MarkTheLastGuy"}) {
            BehaviourFactory::Unregister(name);
        }
    }
    // A copy would unregister the same names when it went, while the first object still relied on
    // them.
    StandIns(const StandIns&) = delete;
    StandIns& operator=(const StandIns&) = delete;
};

// Checks the not-built list from both sides. Each name in a table must have a maker exactly when
// IsBuilt says so, and each name on the not-built list must still occur in some table, so a
// leftover name is noticed.
TEST(RoleLists, EveryClassTheListsNameIsBuiltExceptTheOnesNamedNotBuiltYet) {
    // Includes the base list and the keeper's list, which the comparison of role tables above does
    // not cover.
    const std::pair<const char*, std::span<const BehaviourEntry>> lists[] = {
        {"base", PlayerBase::BaseBehaviourEntries()},
        {"Defender", Defender::PriorityList()},
        {"Back", Back::PriorityList()},
        {"DefensiveMidfielder", DefensiveMidfielder::PriorityList()},
        {"Midfielder", Midfielder::PriorityList()},
        {"AttackingMidfielder", AttackingMidfielder::PriorityList()},
        {"Wing", Wing::PriorityList()},
        {"AttackingWing", AttackingWing::PriorityList()},
        {"Scorer", Scorer::PriorityList()},
        {"GK", Halvex::MatchEngine::Players::Positions::GK::PriorityList()},
    };
    // The transparent comparator lets count() take a string_view without building a string. As a
    // set it folds repeated names together, so the count below is 1 or 0 however often the tables
    // use a name.
    std::set<std::string, std::less<>> named;
    for (const auto& [role, list] : lists) {
        for (const BehaviourEntry& e : list) {
            SCOPED_TRACE(std::string(role) + ": " + std::string(e.typeName));
            // Compares two booleans, so it fails in both directions: a built behaviour without a
            // maker, and a maker for a behaviour still listed as not built. The message tells the
            // two cases apart.
            EXPECT_EQ(IsBuilt(e.typeName), BehaviourFactory::Has(e.typeName))
                << (IsBuilt(e.typeName) ? "lost its maker" : "is built now: take it off the not-built list");
            named.emplace(e.typeName);
        }
    }
    for (std::string_view absent : BEHAVIOURS_NOT_BUILT_YET) {
        EXPECT_EQ(1u, named.count(absent)) << absent << " is named by no list";
    }
}

TEST_F(Roles, APlayerOwnsOneBehaviourPerBuiltEntryInTheListsOrder) {
    StandIns standIns;
    // Both cards lead to the Defender role, so the two players get the same entries. Shared
    // instances between them would therefore be possible, and the last loop rules them out.
    std::unique_ptr<PlayerBase> left = side->CreateBasePlayer(PlayerAssets::Card(Positions::CB_L));
    std::unique_ptr<PlayerBase> right = side->CreateBasePlayer(PlayerAssets::Card(Positions::CB_R));
    ASSERT_TRUE(left && right);

    // Every entry but those of classes not built yet, base list first; the stand-ins carry their entry, so
    // their arguments can be compared too.
    std::vector<const BehaviourEntry*> expected;
    // Stores the addresses of entries in the tables, in the order the player is expected to build
    // them: base entries first, then the role's.
    for (const BehaviourEntry& e : PlayerBase::BaseBehaviourEntries()) {
        if (IsBuilt(e.typeName)) {
            expected.push_back(&e);
        }
    }
    // Marks where the role's own entries begin within the expected list.
    const std::size_t baseCount = expected.size();
    for (const BehaviourEntry& e : Defender::PriorityList()) {
        if (IsBuilt(e.typeName)) {
            expected.push_back(&e);
        }
    }
    ASSERT_GT(expected.size(), baseCount);
    // The index counts built entries alone. With the run and the shot in front of it, the pass
    // closer to goal is the third Defender entry, at baseCount + 2, which also shows that the base
    // list was put in front.
    EXPECT_EQ(Describe(Pass2(0.7f, true)), Describe(*expected[baseCount + 2]))
        << "the defender's table opens with a run, a shot and the pass closer to goal";

    const auto& list = left->Behaviours();
    // The loop below indexes both lists with the same i, so unequal lengths must end the test
    // here.
    ASSERT_EQ(expected.size(), list.size());
    std::set<const Behaviours::BaseBehaviour*> instances;
    int standInsSeen = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Behaviours::BaseBehaviour* b = list[i];
        EXPECT_EQ(std::string(expected[i]->typeName), b->TypeName())
            << "entry " << i << " made by its own class";
        // Just the recording classes can show their entry. For the other behaviours the class name
        // is the whole check.
        if (const auto* recorded = dynamic_cast<const RoleTestBehaviours::Recorded*>(b)) {
            EXPECT_EQ(Describe(*expected[i]), Describe(recorded->entry)) << "entry " << i;
            ++standInsSeen;
        }
        instances.insert(b);
    }
    EXPECT_GT(standInsSeen, 0);
    // A set drops repeated pointers, so equal sizes mean that no object appears twice in the list,
    // not even where two entries carry the same name.
    EXPECT_EQ(list.size(), instances.size()) << "one instance per entry";
    EXPECT_EQ(&list, &left->Behaviours()) << "built once, then kept";
    // The left player is still alive at this point, so an equal address would mean a shared object
    // and not memory used again.
    for (const Behaviours::BaseBehaviour* b : right->Behaviours()) {
        EXPECT_EQ(0u, instances.count(b)) << "each player owns his own instances";
    }
}

// The same unknown name is passed twice. Build leaves both entries out instead of returning null
// places for them, and the log gets one Info line, not two.
TEST_F(Roles, ABehaviourClassThatDoesNotExistIsLeftOutAndNamedOnce) {
    const BehaviourEntry entries[] = {N("NoSuchBehaviourForTheRoleTest"), N("NoSuchBehaviourForTheRoleTest")};
    EXPECT_TRUE(BehaviourFactory::Build(entries).empty());
    EXPECT_EQ(1, LogLines().CountContaining("NoSuchBehaviourForTheRoleTest", Engine::LogLevel::Info));
}

/// A body that writes what its player asks of it, in order.
class JournalBody : public FakeBody {
public:
    std::vector<std::string> journal;
    // Writes the arguments into the text, so the test sees the values that arrived as well as the
    // order of the calls.
    void ProcessMovement(float time, float deltaTime) override {
        journal.push_back(Engine::Format("ProcessMovement({0}, {1})", time, deltaTime));
    }
    void Up(float, std::uint32_t, Balls::Ball*) override { journal.push_back("Up"); }
};

TEST_F(Roles, EveryRoleMovesTheBodyBeforeItsUpkeep) {
    // Registered before the first player is made, so the bodies created below come from this
    // template and are JournalBody objects.
    Engine::ObjectTemplates::Register(PlayerAssets::BODY_TEMPLATE, []() -> Engine::Object& {
        Engine::Object& o = Engine::Object::Create("PlayerBody");
        o.AddComponent<JournalBody>();
        return o;
    });
    // One position for each of the eight field roles.
    for (Positions position : {Positions::RB, Positions::CB, Positions::DMF, Positions::CM, Positions::AMF,
                               Positions::LMF, Positions::LW, Positions::ST}) {
        std::unique_ptr<PlayerBase> p = side->CreateBasePlayer(PlayerAssets::Card(position));
        ASSERT_TRUE(p);
        SCOPED_TRACE(Engine::ShortTypeName(typeid(*p)));
        TickContext tick;
        // 12.5 and 0.25 are exact in binary floating point, so the text in the journal can be
        // compared character by character.
        tick.time = 12.5f;
        tick.deltaTime = 0.25f;
        tick.fieldEndX = 100;
        tick.fieldEndY = 60;
        p->Behave(tick);
        auto* body = dynamic_cast<JournalBody*>(p->PlayerController());
        // Fails if the player has no body or has one of another class, before the journal is read
        // through the pointer.
        ASSERT_NE(nullptr, body);
        // The whole journal is compared, so a missing call, a second call or Up before
        // ProcessMovement fails the test.
        EXPECT_EQ((std::vector<std::string>{"ProcessMovement(12.5, 0.25)", "Up"}), body->journal);
    }
}

} // namespace
} // namespace Halvex::Tests
