/*
 * Drives a player's selection loop with scripted behaviours and checks who is asked, in which
 * order, and who holds the player afterwards. Each scripted behaviour writes its name and the flag
 * it was called with to a shared journal: "Pass(true)" is Pass asked while it is the active
 * behaviour, "Pass(false)" is Pass asked while it is not. A test sets the answers, hands a time to
 * Tick and compares the journal, so the hold can be checked without waiting for a clock. A second
 * fixture adds a walk that rests on some ticks, and one test covers the counting behind forced
 * behaviours without a player.
 */
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Prefs.h"
#include "match/GameTeam.h"
#include "match/MatchTeam.h"
#include "match/balls/Ball.h"
#include "tests/players/PlayerTestKit.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Players::PlayerBase;
using Players::Behaviours::BaseBehaviour;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// One player with the list [Tackle, Pass, Position] (or the test's own), on a side of a level
/// chosen by the test.
class SelectionLoop : public HeadlessWorld {
protected:
    SelectionLoop() {
        side = &Make("Side").AddComponent<GameTeam>();
        side->Team = std::make_shared<MatchTeam>();
        // At this level even a roll of 0 lets the player decide, as the level table further down
        // shows. At lower levels a tick could be skipped by chance and the journals would not be
        // repeatable.
        side->Team->AILevel = Data::AILevel::Legendary;
        Build();
    }

    // The order of the types is the order of priority, and At(i) counts in it. Without types it
    // builds the default list. A call replaces the player and his behaviours, so references taken
    // from At() before it must not be used after it.
    template <class... B> void Build() {
        std::vector<std::unique_ptr<BaseBehaviour>> list;
        if constexpr (sizeof...(B) == 0) {
            list.push_back(std::make_unique<Tackle>());
            list.push_back(std::make_unique<Pass>());
            list.push_back(std::make_unique<Position>());
        } else {
            (list.push_back(std::make_unique<B>()), ...);
        }
        player =
            std::make_unique<ListedPlayer>(*side, PlayerAssets::Card(Data::Positions::CB), std::move(list));
        // The behaviours are made without arguments, so they get the journal here, before the
        // first tick can ask them.
        for (BaseBehaviour* b : player->Behaviours()) {
            Scripted(*b).journal = &journal;
        }
    }
    // A cast to a reference throws on a mismatch instead of giving null, so a type passed to Build
    // must derive from ScriptedBehaviour.
    static ScriptedBehaviour& Scripted(BaseBehaviour& b) { return dynamic_cast<ScriptedBehaviour&>(b); }
    ScriptedBehaviour& At(int i) { return Scripted(*player->Behaviours()[static_cast<std::size_t>(i)]); }
    // The answer stays in place until it is set again, and it does not depend on the flag the loop
    // passes.
    void Answers(int i, bool value) {
        At(i).answer = [value](bool) { return value; };
    }
    /// Runs the loop at `time` and hands back what it asked, clearing the journal.
    std::vector<std::string> Tick(float time) {
        journal.clear();
        player->ProcessBehaviours(time);
        return journal;
    }

    // Members are destroyed in reverse order, so the player and his behaviours go before the
    // journal they point to.
    PlayerAssets assets;
    std::vector<std::string> journal;
    GameTeam* side = nullptr;
    std::unique_ptr<ListedPlayer> player;
    // A second player outside the list, used as somebody else who holds the ball.
    std::unique_ptr<PlayerBase> stranger = std::make_unique<PlayerBase>();
};

// The scan at 10.0 stops at Pass, so Position is not asked, and the hold runs to 10.0 + 0.2 =
// 10.2. The ticks at 10.1 and 10.19 ask Pass alone, and 10.21 is past the hold and scans again.
TEST_F(SelectionLoop, AScanWinnerHoldsThePlayerForAFifthOfASecondThenTheListIsScannedAgain) {
    Answers(1, true);
    EXPECT_THAT(Tick(10.0f), ElementsAre("Tackle(false)", "Pass(false)"));
    EXPECT_EQ(&At(1), player->ActiveBehaviour);
    EXPECT_FLOAT_EQ(10.2f, player->NextBehaviour);
    EXPECT_THAT(Tick(10.1f), ElementsAre("Pass(true)"));
    EXPECT_THAT(Tick(10.19f), ElementsAre("Pass(true)"));
    // The hold is over: the scan starts from the top, nobody counted as already active, and a
    // higher entry can take over.
    Answers(0, true);
    EXPECT_THAT(Tick(10.21f), ElementsAre("Tackle(false)"));
    EXPECT_EQ(&At(0), player->ActiveBehaviour);
    EXPECT_FLOAT_EQ(10.41f, player->NextBehaviour);
}

TEST_F(SelectionLoop, AHeldBehaviourThatAnswersFalseLosesThePlayerAndTheNextTickScans) {
    Answers(1, true);
    Tick(10.0f);
    Answers(1, false);
    // The tick that loses the active behaviour ends there: the others are not asked until the next
    // tick.
    EXPECT_THAT(Tick(10.05f), ElementsAre("Pass(true)"));
    EXPECT_EQ(nullptr, player->ActiveBehaviour);
    // Still inside the hold, but nobody holds the player: the list is scanned.
    Answers(2, true);
    EXPECT_THAT(Tick(10.1f), ElementsAre("Tackle(false)", "Pass(false)", "Position(false)"));
    EXPECT_EQ(&At(2), player->ActiveBehaviour);
}

TEST_F(SelectionLoop, NoBehaviourActingLeavesThePlayerWithoutAnActiveOne) {
    EXPECT_THAT(Tick(3.0f), ElementsAre("Tackle(false)", "Pass(false)", "Position(false)"));
    EXPECT_EQ(nullptr, player->ActiveBehaviour);
    // When nobody acts no hold is set, so the scan comes back 0.02 later instead of a fifth of a
    // second later.
    EXPECT_THAT(Tick(3.02f), ElementsAre("Tackle(false)", "Pass(false)", "Position(false)"));
}

TEST_F(SelectionLoop, AnActivatedBehaviourActsEveryTickUntilItAnswersFalse) {
    Build<Tackle, InputShootBehaviour, Position>();
    Answers(1, true);
    player->ActivateBehaviour("InputShootBehaviour");
    EXPECT_EQ(&At(1), player->ActiveBehaviour);
    // A negative NextBehaviour marks an activation without an end time. A hold from a scan would
    // be over by 5.3, but here the behaviour is still asked alone, with true, at 9.0.
    EXPECT_EQ(-1.0f, player->NextBehaviour);
    for (float t : {5.0f, 5.3f, 6.0f, 9.0f}) {
        SCOPED_TRACE(t);
        EXPECT_THAT(Tick(t), ElementsAre("InputShootBehaviour(true)"));
    }
    Answers(1, false);
    EXPECT_THAT(Tick(9.1f), ElementsAre("InputShootBehaviour(true)"));
    EXPECT_EQ(nullptr, player->ActiveBehaviour);
    // After the false answer the player is back to normal scanning, and the behaviour that was
    // activated is asked in its place in the list like the others.
    EXPECT_THAT(Tick(9.2f), ElementsAre("Tackle(false)", "InputShootBehaviour(false)", "Position(false)"));
    EXPECT_EQ(1, LogLines().Count("Activate behaviour InputShootBehaviour"));
}

TEST_F(SelectionLoop, AnUnknownNameChangesNothingAndSaysSo) {
    Answers(1, true);
    Tick(1.0f);
    player->ActivateBehaviour("KickOffBehaviour");
    // The earlier choice survives the failed call: Pass stays active and its hold still ends at
    // 1.0 + 0.2 = 1.2.
    EXPECT_EQ(&At(1), player->ActiveBehaviour);
    EXPECT_FLOAT_EQ(1.2f, player->NextBehaviour);
    EXPECT_EQ(1, LogLines().Count("Activate behaviour KickOffBehaviour but not found in behaviour list."));
}

TEST_F(SelectionLoop, TheFirstShortPassEndsThePassTutorial) {
    // Removed first, so the 1 read below must come from this activation, and removed again at the
    // end so that it does not stay in the preferences.
    Engine::Prefs::DeleteKey("Tutfinished");
    Build<Tackle, InputShortPassBehaviour>();
    player->ActivateBehaviour("InputShortPassBehaviour");
    EXPECT_EQ(&At(1), player->ActiveBehaviour);
    EXPECT_EQ(1, Engine::Prefs::GetInt("Tutfinished"));
    EXPECT_EQ(1, LogLines().Count("chalana"));
    Engine::Prefs::DeleteKey("Tutfinished");
}

TEST_F(SelectionLoop, WhileABehaviourIsForcedOnlyForcedOnesAreAsked) {
    Answers(0, true);
    Tick(1.0f); // Tackle is active
    At(2).ForceBehaviour = true;
    Answers(2, true);
    // 1.1 is inside Tackle's hold, yet Position is asked and Tackle is not. Position gets false
    // because being forced does not make it the active behaviour.
    EXPECT_THAT(Tick(1.1f), ElementsAre("Position(false)")) << "not even the active behaviour";
    EXPECT_THAT(Tick(5.0f), ElementsAre("Position(false)")) << "long after the hold";
    EXPECT_EQ(&At(0), player->ActiveBehaviour);
    EXPECT_FLOAT_EQ(1.2f, player->NextBehaviour) << "the forced branch leaves the selection state alone";

    At(0).ForceBehaviour = true;
    // With two forced behaviours both are asked in list order, although Tackle already answers
    // true. It gets true because it is still the active one from the tick at 1.0.
    EXPECT_THAT(Tick(5.1f), ElementsAre("Tackle(true)", "Position(false)"));
}

TEST_F(SelectionLoop, AForcedBehaviourThatNoLongerActsLetsThePlayerGo) {
    At(1).ForceBehaviour = true;
    Answers(1, false);
    // The false answer clears the flag and ends the tick. The full scan follows on the next tick,
    // so a forced behaviour lets go by itself.
    EXPECT_THAT(Tick(2.0f), ElementsAre("Pass(false)"));
    EXPECT_FALSE(At(1).ForceBehaviour);
    EXPECT_THAT(Tick(2.1f), ElementsAre("Tackle(false)", "Pass(false)", "Position(false)"));
}

TEST_F(SelectionLoop, ABlockingAnimationStopsTheWholeTick) {
    Answers(0, true);
    // An animation of this kind ends the tick before a single behaviour is asked, while Pass_R
    // below does not block. The second tick can use the same time because the first one changed
    // nothing.
    player->Body().playing = {"Tackled"};
    EXPECT_THAT(Tick(1.0f), IsEmpty());
    player->Body().playing = {"Pass_R"};
    EXPECT_THAT(Tick(1.0f), ElementsAre("Tackle(false)"));
}

// A roll below the level's limit skips the tick and a roll equal to it decides. For Amateur the
// limit is 80: 79 skips, 80 decides. SemiPro changes over at 45 and WorldClass at 5, and the value
// 7 decides even on a roll of 0.
TEST_F(SelectionLoop, TheSkipRollFollowsTheSidesLevel) {
    struct Case {
        Data::AILevel level;
        int roll;
        bool decides;
    };
    const Case cases[] = {
        {Data::AILevel::Amateur, 0, false},       {Data::AILevel::Amateur, 79, false},
        {Data::AILevel::Amateur, 80, true},       {Data::AILevel::Amateur, 99, true},
        {Data::AILevel::SemiPro, 44, false},      {Data::AILevel::SemiPro, 45, true},
        {Data::AILevel::Professional, 24, false}, {Data::AILevel::WorldClass, 4, false},
        {Data::AILevel::WorldClass, 5, true},     {Data::AILevel::Legendary, 0, true},
        {static_cast<Data::AILevel>(7), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.level) << " roll " << c.roll);
        side->Team->AILevel = c.level;
        // Replaces the random source until the end of this pass of the loop, so each case sees its
        // own roll. No behaviour acts here, so no hold is carried from one case into the next.
        Engine::Random::ScopedTestSource rig([&] { return RollBits(c.roll); });
        EXPECT_EQ(c.decides, !Tick(1.0f).empty());
    }
}

TEST_F(SelectionLoop, TakingTheBallOrAResetFreesTheSelection) {
    Answers(1, true);
    Tick(1.0f);
    At(2).ForceBehaviour = true;
    // Taking the ball clears three things at once: the active behaviour, the hold time and the
    // forced flags. The new holder then starts with a fresh scan instead of finishing what he did
    // without the ball.
    player->OnBallHold();
    EXPECT_TRUE(player->IsHoldingBall);
    EXPECT_EQ(nullptr, player->ActiveBehaviour);
    EXPECT_EQ(0.0f, player->NextBehaviour);
    EXPECT_FALSE(At(2).ForceBehaviour);
    player->OnBallRelease();
    EXPECT_FALSE(player->IsHoldingBall);

    // Sets up an activation and a forced flag again, since ResetBehaviours has to clear the same
    // state without a change of ball.
    player->ActivateBehaviour("Pass");
    At(0).ForceBehaviour = true;
    player->ResetBehaviours();
    EXPECT_EQ(nullptr, player->ActiveBehaviour);
    EXPECT_EQ(0.0f, player->NextBehaviour);
    EXPECT_FALSE(At(0).ForceBehaviour);
}

/// The player's list is [Tackle, Pass, Walk]; Walk holds him. Runs `ticks` frames of `dt`
/// and says on which of them the walk acted.
class RestingWalk : public SelectionLoop {
protected:
    RestingWalk() { BuildWalk(); }
    // Called again for each case in the tests below, which gives a new Walk with no recorded
    // deltas and no rest left over from the case before.
    void BuildWalk() {
        Build<Tackle, Pass, Walk>();
        Answers(2, true);
        player->ShareTick(Players::TickContext{}); // the behaviours read his record
    }
    Walk& TheWalk() { return dynamic_cast<Walk&>(At(2)); }
    // Returns one character per tick, 'x' when some behaviour was asked and '.' when none was, so
    // "x.x" is act, rest, act. `before` runs ahead of each tick and can restore a state the loop
    // itself overwrites. The time is worked out from i instead of being added up, which keeps
    // rounding errors from growing.
    std::string Acts(int ticks, float from, float dt = 0.02f, const std::function<void(int)>& before = {}) {
        std::string acted;
        for (int i = 0; i < ticks; ++i) {
            if (before) {
                before(i);
            }
            // Moves the world on by a frame, which is how a rest can tell whether the next tick
            // follows directly.
            Step();
            player->SharedTick().deltaTime = dt;
            player->CurrentAct = Enums::Acts::Nothing; // as the upkeep leaves it each tick
            acted += Tick(from + dt * static_cast<float>(i)).empty() ? '.' : 'x';
        }
        return acted;
    }
};

// Seven ticks run from 10.0 to 10.12, inside the hold that ends at 10.2. The first act gets its
// own 0.02 and each later one 0.02 + 0.02 = 0.04, so the walk covers the full time although it
// runs half as often.
TEST_F(RestingWalk, AWalkActsEveryOtherTickWithTheRestedTickAddedToTheNext) {
    // Chosen by the scan at the first tick; held (no scan due) for the fifth of a second.
    EXPECT_EQ("x.x.x.x", Acts(7, 10.0f));
    ASSERT_EQ(4u, TheWalk().deltas.size());
    EXPECT_FLOAT_EQ(0.02f, TheWalk().deltas[0]) << "the scan's own tick";
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_FLOAT_EQ(0.04f, TheWalk().deltas[i]);
    }
    EXPECT_FLOAT_EQ(0.02f, player->SharedTick().deltaTime) << "the tick's own delta is left as it was";
    // The seventh tick acted, so this eighth one rests. CurrentAct was set to Nothing just before
    // it, so the value checked below was written by the rest itself.
    Acts(1, 10.14f);
    EXPECT_EQ(Enums::Acts::TacticalPositioning, player->CurrentAct) << "a rest shows what the walk does";
}

TEST_F(RestingWalk, NothingElseThatCouldTakeThePlayerWaitsForTheWalk) {
    struct Case {
        const char* what;
        std::function<void(PlayerBase&)> make;
        std::string acts;
    };
    const Case cases[] = {
        {"a scan due every tick", [](PlayerBase& p) { p.NextBehaviour = 1.0f; }, "xxxx"},
        {"with the ball", [](PlayerBase& p) { p.IsHoldingBall = true; }, "xxxx"},
        {"under the user", [](PlayerBase& p) { p.isInputControlled = true; }, "xxxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildWalk();
        Tick(10.0f); // the walk is chosen
        // The change is made before each tick, because a scan that finds a winner sets
        // NextBehaviour forward again. With 1.0 put back each time, a scan is due on all four
        // ticks.
        EXPECT_EQ(c.acts, Acts(4, 10.02f, 0.02f, [&](int) { c.make(*player); }));
    }
    // A forced behaviour is asked even on the walk's rest.
    BuildWalk();
    Tick(10.0f);
    At(0).ForceBehaviour = true;
    Answers(0, true);
    // 10.02 would be the walk's resting tick, but the forced Tackle is asked then and again at
    // 10.04.
    EXPECT_THAT(Tick(10.02f), ElementsAre("Tackle(false)"));
    EXPECT_THAT(Tick(10.04f), ElementsAre("Tackle(false)"));
}

// Acts at 10.0, rests at 10.02, then three frames pass. The tick at 10.1 starts a new rest instead
// of acting, and the next one acts with 0.02 + 0.02 = 0.04. Had the old rest been kept, the sum
// would be 0.06.
TEST_F(RestingWalk, ARestIsCarriedOnlyIntoTheVeryNextTick) {
    Tick(10.0f); // chosen
    Step();
    player->SharedTick().deltaTime = 0.02f;
    EXPECT_TRUE(Tick(10.02f).empty()) << "rests";
    Step(3); // held still a few frames: no selection loop ran
    player->SharedTick().deltaTime = 0.02f;
    EXPECT_TRUE(Tick(10.1f).empty()) << "a fresh rest, the old one is not carried";
    Step();
    EXPECT_FALSE(Tick(10.12f).empty());
    EXPECT_FLOAT_EQ(0.04f, TheWalk().deltas.back());
}

TEST_F(RestingWalk, FarFromTheBallAWalkRestsTwoTicksInARow) {
    // The player stands at the origin; the distance is read on the ground, the ball's height
    // left out.
    auto& ballObject = Make("Ball");
    // Without gravity the ball stays where a case puts it while Acts steps the world.
    ballObject.AddComponent<Engine::Physics::RigidBody>().SetUseGravity(false);
    auto& ball = ballObject.AddComponent<Balls::Ball>();
    struct Case {
        const char* what;
        Engine::Vector3 ball;
        std::string acts;
        float carried;
    };
    // The far line lies between 29.9 and 30.1. {20, 0, 20} is about 28.3 away and counts as near,
    // and a ball 40 straight above him is at ground distance 0. Beyond the line two rests go into
    // the next act: 3 x 0.02 = 0.06.
    const Case cases[] = {
        {"near the ball", {20.0f, 0.0f, 20.0f}, "x.x.x.x", 0.04f},
        {"just inside the far line", {29.9f, 0.0f, 0.0f}, "x.x.x.x", 0.04f},
        {"high above him", {0.0f, 40.0f, 0.0f}, "x.x.x.x", 0.04f},
        {"beyond the far line", {30.1f, 0.0f, 0.0f}, "x..x..x", 0.06f},
        {"across the pitch", {50.0f, 1.0f, 30.0f}, "x..x..x", 0.06f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildWalk();
        ball.SetPosition(c.ball);
        Players::TickContext tick;
        tick.ball = &ball;
        player->ShareTick(tick);
        EXPECT_EQ(c.acts, Acts(7, 10.0f));
        // Four for "x.x.x.x" and three for "x..x..x". The assertion after it keeps the loop below
        // inside the recorded deltas.
        const auto acted = static_cast<std::size_t>(std::count(c.acts.begin(), c.acts.end(), 'x'));
        ASSERT_EQ(acted, TheWalk().deltas.size());
        EXPECT_FLOAT_EQ(0.02f, TheWalk().deltas[0]) << "the scan's own tick";
        for (std::size_t i = 1; i < acted; ++i) {
            EXPECT_FLOAT_EQ(c.carried, TheWalk().deltas[i]);
        }
    }
    // A streak ends as soon as he comes near: the next tick acts with what was carried so far.
    BuildWalk();
    ball.SetPosition({50.0f, 0.0f, 0.0f});
    Players::TickContext tick;
    tick.ball = &ball;
    player->ShareTick(tick);
    EXPECT_EQ("x.", Acts(2, 10.0f));
    ball.SetPosition({5.0f, 0.0f, 0.0f});
    // At 10.02 he rested once with the ball far away, and 10.04 would have been his second rest.
    // With the ball now near he acts at once with 0.02 + 0.02, and then goes on with one rest
    // between acts.
    EXPECT_EQ("x.x", Acts(3, 10.04f));
    EXPECT_FLOAT_EQ(0.04f, TheWalk().deltas[1]);
    EXPECT_FLOAT_EQ(0.04f, TheWalk().deltas[2]);
}

// The counter holds the number of claims made on it, so the loop can learn from one number whether
// a behaviour is forced. The flag writes through a plain pointer, so the counter must outlive the
// flag or be detached with CountOn(nullptr).
TEST(ForceFlag, EachClaimIsCountedOnceOnTheCounterItCountsOnAndLeavesItWhenItGoes) {
    using Flag = BaseBehaviour::ForceFlag;
    int mine = 0;
    int other = 0;
    Flag a;
    a = true; // claimed before it counts anywhere
    // A claim made earlier is added at the moment of attaching, so mine goes from 0 to 1 without a
    // new assignment.
    a.CountOn(&mine);
    EXPECT_EQ(1, mine);
    a = true; // claimed again: still one claim
    EXPECT_EQ(1, mine);
    {
        Flag b;
        b.CountOn(&mine);
        b = true;
        EXPECT_EQ(2, mine);
        // The copy takes the value but not the counter. When the block ends, b takes its one claim
        // back and the copy takes none, so mine goes from 2 to 1.
        const Flag copy = b; // a copy claims, but on nobody
        EXPECT_TRUE(copy);
        EXPECT_EQ(2, mine);
    } // a claim that goes leaves the count
    EXPECT_EQ(1, mine);
    a.CountOn(&other); // moved to another list's player
    EXPECT_EQ(0, mine);
    EXPECT_EQ(1, other);
    a = false;
    EXPECT_EQ(0, other);
    a.CountOn(&mine);
    EXPECT_EQ(0, mine);
    a = true;
    EXPECT_EQ(1, mine);
    // Detaching takes the claim off the counter but leaves the flag set, as the last check shows.
    a.CountOn(nullptr);
    EXPECT_EQ(0, mine);
    EXPECT_TRUE(a);
}

TEST_F(SelectionLoop, AClaimMadeBeforeTheFirstTickOrAfterALongRunIsSeenAtOnce) {
    // The claims are counted when the list is first looked at, and every change after.
    At(2).ForceBehaviour = true;
    Answers(2, true);
    EXPECT_THAT(Tick(1.0f), ElementsAre("Position(false)"));
    At(2).ForceBehaviour = false;
    Answers(1, true);
    EXPECT_THAT(Tick(2.0f), ElementsAre("Tackle(false)", "Pass(false)"));
    // Five ticks from 2.05 to 2.09 inside Pass's hold, which ends at 2.2. They give the loop a run
    // without forced behaviours before the next claim is made.
    for (int i = 0; i < 5; ++i) {
        Tick(2.05f + 0.01f * static_cast<float>(i));
    }
    At(0).ForceBehaviour = true;
    Answers(0, true);
    EXPECT_THAT(Tick(2.5f), ElementsAre("Tackle(false)"));
    At(0).ForceBehaviour = false;
    Answers(0, false);
    // The forced Tackle left the selection state alone, so Pass is still the active one from 2.0.
    // Its hold is long over at 2.51, which is why both are asked with false in a fresh scan.
    EXPECT_THAT(Tick(2.51f), ElementsAre("Tackle(false)", "Pass(false)"));
}

/// Acts only for the ball's holder, as the holder's shots, passes and carries do.
class HolderPass : public ScriptedBehaviour {
public:
    bool OnlyForTheBallHolder() const override { return true; }
};

// The scan passes over such a behaviour without asking it, so its name is missing from the journal
// even though it would answer true. What counts is the ball's HolderPlayer, not the player's own
// IsHoldingBall.
TEST_F(SelectionLoop, TheScanAsksAHoldersBehaviourOnlyWhenTheBallNamesThePlayerItsHolder) {
    Build<Tackle, HolderPass, Position>();
    auto& ball = Make("Ball").AddComponent<Balls::Ball>();
    Players::TickContext tick;
    tick.ball = &ball;
    player->ShareTick(tick);
    Answers(1, true);
    // His own flag says he holds it, but the ball is loose, then another player's.
    player->IsHoldingBall = true;
    EXPECT_THAT(Tick(1.0f), ElementsAre("Tackle(false)", "Position(false)"));
    ball.HolderPlayer = stranger.get();
    EXPECT_THAT(Tick(2.0f), ElementsAre("Tackle(false)", "Position(false)"));
    EXPECT_EQ(nullptr, player->ActiveBehaviour);
    // With the pointer naming this player the same behaviour is asked, acts and becomes active.
    ball.HolderPlayer = player.get();
    EXPECT_THAT(Tick(3.0f), ElementsAre("Tackle(false)", "HolderPass(false)"));
    EXPECT_EQ(&At(1), player->ActiveBehaviour);
}

// Pass wins the scan at 1.0 with the debugger off, so nothing is traced. With it on, the held tick
// at 1.1 and the new scan at 2.0 leave one line of each kind.
TEST_F(SelectionLoop, TracesNeedTheBodysDebugger) {
    Answers(1, true);
    Tick(1.0f);
    EXPECT_EQ(0, LogLines().Count("[ProcessBehaviours] Active behaviour changed to => Pass"));
    player->Body().debugger = true;
    Tick(1.1f);
    Tick(2.0f);
    EXPECT_EQ(1, LogLines().Count("[ProcessBehaviours] Active behaviour => Pass"));
    EXPECT_EQ(1, LogLines().Count("[ProcessBehaviours] Active behaviour changed to => Pass"));
}

} // namespace
} // namespace Halvex::Tests
