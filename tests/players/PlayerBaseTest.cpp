/*
 * Checks how a player keeps its state current from tick to tick: a test arranges the player and a
 * tick context, calls Behave, then reads the player's fields and what the FakeBody recorded. Other
 * tests call the positioning, offside or movement methods directly. State carries over between
 * calls within a test, such as the time the next positioning mistake is due, so times must move
 * forward for a reroll to happen. Players are built against the side and the card assets, which
 * therefore have to be set up first.
 */
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/MatchTeam.h"
#include "match/balls/Ball.h"
#include "tests/players/PlayerTestKit.h"
#include "tests/support/HeadlessWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::PlayerBase;

/// A 100 × 60 pitch: the home goal at x = 0 facing +x, the away goal at x = 100 facing −x, a ball,
/// and a side whose players are built with the test body.
class PlayerUpkeep : public HeadlessWorld {
protected:
    // The side has to exist before Player runs, because that helper dereferences it. The assets
    // member is already constructed by the time this body starts.
    PlayerUpkeep() {
        side = &Make("Side").AddComponent<GameTeam>();
        side->Team = std::make_shared<MatchTeam>();
        ownGoal = &Goal(0.0f, 90.0f);
        targetGoal = &Goal(100.0f, -90.0f);
        ball = &Make("Ball").AddComponent<Balls::Ball>();
        ball->SetPosition({60.0f, 0.0f, 20.0f});
        player = Player(Data::Positions::ST, 9, 50);
    }

    // A z of 30 centres the goal on the 60-wide pitch. The yaw decides which way the goal faces,
    // and the attack direction is derived from that.
    GoalNet& Goal(float x, float yaw) {
        auto& o = Make("Goal");
        o.GetTransform().SetPosition({x, 0.0f, 30.0f});
        o.GetTransform().SetRotation(Engine::Euler(0.0f, yaw, 0.0f));
        return o.AddComponent<GoalNet>();
    }
    // The behaviour list is empty, so what a test sees after Behave comes from the player's own
    // upkeep and not from a behaviour's decision.
    std::unique_ptr<ListedPlayer> Player(Data::Positions position, int number, int skills) {
        return std::make_unique<ListedPlayer>(
            *side, PlayerAssets::Card(position, number, skills),
            std::vector<std::unique_ptr<Players::Behaviours::BaseBehaviour>>{});
    }
    // Describes a side defending the goal at x = 0, with a step of 0.025 s. Tests that need an
    // attacking side or the mirrored direction change the returned copy.
    Players::TickContext Tick(float time, float offsideLine = 70.0f) {
        Players::TickContext t;
        t.time = time;
        t.deltaTime = 1.0f / 40.0f;
        t.fieldEndX = 100;
        t.fieldEndY = 60;
        t.teamBehaviour = Tactics::TeamBehaviour::Defending;
        t.offsideLine = offsideLine;
        t.ball = ball;
        t.goalNet = ownGoal;
        t.targetGoalNet = targetGoal;
        return t;
    }

    PlayerAssets assets;
    GameTeam* side = nullptr;
    GoalNet* ownGoal = nullptr;
    GoalNet* targetGoal = nullptr;
    Balls::Ball* ball = nullptr;
    // Declared last so that it is destroyed first, while the assets member is still alive.
    std::unique_ptr<ListedPlayer> player;
};

TEST_F(PlayerUpkeep, APlayerGetsABoundBodyWithItsPhysicsOff) {
    FakeBody& body = player->Body();
    EXPECT_EQ(player.get(), body.player);
    EXPECT_EQ(9, body.number);
    EXPECT_EQ(1, body.bindings);
    EXPECT_FALSE(body.physics) << "until the kick-off placement";
    EXPECT_EQ(&body.GetObject(), player->body.Get());
    EXPECT_EQ(Vector3(0.0f), player->Position()) << "made at the origin";
    EXPECT_EQ(side, player->team);
    EXPECT_EQ(50, player->ActualReaction) << "the card's ratings";
    EXPECT_FALSE(player->IsGK);
    EXPECT_TRUE(Player(Data::Positions::GK, 1, 50)->IsGK);

    // Taken before Dispose, so the check on the destroyed object doesn't depend on what Dispose
    // leaves in the player's own handle.
    Engine::Object* bodyObject = player->body.Get();
    player->Dispose();
    EXPECT_TRUE(bodyObject->IsDestroyed());
    EXPECT_EQ(nullptr, player->PlayerController());
}

TEST_F(PlayerUpkeep, WithoutABodyTemplateAPlayerHasNoBodyAndSaysSo) {
    // The template is replaced by one without a body entry before the new player is built. The
    // fixture's own player already got its body from the earlier template.
    assets.root.Write("Singletons/PlayerBodyTemplate", R"({"$type": "PlayerBodyTemplate"})");
    Engine::ResourceStore::SetRoot(assets.root.Path());
    PlayerAssets::Forget();
    auto bodiless = Player(Data::Positions::CB, 4, 50);
    EXPECT_EQ(nullptr, bodiless->PlayerController());
    EXPECT_FALSE(bodiless->body);
    EXPECT_FALSE(bodiless->IsPhysicsEnabled());
    bodiless->Stop(0.1f); // nothing to stop, nothing to crash
    EXPECT_EQ(Vector3(0.0f), bodiless->Velocity());
    // One error in total: the calls on the bodiless player above add no further ones.
    EXPECT_EQ(1, LogLines().CountContaining("names no body template", Engine::LogLevel::Error));
}

TEST_F(PlayerUpkeep, ACaughtOffsideFlagShowsTheMarker) {
    // Written like a plain field, yet the assignment also reaches the body, which is how the
    // marker follows the flag.
    player->CaughtInOffside = true;
    EXPECT_TRUE(player->Body().offsideShown);
    EXPECT_TRUE(player->CaughtInOffside);
    player->CaughtInOffside = false;
    EXPECT_FALSE(player->Body().offsideShown);
    // Two assignments make two calls; reading the flag in between adds none.
    EXPECT_EQ(2, player->Body().offsideCalls);
}

TEST_F(PlayerUpkeep, TheTickSetsOffsideTargetAttackDirectionAndProgress) {
    struct Case {
        const char* name;
        float x;
        bool offside;
    };
    for (const Case c : {Case{"behind the line", 69.0f, false}, Case{"exactly on the line", 70.0f, false},
                         Case{"beyond the line", 70.5f, true}}) {
        SCOPED_TRACE(c.name);
        player->SetPosition({c.x, 0.0f, 30.0f});
        player->Behave(Tick(1.0f));
        EXPECT_EQ(c.offside, player->IsInOffside);
    }
    EXPECT_EQ(Vector3(100.0f, 0.0f, 30.0f), player->TargetGoalNet);
    EXPECT_NEAR(1.0f, player->toGoalXDirection, 1e-6f) << "the own goal faces +x";
    // The last case left the player at x = 70.5, and 70.5 / 100 gives 0.705.
    EXPECT_NEAR(0.705f, player->PlayerFieldProgress, 1e-5f);
    // Compared with the field and not with 1, since the direction comes from a rotation and is
    // only close to a whole number.
    EXPECT_EQ(Vector3(player->toGoalXDirection, 0.0f, 0.0f), player->GoalDirection());

    // The other side attacks toward x = 0: progress counts from x = 100.
    Players::TickContext mirrored = Tick(1.0f, 30.0f);
    // Swapping the goals alone turns the attack round. At x = 80 the progress is (100 - 80) / 100
    // = 0.2, and with the line at 30 offside now means x below 30, so 80 is onside although it is
    // the larger number.
    std::swap(mirrored.goalNet, mirrored.targetGoalNet);
    player->SetPosition({80.0f, 0.0f, 30.0f});
    player->Behave(mirrored);
    EXPECT_NEAR(-1.0f, player->toGoalXDirection, 1e-6f);
    EXPECT_NEAR(0.2f, player->PlayerFieldProgress, 1e-5f);
    EXPECT_FALSE(player->IsInOffside);
}

TEST_F(PlayerUpkeep, TheTickCarriesTheBallAndAimsTheHead) {
    auto mark = Player(Data::Positions::CB, 5, 50);
    mark->SetPosition({40.0f, 0.0f, 10.0f});
    player->SetPosition({50.0f, 0.0f, 30.0f});
    FakeBody& body = player->Body();

    Players::TickContext tick = Tick(1.0f);
    tick.isInputControlled = true;
    player->Behave(tick);
    EXPECT_EQ(1, body.ups);
    EXPECT_TRUE(player->isInputControlled);
    EXPECT_EQ(Vector3(60.0f, 0.0f, 20.0f), body.headTarget) << "the ball";

    player->IsHoldingBall = true;
    player->Behave(Tick(1.1f));
    // A holder looks ahead and not at the ball: ten units along his facing and two up.
    EXPECT_EQ(player->Position() + body.Forward() * 10.0f + Vector3(0.0f, 2.0f, 0.0f), body.headTarget);

    player->IsHoldingBall = false;
    player->MarkingTarget = mark.get();
    player->Behave(Tick(1.2f));
    EXPECT_EQ(mark->Position(), body.headTarget) << "defending: the marked opponent";

    // MarkingTarget is still set here, so getting the ball as head target shows that an attacking
    // side ignores it.
    Players::TickContext attacking = Tick(1.3f);
    attacking.teamBehaviour = Tactics::TeamBehaviour::Attacking;
    player->Behave(attacking);
    EXPECT_EQ(Vector3(60.0f, 0.0f, 20.0f), body.headTarget) << "attacking without a chaser: the ball";
    // The chaser is used for one tick and then dropped, so it has to be set again before each tick
    // that should follow it.
    player->chaserTarget = mark.get();
    player->Behave(attacking);
    EXPECT_EQ(mark->Position(), body.headTarget);
    EXPECT_EQ(nullptr, player->chaserTarget) << "cleared every tick";
}

TEST_F(PlayerUpkeep, ThePositioningMistakeIsRerolledEveryThreeSecondsAndFrozenWithTheBall) {
    auto sharp = Player(Data::Positions::CB, 4, 99);
    Vector3 previous = sharp->PositioningMistake;
    int changes = 0;
    // Steps of 3 s make a reroll due on each call. A roll can repeat the one before it, so the
    // test asks for more than 50 changes and not for 200.
    for (int i = 0; i < 200; ++i) {
        sharp->RandomizePositioningMistake(static_cast<float>(i) * 3.0f);
        const Vector3 m = sharp->PositioningMistake;
        EXPECT_LE(std::fabs(m.x), 0.2f + 1e-6f);
        EXPECT_LE(std::fabs(m.z), 0.2f + 1e-6f);
        EXPECT_EQ(0.0f, m.y);
        changes += m != previous ? 1 : 0;
        previous = m;
    }
    EXPECT_GT(changes, 50);
    // At 99 the roll is 99 and each axis draws a whole number of tenths from [99 - 101, 100 - 99]:
    // the range is lopsided, a tenth more to one side than to the other.
    std::set<long> tenthsX;
    std::set<long> tenthsZ;
    // Counting goes on from 200 because the last call at 597 s put the next reroll at 600 s;
    // starting again from zero would leave the mistake unchanged.
    for (int i = 200; i < 600; ++i) {
        sharp->RandomizePositioningMistake(static_cast<float>(i) * 3.0f);
        // Rounding ten times the value recovers the whole number that was drawn, free of float
        // error.
        tenthsX.insert(std::lround(sharp->PositioningMistake.x * 10.0f));
        tenthsZ.insert(std::lround(sharp->PositioningMistake.z * 10.0f));
    }
    EXPECT_EQ((std::set<long>{-2, -1, 0, 1}), tenthsX);
    EXPECT_EQ((std::set<long>{-2, -1, 0, 1}), tenthsZ);

    auto sloppy = Player(Data::Positions::CB, 4, 50);
    float widest = 0.0f;
    for (int i = 0; i < 400; ++i) {
        sloppy->RandomizePositioningMistake(static_cast<float>(i) * 3.0f);
        widest = std::max(
            {widest, std::fabs(sloppy->PositioningMistake.x), std::fabs(sloppy->PositioningMistake.z)});
    }
    // A roll of 50 gives [50 - 101, 100 - 50], which is -51 to 50 tenths, so 5.1 is the widest
    // possible mistake.
    EXPECT_LE(widest, 5.1f + 1e-5f);
    EXPECT_GT(widest, 2.0f);

    player->Behave(Tick(0.0f));
    const Vector3 first = player->PositioningMistake;
    EXPECT_FLOAT_EQ(3.0f, player->nextPositionMistakeCalculation);
    player->Behave(Tick(2.9f));
    EXPECT_EQ(first, player->PositioningMistake);
    player->IsHoldingBall = true;
    // Time 10 is well past the due time of 3, but holding the ball leaves both the mistake and the
    // due time untouched.
    player->Behave(Tick(10.0f));
    EXPECT_EQ(first, player->PositioningMistake) << "frozen while he holds the ball";
    EXPECT_FLOAT_EQ(3.0f, player->nextPositionMistakeCalculation);
}

TEST_F(PlayerUpkeep, APositioningBeyondTheScaleRollsAsTheBest) {
    // A card above 99 (a curve above 1) would invert the roll's range.
    Engine::KeyframeCurve doubled = Engine::KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 2.0f}});
    EngineOptions::PlayerSkillCurves curves;
    curves.PositioningCurve = doubled;
    auto raw = std::make_shared<Database::PlayerEntry>();
    // 80 is read at 0.8 on the curve, which gives 1.6 and so a rating of 160. Unlimited, the range
    // would be [160 - 101, 100 - 160], or 59 to -60, with its low end above its high end.
    raw->positioning = 80;
    auto card = std::make_shared<MatchPlayer>(4, raw, Data::Positions::CB, curves);
    ASSERT_EQ(160, card->ActualPositioning());
    ListedPlayer p(*side, card, {});
    for (int i = 0; i < 50; ++i) {
        p.RandomizePositioningMistake(static_cast<float>(i) * 3.0f);
        EXPECT_LE(std::fabs(p.PositioningMistake.x), 0.2f + 1e-6f);
    }
}

TEST_F(PlayerUpkeep, OffsideIsStrictAndTheFormationSpotIsCorrectedAndClamped) {
    EXPECT_FALSE(PlayerBase::IsPositionOffside({70.0f, 0.0f, 30.0f}, *targetGoal, 70.0f).first);
    EXPECT_TRUE(PlayerBase::IsPositionOffside({70.01f, 0.0f, 30.0f}, *targetGoal, 70.0f).first);
    // The second value depends on the line and the goal, not on the spot passed in: x = 0 still
    // yields 70 - 1 = 69.
    EXPECT_NEAR(69.0f, PlayerBase::IsPositionOffside({0.0f, 0.0f, 0.0f}, *targetGoal, 70.0f).second, 1e-5f)
        << "one metre back toward the pitch";

    // The tick comes first because it rolls a mistake of its own, which would overwrite the fixed
    // one set next.
    player->Behave(Tick(0.0f));
    player->PositioningMistake = Vector3(0.5f, 0.25f, -1.0f);
    struct Case {
        const char* name;
        Vector3 spot;
        Vector3 expected;
    };
    // The order is offside correction, then mistake, then clamp. From x = 120 the spot goes back
    // to 69 and the mistake makes it 69.5; z = 61 becomes 60, where clamping first would have
    // given 59. Height takes the mistake but no clamp, hence -0.75.
    const Case cases[] = {
        {"onside", {60.0f, 0.0f, 30.0f}, {60.5f, 0.25f, 29.0f}},
        // Tested a metre further forward: 69.5 becomes 70.5, beyond the line, so back to 69.
        {"a metre short of the line", {69.5f, 0.0f, 30.0f}, {69.5f, 0.25f, 29.0f}},
        {"beyond the pitch", {120.0f, 3.0f, 61.0f}, {69.5f, 3.25f, 60.0f}},
        {"before the own line", {-4.0f, -1.0f, 0.5f}, {0.0f, -0.75f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 got = player->CorrectFieldPosition(c.spot, 100, 60, 70.0f, *targetGoal);
        EXPECT_NEAR(c.expected.x, got.x, 1e-4f);
        EXPECT_NEAR(c.expected.y, got.y, 1e-4f);
        EXPECT_NEAR(c.expected.z, got.z, 1e-4f);
    }
}

TEST_F(PlayerUpkeep, ReadingsAndMovementGoThroughTheBody) {
    FakeBody& body = player->Body();
    body.direction = Vector3(0.0f, 0.0f, 1.0f);
    body.moveSpeed = 4.0f;
    EXPECT_EQ(Vector3(0.0f, 0.0f, 4.0f), player->Velocity());
    player->FocusToBall(0.1f, *ball);
    EXPECT_EQ(ball->Position() - player->Position(), body.lastLook);
    // Cleared so that a look left over from the first call can't be mistaken for a new one.
    body.lastLook = Vector3(0.0f);
    player->IsHoldingBall = true;
    player->FocusToBall(0.1f, *ball);
    EXPECT_EQ(Vector3(0.0f), body.lastLook) << "a holder keeps his facing";

    player->animatorVertical = 1.0f;
    player->InstantStop();
    // An instant stop is passed to the body as an infinite amount, not as a separate call.
    EXPECT_TRUE(std::isinf(body.lastStop));
    EXPECT_EQ(0.0f, player->animatorVertical);
    EXPECT_EQ(Vector3(0.0f), body.movementAnimation);

    // Moved on the body directly, to show that the player reads its position from there and keeps
    // no copy of its own.
    body.SetInstantPosition(Vector3(3.0f, 0.0f, -2.0f));
    EXPECT_EQ(Vector3(3.0f, 0.0f, -2.0f), player->Position()) << "where the body stands";
    player->Dispose();
    EXPECT_EQ(Vector3(0.0f), player->Position()) << "no body: the origin";
}

} // namespace
} // namespace Halvex::Tests
