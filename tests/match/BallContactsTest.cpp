// Around the ball: where a player can reach it, its physics contacts with players and goal
// parts, the trigger zones around the pitch, and its reaction to a goal. Contacts and zones
// run on the real physics; each frame here is exactly one fixed step.

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Layers.h"
#include "framework/events/EventManager.h"
#include "match/balls/Ball.h"
#include "players/PlayerBodyTemplate.h"
#include "tests/match/BallFixture.h"
#include "tests/players/PlayerTestKit.h"

#include <cmath>
#include <gmock/gmock.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Balls::Ball;
using Engine::Vector3;
using ::testing::ElementsAre;

// Compares coordinate by coordinate, so a failure shows which axis is off. A tolerance of 0
// demands exactly equal values.
void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

class BallContacts : public BallFixture {
protected:
    /// A ball squeezed against a wall at x = 49.5 by a player whose capsule is 1 cm away.
    static constexpr float SQUEEZED_X = 49.5f + BALL_RADIUS + 0.001f;
    // Adds the ball's other radius, the 1 cm gap and the capsule radius of 0.3 that SetSide gives
    // its players. If that radius changes there, this sum has to follow.
    static constexpr float PRESSER_X = SQUEEZED_X + BALL_RADIUS + 0.01f + 0.3f;

    // With a frame step of 0.02 s at time scale 1, frame counts in these tests convert directly to
    // time: 150 frames are 3 s and 11 frames are 0.22 s.
    BallContacts() {
        World().GetClock().SetTimeScale(1.0f);
        World().GetClock().SetFrameStep(0.02);
    }

    /// A static box standing on the ground below x = `faceX`, its face toward +x.
    void MakeWall(float faceX, float z) {
        // The box is 1 m thick and centred half a metre behind the face, so the face lies exactly
        // at faceX. Centred at height 1 and 2 m tall, it stands on the ground at y = 0.
        Engine::Object& wall = Make("Wall");
        wall.GetTransform().SetPosition({faceX - 0.5f, 1.0f, z});
        wall.AddComponent<Engine::Physics::BoxCollider>().SetSize({1.0f, 2.0f, 4.0f});
    }
    /// Runs until the ball has a last toucher; false when nobody touched it in `frames`.
    bool RunUntilTouched(int frames = 150) {
        // The last toucher must be empty beforehand, or the condition already holds without a new
        // contact. Tests that call this repeatedly reset the ball or forget the players first.
        return RunUntil([&] { return ball->LastTouchedPlayer != nullptr; }, frames);
    }
};

// Prediction -------------------------------------------------------------------------------------

TEST_F(BallContacts, TheReachPointOfAStillBallIsItsGroundPoint) {
    SetSide(*home, {{{45, 0, 30}}, {{80, 0, 5}}, {{50, 0, 31}}});
    BallAt({40.0f, 1.7f, 22.0f});
    BallBody().SetUseGravity(false);
    for (TestPlayer* p : homePlayers) {
        for (float relaxation : {0.0f, 3.0f, 20.0f}) {
            // The tolerance is 0 because a ball without velocity has no lead to add: x and z come
            // back unchanged and the height of 1.7 is dropped to the ground. Neither the player's
            // distance nor the relaxation may alter that.
            ExpectNear({40.0f, 0.0f, 22.0f}, ball->BallPosition(*p, relaxation), 0.0f);
        }
    }
}

TEST_F(BallContacts, TheReachPointLeadsAMovingBallByTheAngleToItsFullFlight) {
    prediction["BallPrediction_Angle_Pow"] = 1.0f;
    // Powers of 1 and simple factors keep the formula linear, so the expected values can be worked
    // out by hand. The per-distance factor of 0 takes that term out altogether.
    prediction["BallPrediction_Angle_Mod"] = 0.001f;
    prediction["BallPrediction_Velocity_Pow"] = 1.0f;
    prediction["BallPrediction_Velocity_Mod"] = 1.0f;
    prediction["BallPrediction_Velocity_Per_Distance_Mod"] = 0.0f;
    prediction["BallPrediction_Velocity_YPow"] = 1.0f;
    prediction["BallPrediction_Velocity_YMod"] = 0.5f;
    prediction["BallPrediction_Velocity_Height_Mod_As_Minus"] = 0.1f; // K = 0.5 - 1.8 x 0.1
    WriteSettings();
    // The chaser stands 10 m away from the ball along both x and z, which gives the ground
    // distance of 14.14 and an angle of 45 degrees to a ball rolling along +x.
    TestPlayer& chaser = *SetSide(*home, {{{60, 0, 40}}})[0];
    BallAt({50.0f, BALL_RADIUS, 30.0f});
    struct Case {
        const char* name;
        Vector3 velocity;
        float x;
    };
    const Case cases[] = {
        // D = 14.14, |A| = 45: E = 14.14 x 10 x 45 / 1000, lead = 10 E.
        {"rolling", {10, 0, 0}, 113.6396f},
        // The angle is taken between the full vectors (60 degrees), not their ground shadows
        // (45): E = 12, offset 169.71, lift 10 x 169.71 x 0.32 along the flight.
        {"lofted", {10, 10, 0}, 762.7636f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BallBody().SetVelocity(c.velocity);
        ExpectNear({c.x, 0.0f, 30.0f}, ball->Predicter(chaser, 0.0f), 2e-3f);
    }

    // The lead grows with the speed's own power: squared, 100 instead of 10.
    prediction["BallPrediction_Velocity_Pow"] = 2.0f;
    WriteSettings();
    BallBody().SetVelocity({10, 0, 0});
    // E becomes 14.14 x 100 x 45 / 1000 = 63.64, and the lead 10 x 63.64 = 636.4 is added to the
    // ball's x of 50. The tolerance is wider than above because the result is a float of several
    // hundred that went through more multiplication.
    ExpectNear({686.396f, 0.0f, 30.0f}, ball->Predicter(chaser, 0.0f), 2e-2f);
}

TEST_F(BallContacts, ACrossIsMetAlongItsFlightAndADownwardOneStaysFinite) {
    // Without the angle term the meeting point stays on the line of flight, and what remains is
    // the sum of the height and distance terms.
    crossPrediction["Angle_Mod"] = 0.0f;
    crossPrediction["CrossHeight_Pow"] = 0.5f;
    crossPrediction["CrossHeight_Mod"] = 1.0f;
    crossPrediction["DistanceToBallPow"] = 1.0f;
    crossPrediction["DistanceToBallMod"] = 1.0f;
    crossPrediction["Velocity_Height_Mod_As_Minus"] = 0.1f;
    WriteSettings();
    TestPlayer& header = *SetSide(*home, {{{64, 0, 30}}})[0];
    ball->SetIsOnCrossMode(true);
    ball->CrossTarget = {60.0f, 0.0f, 30.0f};
    BallBody().SetVelocity({5.0f, 0.0f, 0.0f});

    // T + dir x (0 - 1.8 x 0.1 + sqrt(4) + |p - T|).
    ball->crossHeight = 4.0f;
    // The player is 4 m from the target and the root of 4 is 2, so the offset is -0.18 + 2 + 4 =
    // 5.82 beyond x = 60.
    ExpectNear({65.82f, 0.0f, 30.0f}, ball->BallPosition(header, 0.0f), 1e-4f);

    // Launched downward: no root of a negative speed, the height term counts as 0.
    ball->crossHeight = -3.0f;
    const Vector3 downward = ball->BallPosition(header, 0.0f);
    EXPECT_TRUE(Engine::IsFinite(downward));
    // With the height term at 0 the offset is -0.18 + 4 = 3.82. The finite check comes first
    // because a root of -3 would give NaN, which would spread to the whole point.
    ExpectNear({63.82f, 0.0f, 30.0f}, downward, 1e-4f);
}

TEST_F(BallContacts, OnePredictionOfTheMomentGivesEveryPlayerTheReachPointHisOwnWouldGive) {
    // Everything on, so that each term of the reach point depends on the player.
    prediction["RelaxationToVelocityCurve"] = Linear(0.0f, 1.0f, 10.0f, 0.5f);
    prediction["BallPrediction_Angle_Pow"] = 1.2f;
    prediction["BallPrediction_Angle_Mod"] = 0.002f;
    prediction["BallPrediction_Angle_Effect_DistanceCurve"] = Linear(0.0f, 1.0f, 40.0f, 0.25f);
    prediction["BallPrediction_Velocity_Pow"] = 1.1f;
    prediction["BallPrediction_Velocity_Mod"] = 0.8f;
    prediction["BallPrediction_Velocity_Per_Distance_Mod"] = 0.05f;
    prediction["BallPrediction_Velocity_YPow"] = 0.9f;
    prediction["BallPrediction_Velocity_YMod"] = 0.5f;
    prediction["BallPrediction_Velocity_Height_Mod_As_Minus"] = 0.1f;
    crossPrediction["Angle_Mod"] = 0.01f;
    crossPrediction["DistToAngle_Pow"] = 0.5f;
    crossPrediction["Angle_Pow"] = 1.0f;
    crossPrediction["CrossHeight_Pow"] = 0.5f;
    crossPrediction["CrossHeight_Mod"] = 1.0f;
    crossPrediction["DistanceToBallPow"] = 1.0f;
    crossPrediction["DistanceToBallMod"] = 0.5f;
    WriteSettings();
    // Three players at clearly different distances and angles from the ball, so a value wrongly
    // carried from one to the next would show in the comparison.
    const std::vector<TestPlayer*> side = SetSide(*home, {{{60, 0, 40}}, {{35, 0, 22}}, {{52, 0, 12}}});
    BallAt({50.0f, 1.2f, 30.0f});
    BallBody().SetUseGravity(false);
    struct Moment {
        const char* name;
        Vector3 velocity;
        float relaxation;
        bool cross;
    };
    const Moment moments[] = {
        {"rolling", {10, 0, 3}, 0.0f, false},
        {"lofted, relaxed", {-6, 8, 4}, 4.0f, false},
        {"a cross", {7, 2, -5}, 0.0f, true},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        BallBody().SetVelocity(m.velocity);
        ball->SetIsOnCrossMode(m.cross);
        ball->CrossTarget = {58.0f, 0.0f, 26.0f};
        ball->crossHeight = 6.0f;
        // Built once per moment, after velocity, cross mode, target and height are set, since it
        // is taken from the ball's state at this instant. A change to the ball after this line
        // would make it differ from the players' own predictions.
        const Ball::Prediction shared = ball->PredictionFor(m.relaxation);
        std::vector<Vector3> points;
        for (TestPlayer* p : side) {
            const Vector3 own = ball->BallPosition(*p, m.relaxation);
            const Vector3 fromShared = ball->Predicter(*p, p->Position(), shared);
            // Exact equality rather than a tolerance: both ways have to run the same arithmetic,
            // so that sharing a prediction can't change which player is judged nearest.
            EXPECT_EQ(own.x, fromShared.x);
            EXPECT_EQ(own.z, fromShared.z);
            points.push_back(fromShared);
        }
        // The players are met at different points: nothing of one player's was kept.
        EXPECT_NE(points[0], points[1]);
        EXPECT_NE(points[1], points[2]);
    }
}

// Player contacts --------------------------------------------------------------------------------

TEST_F(BallContacts, OnlyAPlayingPlayerWithPhysicsOnAndNotCaughtOffsideTakesTheBall) {
    // The last two columns separate two outcomes of a contact. A row is recorded when the ball
    // notes the player as last toucher, and taken when the player is also asked to control the
    // ball and becomes its holder.
    struct Case {
        const char* name;
        MatchStatus flags;
        bool physics;
        bool caughtOffside;
        bool recorded;
        bool taken;
    };
    const Case cases[] = {
        {"takes it", MatchStatus::Playing, true, false, true, true},
        {"caught offside: only the last toucher", MatchStatus::Playing, true, true, true, false},
        {"physics off: only the last toucher", MatchStatus::Playing, false, false, true, false},
        {"not playing: nothing", MatchStatus::WaitingForKickOff, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPlayer& player = *SetSide(*home, {{{52, 0, 30}, c.physics}})[0];
        // Set after SetSide, which makes a new player for each row, and before play begins, so the
        // first contact already sees it.
        player.CaughtInOffside = c.caughtOffside;
        SetFlags(c.flags);
        ball->ResetBall({50.0f, 0.0f, 30.0f});
        RunFor(0.3); // past the reset's hold block
        // The ball is put back because it may have moved during the wait. From here it covers the
        // gap to the player at 6 m/s in about a third of a second, well within the 60 frames
        // allowed.
        BallAt({50.0f, BALL_RADIUS, 30.0f});
        BallBody().SetVelocity({6.0f, 0.0f, 0.0f});
        events->lines.clear();

        // The row that isn't recorded runs through all 60 frames, so the absence of a touch is
        // seen over 1.2 s rather than in a single step.
        EXPECT_EQ(c.recorded, RunUntilTouched(60));
        if (c.recorded) {
            EXPECT_EQ(&player, ball->LastTouchedPlayer);
        }
        EXPECT_EQ(c.taken ? &player : nullptr, ball->HolderPlayer);
        EXPECT_EQ(c.taken ? 1 : 0, player.touches);
        if (c.taken) {
            ASSERT_THAT(events->lines, ElementsAre("Control"));
            EXPECT_GT(events->powers[0], 0.0f) << "the contact impulse";
            // The reported touch height is that of the ball's centre, which is one radius while it
            // rolls on the ground.
            EXPECT_NEAR(BALL_RADIUS, player.lastTouchHeight, 0.02f);
            EXPECT_GT(player.lastTouchSpeed, 1.0f);
            // The player is destroyed by ClearSide below, so the ball lets go of him first.
            ball->Release();
        } else {
            EXPECT_TRUE(events->lines.empty());
        }
        ClearSide(*home);
    }
}

TEST_F(BallContacts, ABodyControllerNamesThePlayerAndItsPhysicsSwitchDecides) {
    // A body made from the body template: its controller's switch says physics off while its
    // rigid body is still dynamic, and the switch is what counts.
    Engine::ObjectTemplates::Register("Test/BallTouchBody", []() -> Engine::Object& {
        Engine::Object& o = Engine::Object::Create("TouchBody");
        o.SetLayer(Engine::Physics::LayerIndex("Player"));
        // The test reaches into this component to flip the physics switch. The rigid body is never
        // made kinematic, so switch and body disagree while the switch is off.
        o.AddComponent<FakeBody>();
        auto& rigidBody = o.AddComponent<Engine::Physics::RigidBody>();
        rigidBody.SetMass(75.0f);
        rigidBody.SetConstraints(Engine::Physics::BodyConstraints::FreezePositionY |
                                 Engine::Physics::BodyConstraints::FreezeRotation);
        auto& capsule = o.AddComponent<Engine::Physics::CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0.0f, 0.9f, 0.0f});
        return o;
    });
    root.Write("Singletons/PlayerBodyTemplate",
               R"({"$type": "PlayerBodyTemplate", "PlayerController": {"$asset": "Test/BallTouchBody"}})");
    // The template is a singleton that may already be loaded. It has to be forgotten after the
    // file is written and before the player is built, or the player could get a body from the
    // earlier template.
    Players::PlayerBodyTemplate::ForgetCurrentForTests();
    std::vector<std::unique_ptr<Players::PlayerBase>> made;
    made.push_back(std::make_unique<Players::PlayerBase>(home, PlayerAssets::Card(Data::Positions::CB),
                                                         std::shared_ptr<Engine::Material>()));
    // The reference stays good after the vector is moved into the team, because moving a
    // unique_ptr doesn't move the player it owns.
    Players::PlayerBase& player = *made[0];
    home->SetPlayers(std::move(made));
    auto* body = player.body->GetComponent<FakeBody>();
    ASSERT_NE(nullptr, body);
    ASSERT_FALSE(player.IsPhysicsEnabled());
    player.SetPosition({52.0f, 0.0f, 30.0f});
    Play();

    // Off comes first, so the ball is still free when the second pass starts. That pass also needs
    // the reset to clear the last toucher, since the same player is expected again.
    for (bool physics : {false, true}) {
        SCOPED_TRACE(physics ? "physics on" : "physics off");
        body->physics = physics;
        ball->ResetBall({50.0f, 0.0f, 30.0f});
        RunFor(0.3);
        BallAt({50.0f, BALL_RADIUS, 30.0f});
        BallBody().SetVelocity({6.0f, 0.0f, 0.0f});
        ASSERT_TRUE(RunUntilTouched(60));
        EXPECT_EQ(&player, ball->LastTouchedPlayer);
        EXPECT_EQ(physics ? &player : nullptr, ball->HolderPlayer);
    }
    // Ball and template singleton both outlast this body: the ball drops its pointers to the
    // player, and the template is forgotten so that later tests load their own.
    ball->ForgetPlayers();
    Players::PlayerBodyTemplate::ForgetCurrentForTests();
}

TEST_F(BallContacts, AColliderOnThePlayerLayerWithoutAPlayerIsNoTouch) {
    Engine::Object& stray = Make("Stray");
    stray.SetLayer(Engine::Physics::LayerIndex("Player"));
    stray.GetTransform().SetPosition({52.0f, 0.0f, 30.0f});
    auto& shape = stray.AddComponent<Engine::Physics::CapsuleCollider>();
    shape.SetRadius(0.3f);
    shape.SetHeight(1.8f);
    shape.SetCenter({0.0f, 0.9f, 0.0f});
    Play();
    BallBody().SetVelocity({6.0f, 0.0f, 0.0f});
    RunFor(0.6);
    // The capsule's near side is at 52 - 0.3 = 51.7. Unhindered, the ball would have travelled
    // about 3.6 m in 0.6 s and passed it, so this proves a contact took place and the null checks
    // below mean something.
    EXPECT_LT(ball->Position().x, 51.7f) << "it was in the way";
    EXPECT_EQ(nullptr, ball->LastTouchedPlayer);
    EXPECT_EQ(nullptr, ball->HolderPlayer);
    EXPECT_TRUE(events->lines.empty());
}

TEST_F(BallContacts, TouchesAreExaminedAtMostOnceAQuarterSecond) {
    // A player who never controls it keeps the ball squeezed against a wall: the contact lasts,
    // but its touches are looked at 0.25 s apart (to the next fixed step).
    TestPlayer& presser = *SetSide(*home, {{{PRESSER_X, 0, 30}}})[0];
    // A player who took the ball would become its holder and end the free contact that this test
    // has to keep going.
    presser.takes = false;
    MakeWall(49.5f, 30.0f);
    BallAt({SQUEEZED_X, BALL_RADIUS, 30.0f});
    Play();
    Engine::Physics::RigidBody& body = *presser.body->GetComponent<Engine::Physics::RigidBody>();
    for (int frame = 0; frame < 80; ++frame) {
        // The velocity is renewed before each step because drag and the contact itself would slow
        // the body. At 0.5 m/s it moves 1 cm per step, which closes the initial gap at once.
        body.SetVelocity({-0.5f, 0.0f, 0.0f});
        Step();
    }
    EXPECT_EQ(&presser, ball->LastTouchedPlayer);
    // A quarter second is 12.5 steps, so touches fall 13 steps or 0.26 s apart. The 80 frames last
    // 1.6 s and leave room for at least five, and the bounds below enclose 0.26 on both sides.
    ASSERT_GE(presser.touches, 5);
    for (size_t i = 1; i < presser.touchTimes.size(); ++i) {
        const float gap = presser.touchTimes[i] - presser.touchTimes[i - 1];
        EXPECT_GE(gap, 0.25f - 1e-4f);
        EXPECT_LE(gap, 0.27f + 1e-4f);
    }
}

TEST_F(BallContacts, NobodyTakesTheBallWithinAQuarterSecondOfARelease) {
    TestPlayer& presser = *SetSide(*home, {{{PRESSER_X, 0, 30}}})[0];
    MakeWall(49.5f, 30.0f);
    BallAt({SQUEEZED_X, BALL_RADIUS, 30.0f});
    Play();
    Engine::Physics::RigidBody& body = *presser.body->GetComponent<Engine::Physics::RigidBody>();
    // Nobody holds the ball here. The release is called just for the hold block it starts,
    // directly before the frames that are counted against it.
    ball->Release();
    for (int frame = 0; frame < 11; ++frame) { // 0.22 s
        body.SetVelocity({-0.5f, 0.0f, 0.0f});
        Step();
    }
    EXPECT_EQ(&presser, ball->LastTouchedPlayer) << "the contact is there";
    // During the block the contact still names the last toucher, but the player isn't asked to
    // control the ball, so his touch count stays at 0.
    EXPECT_EQ(0, presser.touches);
    EXPECT_EQ(nullptr, ball->HolderPlayer);
    // The contact has never been broken, so the player must get the ball from a lasting contact,
    // without a new collision starting. Twenty more frames give 0.4 s, while the block has only
    // 0.03 s left.
    for (int frame = 0; frame < 20 && ball->HolderPlayer == nullptr; ++frame) {
        body.SetVelocity({-0.5f, 0.0f, 0.0f});
        Step();
    }
    EXPECT_EQ(&presser, ball->HolderPlayer);
}

TEST_F(BallContacts, AKeeperThatFailsToControlAShotPushesItAwayAndSaysSo) {
    // A ball sliding past at chest height along the player's side, and beside it a plain body
    // of the same shape doing the same past an identical player: what differs after the touch
    // is the push alone, (ball - body) x (speed + 1) as a force for one step.
    struct Case {
        const char* name;
        bool keeper;
        bool takes;
        const char* event;
    };
    const Case cases[] = {
        {"keeper saves", true, true, "Save"},
        {"keeper fumbles", true, false, "Fumble"},
        {"field player controls", false, true, "Control"},
        {"field player fails", false, false, nullptr},
    };
    // The ball's edge reaches 1 mm into the player's capsule, so the contact exists in the very
    // first step and the ball hardly moves before it is examined.
    const float touchingX = 52.0f - 0.3f - BALL_RADIUS + 0.001f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Contacts are ignored in this state, so nothing is recorded while the hold block from the
        // reset runs out. Play resumes once both pairs are in place.
        SetFlags(MatchStatus::WaitingForKickOff);
        ball->ResetBall({50.0f, 0.0f, 10.0f});
        RunFor(0.3); // past the reset's hold block
        // The second player stands 40 m further along z and meets the twin. He has the same body
        // and the same keeper flag, so both contacts are solved alike.
        auto players = SetSide(*home, {{{52, 0, 10}, true, c.keeper}, {{52, 0, 50}, true, c.keeper}});
        TestPlayer& target = *players[0];
        target.takes = c.takes;
        Engine::Object& twin = Make("Twin");
        // The twin shares the ball's layer, mass, shape and speed but has no Ball component, so it
        // gets the collision response without the push.
        twin.SetLayer(Engine::Physics::LayerIndex("Ball"));
        twin.GetTransform().SetPosition({touchingX, 1.0f, 50.0f});
        auto& twinBody = twin.AddComponent<Engine::Physics::RigidBody>();
        twinBody.SetMass(BALL_MASS);
        twinBody.SetUseGravity(false);
        auto& twinShape = twin.AddComponent<Engine::Physics::CapsuleCollider>();
        twinShape.SetRadius(BALL_RADIUS);
        twinShape.SetHeight(2.0f * BALL_RADIUS);
        twinBody.SetVelocity({0.0f, 0.0f, 2.0f});
        BallBody().SetUseGravity(false);
        BallAt({touchingX, 1.0f, 10.0f});
        BallBody().SetVelocity({0.0f, 0.0f, 2.0f});
        Play();
        events->lines.clear();
        events->powers.clear();
        events->players.clear();

        Step();
        ASSERT_EQ(&target, ball->LastTouchedPlayer);
        EXPECT_EQ(1, target.touches);
        if (c.event != nullptr) {
            ASSERT_THAT(events->lines, ElementsAre(c.event));
            EXPECT_EQ(&target, events->players[0]);
        } else {
            EXPECT_TRUE(events->lines.empty());
        }
        EXPECT_EQ(c.takes ? &target : nullptr, ball->HolderPlayer);
        if (!c.takes) {
            // The twin's speed after the contact stands in for the ball's speed before the push,
            // which the ball's own velocity could no longer show after the next step.
            const float speed = Engine::Magnitude(twinBody.Velocity());
            if (c.keeper) {
                EXPECT_NEAR(speed, events->powers[0], 1e-3f) << "the ball's speed";
            }
            // Taken before the next step, because the push is computed from the positions at the
            // moment of touch.
            const Vector3 away = ball->Position() - target.Position();
            Step(); // the push acts in the next step
            // Force times step length divided by mass gives the change in velocity. Its x part is
            // the horizontal distance, about 0.3 plus the ball's radius, times speed + 1, and it
            // points to -x because the ball is on that side.
            const float expected = std::fabs(away.x) * (speed + 1.0f) * 0.02f / BALL_MASS;
            const Vector3 extra = BallBody().Velocity() - twinBody.Velocity();
            EXPECT_NEAR(-expected, extra.x, expected * 0.02f) << "pushed away from the player (-x)";
            // The ball's centre is at height 1 and the player's position is at his feet, so a push
            // along the full difference would also lift the ball.
            EXPECT_NEAR(0.0f, extra.y, 1e-5f) << "horizontally";
        }
        ball->Release();
        BallBody().SetUseGravity(true);
        Engine::Destroy(&twin);
        ClearSide(*home);
    }
}

TEST_F(BallContacts, GoalPartsReportTheirImpulseWhateverTheMatchState) {
    struct Part {
        const char* tag;
        const char* event;
    };
    for (const Part part : {Part{"GoalNet", "Net"}, Part{"GoalOut", "NetOut"}, Part{"Woodwork", "Wood"}}) {
        SCOPED_TRACE(part.tag);
        Engine::Object& post = Make(part.tag);
        post.SetTag(part.tag);
        post.GetTransform().SetPosition({52.5f, 1.0f, 30.0f});
        post.AddComponent<Engine::Physics::BoxCollider>().SetSize({1.0f, 2.0f, 4.0f});
        // Freeze is a state in which the trigger zones stay silent, which makes it a strict check
        // that contacts with goal parts are reported regardless.
        SetFlags(MatchStatus::Freeze);
        BallAt({50.0f, BALL_RADIUS, 30.0f});
        BallBody().SetVelocity({10.0f, 0.0f, 0.0f});
        events->lines.clear();
        events->powers.clear();
        events->players.clear();
        // The near face is at x = 52, so the ball arrives after about 0.2 s or ten frames. The
        // wait ends at the first line, before later bounces matter.
        ASSERT_TRUE(RunUntil([&] { return !events->lines.empty(); }, 30));
        EXPECT_EQ(part.event, events->lines[0]);
        EXPECT_GT(events->powers[0], 1.0f);
        Engine::Destroy(&post);
        Step();
    }
}

TEST_F(BallContacts, ACrossStaysInCrossModeUntilItsFirstContactAfterTwoSteps) {
    SetSide(*home, {{{45, 0, 30}}});
    // The cross is played by the current holder, so the ball is given to him first.
    ball->Hold(homePlayers[0]);
    ball->Cross({70, 0, 30}, homePlayers[0], false);
    ASSERT_TRUE(ball->IsOnCrossMode());
    Step(); // the ground it left is still touched in the first step
    EXPECT_TRUE(ball->IsOnCrossMode());
    // Waiting for more than 2 m of height proves that the ball really left the ground. Otherwise
    // the end of cross mode could come from the ground contact at the start.
    ASSERT_TRUE(RunUntil([&] { return ball->Position().y > 2.0f; }, 100));
    EXPECT_TRUE(ball->IsOnCrossMode()) << "in the air, nothing touched";
    ASSERT_TRUE(RunUntil([&] { return !ball->IsOnCrossMode(); }, 300));
    EXPECT_LT(ball->Position().y, BALL_RADIUS + 0.05f) << "ended by the landing";
}

// Zones ------------------------------------------------------------------------------------------

TEST_F(BallContacts, TheZonesRaiseGoalsOutsAndThrowInsAndReleaseTheBall) {
    // The rows imply a pitch of 100 by 60. Out numbers add 2 for the end at x = 100 and 1 for z
    // above 30, and a throw-in is placed 0.1 further in z towards the middle, so -0.5 becomes -0.4
    // and 60.5 becomes 60.4.
    struct Case {
        const char* name;
        const char* tag;
        Vector3 ball;
        MatchStatus flags;
        std::vector<std::string> events;
        // Compared only when a position was logged, which throw-ins alone do. The other rows carry
        // 0 as a filler.
        float throwInZ;
    };
    const Case cases[] = {
        {"goal at x = 0: the away side scores",
         "GoalAction",
         {-1, 1, 30},
         MatchStatus::Playing,
         {"Goal true"},
         0},
        {"goal at x = X", "GoalAction", {101, 1, 30}, MatchStatus::Playing, {"Goal false"}, 0},
        {"goal at exactly half way counts as x = 0",
         "GoalAction",
         {50, 1, 30},
         MatchStatus::Playing,
         {"Goal true"},
         0},
        {"out behind x = 0, near side", "OutAction", {-0.5f, 1, 10}, MatchStatus::Playing, {"Out 0"}, 0},
        {"out behind x = 0, far side", "OutAction", {-0.5f, 1, 50}, MatchStatus::Playing, {"Out 1"}, 0},
        {"out behind x = X, at half the width: near side",
         "OutAction",
         {100.5f, 1, 30},
         MatchStatus::Playing,
         {"Out 2"},
         0},
        {"out behind x = X, far side", "OutAction", {100.5f, 1, 30.5f}, MatchStatus::Playing, {"Out 3"}, 0},
        {"exactly on the line x = 0: no out", "OutAction", {0, 1, 10}, MatchStatus::Playing, {}, 0},
        {"exactly on the line x = X: no out", "OutAction", {100, 1, 50}, MatchStatus::Playing, {}, 0},
        {"throw-in, near touchline",
         "ThrowInAction",
         {40, 1, -0.5f},
         MatchStatus::Playing,
         {"ThrowIn"},
         -0.4f},
        {"throw-in, far touchline",
         "ThrowInAction",
         {40, 1, 60.5f},
         MatchStatus::Playing,
         {"ThrowIn"},
         60.4f},
        {"throw-in at half the width goes up",
         "ThrowInAction",
         {40, 1, 30},
         MatchStatus::Playing,
         {"ThrowIn"},
         30.1f},
        {"frozen: silent", "GoalAction", {-1, 1, 30}, MatchStatus::Freeze, {}, 0},
        {"another tag: nothing", "Crowd", {-1, 1, 30}, MatchStatus::Playing, {}, 0},
    };
    BallBody().SetUseGravity(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Frozen while waiting, so nothing can release the ball again and renew the hold block
        // that the previous row left behind.
        SetFlags(MatchStatus::Freeze);
        RunFor(0.3); // no hold block left over
        ASSERT_FALSE(ball->IsHoldBlocked());
        BallAt(c.ball);
        BallBody().SetVelocity(Vector3(0.0f));
        // A cube of 0.6 m around the ball's centre: the ball starts inside and, with no velocity
        // and no gravity, is still there when the step is simulated.
        Engine::Object& zone = MakeZone(c.tag, c.ball - Vector3(0.3f), c.ball + Vector3(0.3f));
        SetFlags(c.flags);
        events->lines.clear();
        events->positions.clear();

        Step(); // one fixed step inside the zone
        EXPECT_EQ(c.events, events->lines);
        // Handling shows in the hold block and not in the events, because a ball exactly on the
        // goal line raises no out but is still released.
        const bool handled = c.flags == MatchStatus::Playing && std::string(c.tag) != "Crowd";
        EXPECT_EQ(handled, ball->IsHoldBlocked()) << "released after any zone, an out on the line too";
        if (!events->positions.empty()) {
            ExpectNear({c.ball.x, c.ball.y, c.throwInZ}, events->positions[0], 1e-4f);
        }
        Engine::Destroy(&zone);
    }
}

TEST_F(BallContacts, AGoalTakesTheSoundsOnThenRipplesTheNetsForAQuarterSecondOverTheTimeScale) {
    std::vector<std::string> played;
    // The ball plays its sounds through these replaceable functions, so the test logs both kinds
    // in one list and can check their order across stop and play.
    ball->sounds.StopBG = [&](const std::string& name) { played.push_back("stop " + name); };
    ball->sounds.PlaySFX = [&](const std::string& name) { played.push_back("play " + name); };
    std::vector<Engine::Object*> effects;
    // The template captures a local list by reference to get hold of each effect made. It must
    // therefore be replaced before the test returns.
    Engine::ObjectTemplates::Register("Effects/GoalEffect", [&]() -> Engine::Object& {
        effects.push_back(&Engine::Object::Create("GoalEffect"));
        return *effects.back();
    });
    ball->goalEffect = "Effects/GoalEffect";

    struct Case {
        float timeScale;
        bool homeOrAway;
        double rippleSeconds;
        Vector3 effect;
    };
    // 250 / 1.5 truncated is 166 ms; at time scale 0 the base 250 ms stands.
    for (const Case c : {Case{1.5f, true, 0.166, {0, 2, 30}}, Case{1.0f, false, 0.25, {100, 2, 30}},
                         Case{0.0f, false, 0.25, {100, 2, 30}}}) {
        SCOPED_TRACE(c.timeScale);
        played.clear();
        effects.clear();
        World().GetClock().SetTimeScale(c.timeScale);
        Step();
        // The handlers run inside Trigger: sounds, flag and effect are checked right after it
        // without a frame in between.
        Halvex::Events::EventManager::Trigger(Halvex::MatchEngine::Events::GoalEvent(c.homeOrAway));
        EXPECT_THAT(played, ElementsAre("stop GamePlay", "play GoalChant", "play GoalCommentry"));
        EXPECT_TRUE(ball->isOnGoal);
        ASSERT_EQ(1u, effects.size());
        ExpectNear(c.effect, effects[0]->GetTransform().Position(), 1e-4f);
        Engine::Destroy(effects[0]);

        // The delay resumes in the first frame at or after its end: allow a frame each way.
        RunFor(c.rippleSeconds - 0.03);
        EXPECT_TRUE(ball->isOnGoal);
        // With the margins, the ripple of 0.166 s is checked at 0.136 and 0.196 s, and that of
        // 0.25 s at 0.22 and 0.28 s. The row at time scale 0 also ends, so the delay doesn't run
        // on scaled game time.
        RunFor(0.06);
        EXPECT_FALSE(ball->isOnGoal);
    }
    // Replaces the capturing template, whose list dies with this function, by one that refers to
    // nothing here. A later goal in another test would otherwise write through a dangling
    // reference.
    Engine::ObjectTemplates::Register(
        "Effects/GoalEffect", []() -> Engine::Object& { return Engine::Object::Create("GoalEffect"); });
}

} // namespace
} // namespace Halvex::Tests
