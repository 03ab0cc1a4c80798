// The player's animator front: kick clip choice, foot choice, clip blockers, the parameter
// hash table, and silence while the body is inactive.

#include "players/playercontroller/PlayerAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/engineoptions/EngineOptions_BallHitAnimations.h"
#include "players/PlayerAnimatorVariable.h"
#include "tests/engine/assets/AssetTestFiles.h"
#include "tests/support/HeadlessWorld.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Halvex::MatchEngine::EngineOptions::EngineOptions_BallHitAnimations;
using Halvex::MatchEngine::Players::PlayerAnimatorVariable;
using Halvex::MatchEngine::Players::PlayerController::PlayerAnimator;
using Var = PlayerAnimatorVariable;

// Ties types to positions in the variable enum: indices 0 to 3 are floats, 4, 11 and 12 are bools,
// the rest triggers. Reordering the enum means changing this function, or the controllers built
// here would declare parameters with the wrong type.
Engine::AnimatorParameterType TypeOf(int index) {
    if (index <= 3) {
        return Engine::AnimatorParameterType::Float;
    }
    if (index == 4 || index == 11 || index == 12) {
        return Engine::AnimatorParameterType::Bool;
    }
    return Engine::AnimatorParameterType::Trigger;
}

/// A controller with the player's parameters (the first `parameterCount` of them), a layer-0
/// locomotion state, the blocking states and a kick reached through "Shoot_RTransition" (when
/// it has the kick's trigger).
std::shared_ptr<Engine::AnimatorController> PlayerController(int parameterCount = 31) {
    Engine::AnimatorControllerDef def;
    def.name = "TestPlayer";
    constexpr auto names = Engine::EnumNames<Var>();
    // Parameters are added in enum order, so a smaller count cuts them off at the end; the short
    // controllers in the tests rest on that.
    for (int i = 0; i < parameterCount; ++i) {
        Engine::AnimatorParameterDef p;
        p.name = std::string(names[static_cast<std::size_t>(i)]);
        p.type = TypeOf(i);
        def.parameters.push_back(p);
    }
    Engine::AnimatorLayerDef layer;
    layer.name = "Base Layer";
    for (const char* state : {"Locomotion", "Tackling", "Tackled", "Struggle", "Shoot_R"}) {
        Engine::AnimatorStateDef s;
        s.name = state;
        layer.states.push_back(s);
    }
    Engine::AnimatorTransitionDef kick;
    // Blocker checks look for the state name plus "Transition", so this name has to follow that
    // pattern.
    kick.name = "Shoot_RTransition";
    kick.destination = "Shoot_R";
    // Long enough for a test to look at the animator in the middle of the cross-fade.
    kick.duration = 0.5f;
    kick.conditions.push_back(Engine::AnimatorCondition{"Shoot_R", Engine::AnimatorConditionMode::If});
    // A controller too short to have the kick's trigger has no kick.
    if (parameterCount > static_cast<int>(Var::Shoot_R)) {
        // From any state, so the kick can start whatever clip a test has put on before.
        layer.anyStateTransitions.push_back(kick);
    }
    def.layers.push_back(layer);
    return Engine::AnimatorController::Create(def);
}

class PlayerAnimatorTest : public HeadlessWorld {
protected:
    PlayerAnimatorTest() {
        // Pass_R is switched off, so a pass request falls back to the first enabled entry.
        root_.Write("Singletons/EngineOptions_BallHitAnimations",
                    R"({"$type": "EngineOptions_BallHitAnimations",
                        "AnimSettings": [{"Id": "Pass_R", "Val": false}, {"Id": "LongBall_R", "Val": true},
                                         {"Id": "Shoot_R", "Val": true}, {"Id": "Header_R", "Val": true},
                                         {"Id": "Volley_R", "Val": true}, {"Id": "GroundHeader_R", "Val": true},
                                         {"Id": "Throw_R", "Val": true}, {"Id": "Tackling", "Val": true}],
                        "BallHitActionBlockers": ["Tackling", "Tackled", "Struggle"]})");
        // Drops settings kept from an earlier test, so the file written above is the one that gets
        // loaded.
        EngineOptions_BallHitAnimations::ForgetCurrentForTests();
    }
    // Settings loaded from this fixture's own root must not be seen by the tests that follow.
    ~PlayerAnimatorTest() override { EngineOptions_BallHitAnimations::ForgetCurrentForTests(); }

    // The animator is added before PlayerAnimator, which checks the parameter count while it is
    // being set up. Only the newest animator is remembered, so Anim and SetTriggerNow speak of the
    // player made last.
    PlayerAnimator& MakePlayer(int parameterCount = 31) {
        Engine::Object& body = Make("Body");
        animator_ = &body.AddComponent<Engine::Animator>(PlayerController(parameterCount));
        return body.AddComponent<PlayerAnimator>();
    }
    Engine::Animator& Anim() { return *animator_; }

    /// The trigger that is set now, or ParameterCount when none or several are.
    Var SetTriggerNow() {
        Var found = Var::ParameterCount;
        int count = 0;
        for (int i = 0; i < 31; ++i) {
            // Floats and bools are passed over: a bool that is on would otherwise count as a
            // second trigger.
            if (TypeOf(i) == Engine::AnimatorParameterType::Trigger &&
                animator_->GetBool(Engine::EnumNames<Var>()[static_cast<std::size_t>(i)])) {
                found = static_cast<Var>(i);
                ++count;
            }
        }
        // Two triggers at once count as failure too, so a kick that sets both feet does not pass.
        return count == 1 ? found : Var::ParameterCount;
    }

private:
    TempResourceRoot root_;
    Engine::Animator* animator_ = nullptr;
};

// The body faces +z, so a kick toward -x goes to the left of the facing.
const Engine::Vector3 TO_LEFT(-5, 0, 5);
const Engine::Vector3 TO_RIGHT(5, 0, 5);

// One kick and its two answers: result is the clip chosen before the foot is settled, triggered is
// the one actually set on the animator, with _R or _L taken from the direction.
struct ClipCase {
    const char* what;
    float height;
    // Seconds between taking the ball and kicking; volleys and headers are only for a short time
    // after the take.
    float sinceHold;
    bool disableVolley;
    bool throwIn;
    Var request;
    Engine::Vector3 velocity;
    Var result;
    Var triggered;
};

TEST_F(PlayerAnimatorTest, ChoosesTheKickClipByHeightTimeVolleyAndThrowIn) {
    // Soon after the take, height picks the clip: up to 1.1 the request stands, above 1.1 and up
    // to 1.5 it is a ground header, at 1.6 a volley and at 2.2 a header. At 0.2 s and later the
    // height no longer counts. Row two: height 1.6 after 0.1 s gives Volley_R, and the kick toward
    // +x turns the trigger into Volley_L. The throw-in stance outranks the volley.
    const ClipCase cases[] = {
        {"volley band just after the take", 1.6f, 0.1f, false, false, Var::Shoot_R, TO_LEFT, Var::Volley_R,
         Var::Volley_R},
        {"volley band, kicked to the right", 1.6f, 0.1f, false, false, Var::Shoot_R, TO_RIGHT, Var::Volley_R,
         Var::Volley_L},
        {"volley band with volleys disabled", 1.6f, 0.1f, true, false, Var::Pass_R, TO_LEFT, Var::Header_R,
         Var::Header_R},
        {"volley band starts above 1.5", 1.5f, 0.1f, false, false, Var::Shoot_R, TO_LEFT, Var::Shoot_R,
         Var::Shoot_R},
        {"ground header band", 1.3f, 0.1f, false, false, Var::Shoot_R, TO_RIGHT, Var::GroundHeader_R,
         Var::GroundHeader_L},
        {"ground header band starts above 1.1", 1.1f, 0.1f, false, false, Var::Shoot_R, TO_LEFT, Var::Shoot_R,
         Var::Shoot_R},
        {"above the volley band", 2.2f, 0.1f, false, false, Var::Shoot_R, TO_LEFT, Var::Header_R,
         Var::Header_R},
        {"volley band after the window", 1.6f, 0.25f, false, false, Var::Shoot_R, TO_LEFT, Var::Shoot_R,
         Var::Shoot_R},
        {"high ball after the window", 2.2f, 0.2f, false, false, Var::Shoot_R, TO_RIGHT, Var::Shoot_R,
         Var::Shoot_L},
        {"on the ground", 0.1f, 0.0f, false, false, Var::Shoot_R, TO_LEFT, Var::Shoot_R, Var::Shoot_R},
        {"disabled request falls back to the first enabled", 0.1f, 1.0f, false, false, Var::Pass_R, TO_RIGHT,
         Var::LongBall_R, Var::LongBall_L},
        {"throw-in stance", 0.1f, 1.0f, false, true, Var::LongBall_R, TO_LEFT, Var::Throw_R, Var::Throw_R},
        {"throw-in stance over a volley", 1.6f, 0.1f, false, true, Var::Shoot_R, TO_RIGHT, Var::Throw_R,
         Var::Throw_L},
        {"a clip without feet plays itself", 0.1f, 1.0f, false, false, Var::Tackling, TO_LEFT, Var::Tackling,
         Var::Tackling},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerAnimator& player = MakePlayer();
        if (c.throwIn) {
            player.SetBool(Var::ThrowInIdle, true);
        }
        // The take is at 10 s and the kick sinceHold later, so 0.1 means a call at 10.1 s.
        const float holdTime = 10.0f;
        Var result = Var::ParameterCount;
        EXPECT_TRUE(player.PlayBallHitAnimation(c.velocity, c.request, result, holdTime, c.disableVolley,
                                                c.height, holdTime + c.sinceHold));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(SetTriggerNow(), c.triggered);
        EXPECT_FALSE(player.GetBool(Var::ThrowInIdle));
        // Each row gets a fresh body, so no trigger left set by one case is counted in the next.
        Engine::Destroy(&player.GetObject());
    }
}

TEST_F(PlayerAnimatorTest, ABlockingClipRefusesTheKickAndTriggersNothing) {
    PlayerAnimator& player = MakePlayer();
    ASSERT_TRUE(Anim().Play("Tackled"));
    Var result = Var::ParameterCount;
    EXPECT_FALSE(player.PlayBallHitAnimation(TO_LEFT, Var::Shoot_R, result, 0.0f, false, 0.0f, 5.0f));
    // result is filled in even though the kick is refused, so callers must go by the return value.
    EXPECT_EQ(result, Var::Shoot_R);
    EXPECT_EQ(SetTriggerNow(), Var::ParameterCount);
}

TEST_F(PlayerAnimatorTest, AKickRefusedByTheAnimatorIsReported) {
    PlayerAnimator& player = MakePlayer();
    // A disabled animator does not take the trigger. Without the false result a caller would wait
    // for a contact frame that never comes.
    Anim().SetEnabled(false);
    Var result = Var::ParameterCount;
    EXPECT_FALSE(player.PlayBallHitAnimation(TO_LEFT, Var::Shoot_R, result, 0.0f, false, 0.0f, 5.0f));
}

TEST_F(PlayerAnimatorTest, BlockersMatchTheStateOrItsNamedTransition) {
    PlayerAnimator& player = MakePlayer();
    const std::vector<std::string> shoot{"Shoot_R"};
    EXPECT_FALSE(player.IsCurrentClipBlocker(shoot));

    ASSERT_TRUE(player.SetTrigger(Var::Shoot_R));
    Step(2); // inside the half-second cross-fade
    ASSERT_TRUE(Anim().IsInTransition(0));
    EXPECT_TRUE(player.IsCurrentClipBlocker(shoot));
    EXPECT_FALSE(player.IsCurrentClipBlocker(std::vector<std::string>{"Tackling"}));

    ASSERT_TRUE(Anim().Play("Tackling"));
    // Play ended the cross-fade at once; the match is the second entry, so the list is searched
    // past its first name.
    EXPECT_TRUE(player.IsCurrentClipBlocker(std::vector<std::string>{"Struggle", "Tackling"}));
}

TEST_F(PlayerAnimatorTest, AnUnknownBlockerNameNeverMatchesAndWarnsOnce) {
    PlayerAnimator& player = MakePlayer();
    ASSERT_TRUE(Anim().Play("Locomotion"));
    const std::vector<std::string> names{"Locomotion"};
    // Locomotion is the state playing, but a name can match only if it is also an animator
    // variable, which this one is not.
    EXPECT_FALSE(player.IsCurrentClipBlocker(names));
    // The second call shows that the warning comes once per name, not once per check.
    EXPECT_FALSE(player.IsCurrentClipBlocker(names));
    EXPECT_EQ(LogLines().CountContaining("'Locomotion' is no animator variable", Engine::LogLevel::Warning),
              1);
}

TEST_F(PlayerAnimatorTest, TheFootFollowsTheSignOfTheAngle) {
    PlayerAnimator& player = MakePlayer();
    EXPECT_EQ(player.FootedAnim(Var::Pass_R, TO_LEFT), Var::Pass_R);
    EXPECT_EQ(player.FootedAnim(Var::Pass_R, TO_RIGHT), Var::Pass_L);
    EXPECT_EQ(player.FootedAnim(Var::Pass_L, TO_LEFT), Var::Pass_R);
    EXPECT_EQ(player.FootedAnim(Var::GKDegage_R, TO_RIGHT), Var::GKDegage_L);
    // Turned to face +x, the same kick toward -x+z now goes to his left as well.
    player.GetTransform().SetRotation(Engine::Euler(0, 90, 0));
    // Facing +x his left is +z: (1, 0, -1) lies 45 degrees to the right and takes the left foot,
    // (1, 0, 1) lies 45 degrees to the left and takes the right.
    EXPECT_EQ(player.FootedAnim(Var::Shoot_R, Engine::Vector3(1, 0, -1)), Var::Shoot_L);
    EXPECT_EQ(player.FootedAnim(Var::Shoot_R, Engine::Vector3(1, 0, 1)), Var::Shoot_R);
}

TEST_F(PlayerAnimatorTest, TheHashTableIsThereBeforeBindingAndWarnsOnAShortController) {
    // One parameter short of the 31 the enum names, which is enough for the warning.
    PlayerAnimator& player = MakePlayer(30);
    EXPECT_EQ(LogLines().CountContaining("[AnimatorEnumHasher] Animator Parameter Count 30 doesnt match",
                                         Engine::LogLevel::Warning),
              1);
    // Hashes come from the enum's names, not from the controller, so the table has all 31 entries
    // even here.
    const auto& hashes = player.AnimatorVariableHashes();
    EXPECT_EQ(hashes.size(), 31u);
    EXPECT_EQ(hashes.at("GKDegage_L"), Engine::Animator::Hash("GKDegage_L"));
    EXPECT_EQ(player.HashOf(Var::Horizontal), Engine::Animator::Hash("Horizontal"));

    MakePlayer(31);
    EXPECT_EQ(LogLines().CountContaining("[AnimatorEnumHasher]", Engine::LogLevel::Warning), 1);
}

TEST_F(PlayerAnimatorTest, AnInactiveBodyIgnoresSettersAndReadsZero) {
    PlayerAnimator& player = MakePlayer();
    player.SetFloat(Var::MoveSpeed, 2.0f);
    player.SetBool(Var::IsHappy, true);
    player.GetObject().SetActive(false);

    // These writes must be dropped, not kept for later; 2 and true coming back after the
    // reactivation show it.
    player.SetFloat(Var::MoveSpeed, 7.0f);
    player.SetBool(Var::IsHappy, false);
    EXPECT_FALSE(player.SetTrigger(Var::Tackled));
    EXPECT_EQ(player.GetFloat(Var::MoveSpeed), 0.0f);
    EXPECT_FALSE(player.GetBool(Var::IsHappy));

    player.GetObject().SetActive(true);
    EXPECT_EQ(player.GetFloat(Var::MoveSpeed), 2.0f);
    EXPECT_TRUE(player.GetBool(Var::IsHappy));
    EXPECT_FALSE(player.GetBool(Var::Tackled));
}

TEST_F(PlayerAnimatorTest, ParametersFollowTheControllerTheAnimatorPlaysNow) {
    PlayerAnimator& player = MakePlayer();
    player.SetFloat(Var::MoveSpeed, 2.0f);
    player.SetBool(Var::IsHoldingBall, true);
    // Another controller with the parameters in another order, and without "Agility".
    Engine::AnimatorControllerDef def;
    def.name = "Reordered";
    // IsHoldingBall now sits first and Horizontal last, so a slot number remembered from the first
    // controller would hit the wrong parameter.
    for (const auto& [name, type] : std::vector<std::pair<std::string, Engine::AnimatorParameterType>>{
             {"IsHoldingBall", Engine::AnimatorParameterType::Bool},
             {"Vertical", Engine::AnimatorParameterType::Float},
             {"MoveSpeed", Engine::AnimatorParameterType::Float},
             {"Horizontal", Engine::AnimatorParameterType::Float}}) {
        Engine::AnimatorParameterDef p;
        p.name = name;
        p.type = type;
        def.parameters.push_back(p);
    }
    Engine::AnimatorLayerDef layer;
    layer.name = "Base Layer";
    layer.states.emplace_back().name = "Locomotion";
    def.layers.push_back(layer);
    Anim().SetController(Engine::AnimatorController::Create(def));

    player.SetFloat(Var::MoveSpeed, 3.0f);
    player.SetFloat(Var::Horizontal, -0.5f);
    player.SetBool(Var::IsHoldingBall, true);
    EXPECT_EQ(Anim().GetFloat("MoveSpeed"), 3.0f);
    EXPECT_EQ(Anim().GetFloat("Horizontal"), -0.5f);
    // Vertical was not written on this controller; a value here would mean a write went to a stale
    // slot.
    EXPECT_EQ(Anim().GetFloat("Vertical"), 0.0f);
    EXPECT_TRUE(Anim().GetBool("IsHoldingBall"));
    EXPECT_EQ(player.GetFloat(Var::MoveSpeed), 3.0f);
    EXPECT_TRUE(player.GetBool(Var::IsHoldingBall));

    player.SetFloat(Var::Agility, 0.7f);
    EXPECT_EQ(player.GetFloat(Var::Agility), 0.0f);
    EXPECT_EQ(LogLines().CountContaining("no parameter named \"Agility\"", Engine::LogLevel::Warning), 0)
        << "set by hash, the animator knows no name";
    EXPECT_GE(LogLines().CountContaining("no parameter with hash", Engine::LogLevel::Warning), 1)
        << "a parameter the controller lacks still warns";

    // A movement step right after the next switch finds the new slots too.
    Anim().SetController(PlayerController());
    // An ease of 1 takes the blend all the way, so the targets 1 and -1 can be compared exactly.
    player.StepMovement(4.0f, 1.0f, -1.0f, 1.0f, true);
    EXPECT_EQ(Anim().GetFloat("MoveSpeed"), 4.0f);
    EXPECT_EQ(Anim().GetFloat("Horizontal"), 1.0f);
    EXPECT_EQ(Anim().GetFloat("Vertical"), -1.0f);
    EXPECT_TRUE(Anim().GetBool("IsHoldingBall"));
}

TEST_F(PlayerAnimatorTest, SetTriggerLogsTheParameter) {
    PlayerAnimator& player = MakePlayer();
    EXPECT_TRUE(player.SetTrigger(Var::Spin));
    EXPECT_EQ(LogLines().Count("[PlayerRenderer] SetTrigger () => Spin"), 1);
}

// A movement step in one pass leaves the animator as the parameters set and read one by one
// do, and gives the blend they read back: a full controller, one short of the holding flag or
// the speed, a value the animator refuses, and an inactive body.
struct MovementStepCase {
    const char* what;
    // 4 leaves only the floats, so the bool for holding is missing; 2 leaves out the speed as
    // well.
    int parameterCount;
    bool active;
    float moveSpeed;
    float towardHorizontal;
    float towardVertical;
    // Share of the way from the present blend to the target: 0 stays, 1 arrives.
    float ease;
    bool holding;
};

TEST_F(PlayerAnimatorTest, AMovementStepInOnePassMatchesTheParametersOneByOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // First row by hand: horizontal goes from 0.4 toward -0.25 by 0.1, so 0.4 - 0.065 = 0.335;
    // vertical from -0.2 toward 0.75 gives -0.2 + 0.095 = -0.105.
    const MovementStepCase cases[] = {
        {"full controller", 31, true, 3.5f, -0.25f, 0.75f, 0.1f, true},
        {"eased all the way", 31, true, 0.5f, 1.0f, -1.0f, 1.0f, false},
        {"no holding flag", 4, true, 2.0f, 0.5f, 0.5f, 0.2f, true},
        {"no speed either", 2, true, 2.0f, -0.5f, 0.5f, 0.3f, false},
        {"a refused blend", 31, true, 1.0f, nan, 0.5f, 0.2f, true},
        {"a refused speed", 31, true, nan, 0.5f, 0.5f, 0.2f, true},
        {"inactive body", 31, false, 3.0f, 0.5f, 0.5f, 0.2f, true},
    };
    for (const MovementStepCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Two equal players: one takes the single step, the other the separate calls, both from
        // the same start values.
        PlayerAnimator& stepped = MakePlayer(c.parameterCount);
        PlayerAnimator& oneByOne = MakePlayer(c.parameterCount);
        for (PlayerAnimator* p : {&stepped, &oneByOne}) {
            p->SetFloat(Var::Horizontal, 0.4f);
            p->SetFloat(Var::Vertical, -0.2f);
            p->SetFloat(Var::MoveSpeed, 1.5f);
            // Starts as the opposite of the wanted flag, so a step that forgets to write it is
            // caught.
            p->SetBool(Var::IsHoldingBall, !c.holding);
            // Switched off only after the start values are in, since an inactive body would ignore
            // them.
            p->GetObject().SetActive(c.active);
        }
        // An empty text matches every line, so this totals all warnings and errors so far; the log
        // keeps growing, hence the differences taken below.
        const auto complaints = [this] {
            return LogLines().CountContaining("", Engine::LogLevel::Warning) +
                   LogLines().CountContaining("", Engine::LogLevel::Error);
        };
        // Taken after the setup, because on the short controllers the start values already cause
        // warnings.
        const auto warningsBefore = complaints();
        const PlayerAnimator::MovementBlend blend =
            stepped.StepMovement(c.moveSpeed, c.towardHorizontal, c.towardVertical, c.ease, c.holding);
        const auto steppedWarnings = complaints() - warningsBefore;

        oneByOne.SetFloat(Var::MoveSpeed, c.moveSpeed);
        oneByOne.SetFloat(Var::Horizontal,
                          Engine::Lerp(oneByOne.GetFloat(Var::Horizontal), c.towardHorizontal, c.ease));
        oneByOne.SetFloat(Var::Vertical, Engine::Lerp(oneByOne.GetFloat(Var::Vertical), c.towardVertical, c.ease));
        oneByOne.SetBool(Var::IsHoldingBall, c.holding);
        const float horizontal = oneByOne.GetFloat(Var::Horizontal);
        const float vertical = oneByOne.GetFloat(Var::Vertical);
        const auto oneByOneWarnings = complaints() - warningsBefore - steppedWarnings;

        // Compared bit by bit, because NaN never equals itself and -0 equals 0 under ==.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(blend.horizontal), std::bit_cast<std::uint32_t>(horizontal));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(blend.vertical), std::bit_cast<std::uint32_t>(vertical));
        for (PlayerAnimator* p : {&stepped, &oneByOne}) {
            // Reads on an inactive body give 0, which would make the comparison below pass without
            // testing anything.
            p->GetObject().SetActive(true);
        }
        for (Var v : {Var::Horizontal, Var::Vertical, Var::MoveSpeed}) {
            EXPECT_EQ(stepped.GetFloat(v), oneByOne.GetFloat(v)) << Engine::EnumName(v);
        }
        EXPECT_EQ(stepped.GetBool(Var::IsHoldingBall), oneByOne.GetBool(Var::IsHoldingBall));
        // Only whether there were complaints has to agree; the number may differ, as the separate
        // calls touch a parameter more than once.
        EXPECT_EQ(steppedWarnings > 0, oneByOneWarnings > 0) << "a missing parameter or a refused value is told as before";
    }
}

} // namespace
} // namespace Halvex::Tests
