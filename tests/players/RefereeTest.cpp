/*
 * Drives officials through RefereeBehave and checks the orders that reach their body, not where
 * they end up. The fixture registers a recording body, Official builds an official on it, and
 * BodyOf gets that body back so a test can read the counters and last arguments. Open play makes a
 * linesman follow an offside line and the referee follow the ball; with other match flags they
 * only stop. The recorded body never walks, so each expected target follows from the arguments and
 * the position a test has set.
 */
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Math.h"
#include "engine/core/TypeName.h"
#include "engine/render/Material.h"
#include "match/MatchStatus.h"
#include "match/balls/Ball.h"
#include "players/playercontroller/PlayerGraphic.h"
#include "players/referee/LinemanReferee.h"
#include "players/referee/MiddleReferee.h"
#include "tests/players/PlayerTestKit.h"
#include "tests/support/HeadlessWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::PlayerController::MovementType;
using Players::Referee::AbstractReferee;
using Players::Referee::LinemanReferee;
using Players::Referee::MiddleReferee;

constexpr std::uint32_t PLAYING = static_cast<std::uint32_t>(MatchStatus::Playing);
// Handed through to the body unchanged, which is why the tests compare it exactly instead of
// within a tolerance.
constexpr float DT = 0.02f;

/// A body that remembers the last move and look it was asked for.
class OfficialBody : public FakeBody {
public:
    int moves = 0;
    // The starting values of target, facing and movement type differ from what the tests expect of
    // a move, so a field that was never written cannot pass.
    Vector3 moveTarget{-99.0f};
    bool moveFaces = true;
    MovementType moveType = MovementType::Relax;
    int looks = 0;
    std::vector<std::pair<float, float>> steps;
    /// The linesman's flag in the model, hidden as authored.
    Engine::Object* flag = nullptr;

    // Records only and does not call the base, so the official stays put and a later look
    // direction can be worked out from the position the test gave him.
    bool MoveTo(float, const Vector3& target, bool faceTowards, MovementType type) override {
        ++moves;
        moveTarget = target;
        moveFaces = faceTowards;
        moveType = type;
        return false;
    }
    // Counts, then hands on to the base, which keeps the lastLook that the tests read.
    bool LookTo(float deltaTime, const Vector3& direction) override {
        ++looks;
        return FakeBody::LookTo(deltaTime, direction);
    }
    void ProcessMovement(float time, float deltaTime) override { steps.emplace_back(time, deltaTime); }
};

/// A 100 × 60 pitch with a ball and officials built as the match builds them: their own cards,
/// no side, the referee kit.
class Officials : public HeadlessWorld {
protected:
    Officials() {
        // Must be registered before the first official is built. The flag starts hidden, so a
        // visible one is the official's doing.
        Engine::ObjectTemplates::Register(PlayerAssets::BODY_TEMPLATE, []() -> Engine::Object& {
            Engine::Object& o = Engine::Object::Create("PlayerBody");
            auto& body = o.AddComponent<OfficialBody>();
            body.flag = &Engine::Object::Create("Flag", &o);
            body.flag->SetActive(false);
            o.AddComponent<Players::PlayerController::PlayerGraphic>().SetRefereeFlagObject(body.flag);
            return o;
        });
        ball = &Make("Ball").AddComponent<Balls::Ball>();
        kit = std::make_shared<Engine::Material>(nullptr, "Referee");
    }
    template <class T> std::unique_ptr<T> Official(bool side = false) {
        auto official = std::make_unique<T>(PlayerAssets::Card(Data::Positions::ST, 0), nullptr, kit);
        // Side is touched only for a linesman; for other officials the argument is ignored and the
        // branch is not compiled, so T needs no such member.
        if constexpr (std::is_same_v<T, LinemanReferee>) {
            official->Side = side;
        }
        return official;
    }
    // Only for officials made by Official: one without a body has a null controller, and the cast
    // result is dereferenced unchecked.
    static OfficialBody& BodyOf(const Players::PlayerBase& p) {
        return *dynamic_cast<OfficialBody*>(p.PlayerController());
    }

    PlayerAssets assets;
    Balls::Ball* ball = nullptr;
    std::shared_ptr<Engine::Material> kit;
};

TEST_F(Officials, AnOfficialIsAPlayerOfNoSideWithHisCardKitAndFlagPhysicsOffAndNoBehaviours) {
    struct Case {
        std::function<std::unique_ptr<AbstractReferee>()> make;
        bool showsFlag;
    };
    // Factories rather than finished officials, so each is built within its own turn of the loop.
    // Both sides of linesman are covered, since the flag must not depend on Side.
    const Case cases[] = {
        {[&] { return Official<LinemanReferee>(false); }, true},
        {[&] { return Official<MiddleReferee>(); }, false},
        {[&] { return Official<LinemanReferee>(true); }, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<AbstractReferee> official = c.make();
        SCOPED_TRACE(Engine::ShortTypeName(typeid(*official)));
        OfficialBody& body = BodyOf(*official);
        EXPECT_EQ(c.showsFlag, body.flag->IsActive()) << "the linesmen carry a flag";
        EXPECT_EQ(official.get(), body.player);
        EXPECT_EQ(kit, body.kit);
        EXPECT_EQ(0, body.number);
        EXPECT_FALSE(body.physics);
        EXPECT_EQ(nullptr, official->team);
        ASSERT_TRUE(official->matchPlayer);
        EXPECT_EQ(Data::Positions::ST, official->matchPlayer->Position);
        EXPECT_THROW(official->Behaviours(), std::logic_error);

        // A side's per-tick upkeep does nothing to an official.
        Players::TickContext tick;
        // A real time step and ball, so that an idle body is not just the result of an empty tick.
        tick.deltaTime = DT;
        tick.ball = ball;
        official->Behave(tick);
        EXPECT_EQ(0, body.ups);
        EXPECT_TRUE(body.steps.empty());
    }
}

TEST_F(Officials, OutsideOpenPlayEveryOfficialOnlyStops) {
    ball->SetPosition({80.0f, 0.0f, 40.0f});
    // Playing is in none of these. Zero stands for no status at all, and the combined entry checks
    // that a second flag does not set him moving.
    const std::uint32_t frozenFlags[] = {
        0u,
        static_cast<std::uint32_t>(MatchStatus::NotPlaying),
        static_cast<std::uint32_t>(MatchStatus::WaitingForKickOff),
        static_cast<std::uint32_t>(MatchStatus::Freeze),
        MatchStatus::Freeze | MatchStatus::Special,
        static_cast<std::uint32_t>(MatchStatus::Special),
    };
    for (std::uint32_t flags : frozenFlags) {
        SCOPED_TRACE(flags);
        // Built afresh for each set of flags, so the counts of exactly one stop and one step
        // belong to a single call.
        std::unique_ptr<AbstractReferee> officials[] = {
            Official<LinemanReferee>(false), Official<MiddleReferee>(), Official<LinemanReferee>(true)};
        for (auto& official : officials) {
            // The ball and both lines are usable here, which leaves the flags as the only reason
            // to stop.
            official->RefereeBehave(100, 60, flags, DT, 70.0f, 30.0f, ball);
            OfficialBody& body = BodyOf(*official);
            EXPECT_EQ((std::vector<std::pair<float, float>>{{0.0f, DT}}), body.steps)
                << "the body still steps";
            EXPECT_EQ(1, body.stops);
            EXPECT_EQ(DT, body.lastStop);
            EXPECT_EQ(0, body.moves);
            EXPECT_EQ(0, body.looks);
        }
    }
}

TEST_F(Officials, ALinesmanWalksHisTouchlineLevelWithHisOffsideLineAndNeverPastHalfway) {
    struct Case {
        const char* name;
        bool side;
        int fieldEndX;
        float homeLine, awayLine;
        // The watched line clamped to his half, whose edge is fieldEndX / 2 in whole numbers. With
        // length 101 the edge is 50, not 50.5: a near line of 50.4 is kept, 49.9 becomes 50, and a
        // far line of 50.6 is cut to 50.
        float x;
    };
    // The near linesman (z = 0) watches the home attackers' line in the half toward x = fieldEndX;
    // the far one (z = fieldEndY) the away attackers' line in the half toward x = 0.
    const Case cases[] = {
        {"near, line in his half", false, 100, 72.5f, 30.0f, 72.5f},
        {"near, line in the other half", false, 100, 31.0f, 30.0f, 50.0f},
        {"near, line beyond the far goal line", false, 100, 130.0f, 30.0f, 100.0f},
        {"near, line on halfway", false, 100, 50.0f, 30.0f, 50.0f},
        {"far, line in his half", true, 100, 70.0f, 27.25f, 27.25f},
        {"far, line in the other half", true, 100, 70.0f, 66.0f, 50.0f},
        {"far, line behind his goal line", true, 100, 70.0f, -8.0f, 0.0f},
        {"near, odd length halves down", false, 101, 50.4f, 30.0f, 50.4f},
        {"near, odd length below the half", false, 101, 49.9f, 30.0f, 50.0f},
        {"far, odd length above the half", true, 101, 70.0f, 50.6f, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<LinemanReferee> linesman = Official<LinemanReferee>(c.side);
        linesman->RefereeBehave(c.fieldEndX, 60, PLAYING, DT, c.homeLine, c.awayLine, ball);
        OfficialBody& body = BodyOf(*linesman);
        EXPECT_EQ((std::vector<std::pair<float, float>>{{0.0f, DT}}), body.steps);
        EXPECT_EQ(0, body.stops);
        EXPECT_EQ(1, body.moves);
        // He walks half a metre outside the pitch: z is -0.5 on the near side and 60 + 0.5 on the
        // far one.
        EXPECT_EQ(Vector3(c.x, 0.0f, c.side ? 60.5f : -0.5f), body.moveTarget);
        EXPECT_FALSE(body.moveFaces) << "he keeps facing the pitch while he walks";
        EXPECT_EQ(MovementType::BestHeCanDo, body.moveType);
        // Straight across the pitch from his own touchline, so the sign flips with the side.
        EXPECT_EQ(Vector3(0.0f, 0.0f, c.side ? -1.0f : 1.0f), body.lastLook);
    }
}

TEST_F(Officials, ALinesmanFollowsHisLineFrameByFrameWithoutABall) {
    std::unique_ptr<LinemanReferee> linesman = Official<LinemanReferee>(false);
    OfficialBody& body = BodyOf(*linesman);
    // All three values lie between halfway (50) and the goal line (100), so none is clamped and
    // each target equals its line. One linesman serves them all, hence three moves at the end.
    for (float line : {55.0f, 61.0f, 68.5f}) {
        linesman->RefereeBehave(100, 60, PLAYING, DT, line, 20.0f, nullptr);
        EXPECT_EQ(Vector3(line, 0.0f, -0.5f), body.moveTarget);
    }
    EXPECT_EQ(3, body.moves);
}

TEST_F(Officials, TheRefereeKeepsTwentyMetresOffTheBallTowardTheCentreAndTenAcross) {
    struct Case {
        const char* name;
        int fieldEndX, fieldEndY;
        Vector3 ball;
        Vector3 target;
    };
    // The sideways ten metres go to +z when the ball's z is at or above half the width, otherwise
    // to -z. From (50, 0, 10) twenty metres toward the centre gives z 30, then minus 10 gives 20.
    // On the centre spot there is no direction, so only the +10 remains. With width 61 the half is
    // 30: a ball at z 30 gives 40, one at 29.9 gives about 20.
    const Case cases[] = {
        // Toward the centre (50, 0, 30) from (80, 0, 40): (−3, 0, −1)/√10 × 20, then +10 across.
        {"ball in the far half", 100, 60, {80.0f, 0.0f, 40.0f}, {61.0263f, 0.0f, 43.6754f}},
        {"ball below half width", 100, 60, {50.0f, 0.0f, 10.0f}, {50.0f, 0.0f, 20.0f}},
        {"ball exactly on half width", 100, 60, {20.0f, 0.0f, 30.0f}, {40.0f, 0.0f, 40.0f}},
        {"ball on the centre spot", 100, 60, {50.0f, 0.0f, 30.0f}, {50.0f, 0.0f, 40.0f}},
        // Odd sizes: the centre is (50, 0, 30), so a ball at z 30 is on the half width.
        {"odd pitch, ball on the integer half width", 101, 61, {70.0f, 0.0f, 30.0f}, {50.0f, 0.0f, 40.0f}},
        {"odd pitch, ball just below half width", 101, 61, {70.0f, 0.0f, 29.9f}, {50.0f, 0.0f, 20.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MiddleReferee> referee = Official<MiddleReferee>();
        // Away from the origin, so a look direction that forgot to subtract his position would
        // fail: for a ball at (80, 0, 40) it must be (70, 0, 35).
        referee->SetPosition({10.0f, 0.0f, 5.0f});
        ball->SetPosition(c.ball);
        referee->RefereeBehave(c.fieldEndX, c.fieldEndY, PLAYING, DT, 70.0f, 30.0f, ball);
        OfficialBody& body = BodyOf(*referee);
        EXPECT_EQ((std::vector<std::pair<float, float>>{{0.0f, DT}}), body.steps);
        EXPECT_EQ(0, body.stops);
        // Stops the test here if no move was ordered, as the target below would still hold its
        // starting value.
        ASSERT_EQ(1, body.moves);
        EXPECT_NEAR(c.target.x, body.moveTarget.x, 1e-3f);
        EXPECT_NEAR(c.target.y, body.moveTarget.y, 1e-3f);
        EXPECT_NEAR(c.target.z, body.moveTarget.z, 1e-3f);
        // Matters for the ball on the centre spot, where normalizing a zero vector by plain
        // division would give NaN.
        EXPECT_TRUE(Engine::IsFinite(body.moveTarget));
        EXPECT_FALSE(body.moveFaces);
        EXPECT_EQ(MovementType::Normal, body.moveType);
        EXPECT_EQ(c.ball - Vector3(10.0f, 0.0f, 5.0f), body.lastLook) << "he turns to the ball";
    }
}

TEST_F(Officials, WithoutABallTheRefereeStops) {
    std::unique_ptr<MiddleReferee> referee = Official<MiddleReferee>();
    // Open play, so the null ball alone makes him stop; a linesman given the same would still
    // walk.
    referee->RefereeBehave(100, 60, PLAYING, DT, 70.0f, 30.0f, nullptr);
    OfficialBody& body = BodyOf(*referee);
    EXPECT_EQ(1, body.stops);
    EXPECT_EQ(0, body.moves);
}

TEST_F(Officials, OfficialsWithoutABodyBehaveSafely) {
    LinemanReferee linesman;
    MiddleReferee referee;
    ball->SetPosition({50.0f, 0.0f, 30.0f});
    // One value for the moving branch and one for the stopping branch, as both give orders to a
    // body that is absent here.
    for (std::uint32_t flags : {PLAYING, static_cast<std::uint32_t>(MatchStatus::Freeze)}) {
        linesman.RefereeBehave(100, 60, flags, DT, 70.0f, 30.0f, ball);
        referee.RefereeBehave(100, 60, flags, DT, 70.0f, 30.0f, ball);
    }
    EXPECT_EQ(nullptr, linesman.PlayerController());
    // With no body to hold a position, it reads as the origin.
    EXPECT_EQ(Vector3(0.0f), referee.Position());
}

} // namespace
} // namespace Halvex::Tests
