/*
 * Moves the holder along the carry, one step a call. The tests come first, before the act or the
 * steering point changes; then the running curve sets the heading, marker avoidance and the field
 * bounds adjust it, and MoveTo runs toward a steering point that follows with a lag. That point
 * lives on the player and outlasts a single carry: a fresh call resets it, while an active call,
 * or a derived class passing true, continues from where it was.
 */
#include "players/behaviours/carrying/RunForwardWithBallBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "framework/engineoptions/EngineSettings.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/Tuning.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"

#include <fmt/format.h>

namespace Halvex::MatchEngine::Players::Behaviours {

using Engine::Vector3;

namespace {

float BewareSeconds(BewareMod mod) {
    switch (mod) {
    case BewareMod::SuperCareful:
        return RunForwardWithBallBehaviour::BEWARE_SUPER_CAREFUL;
    case BewareMod::Careful:
        return RunForwardWithBallBehaviour::BEWARE_CAREFUL;
    case BewareMod::Normal:
        return RunForwardWithBallBehaviour::BEWARE_NORMAL;
    case BewareMod::Risky:
        return RunForwardWithBallBehaviour::BEWARE_RISKY;
    }
    // Reached only by a value outside the enum.
    return RunForwardWithBallBehaviour::BEWARE_NORMAL;
}

/// The running curve of `curve`, or none when the settings do not author it.
const Engine::KeyframeCurve* RunningCurve(RunForwardCurve curve) {
    const auto& curves = Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>().RunningForwardCurves;
    const auto index = static_cast<std::size_t>(curve);
    if (index >= curves.size()) {
        Engine::Log::ErrorOnce(
            fmt::format("RunForward.Curve{0}", index),
            fmt::format("[RunForwardWithBallBehaviour] EngineSettings.RunningForwardCurves "
                        "has no curve {0}; that carry stays off",
                        index));
        return nullptr;
    }
    return &curves[index];
}

} // namespace

RunForwardWithBallBehaviour::RunForwardWithBallBehaviour(const RunForwardArguments& arguments)
    : carefulbyBallprogress{{0.0f, 1.0f},  {0.25f, 0.9f}, {0.5f, 0.6f},
                            {0.75f, 0.3f}, {0.9f, 0.2f},  {1.0f, 0.1f}},
      carefulByAngleToGoal{{0.0f, 0.0f}, {20.0f, 0.01f}, {30.0f, 0.05f}, {50.0f, 0.1f}, {90.0f, 0.4f}},
      bewareVelocityMod(BewareSeconds(arguments.bewareMod)), arguments_(arguments) {}

bool RunForwardWithBallBehaviour::Behave(bool isAlreadyActive) {
    PlayerBase* me = Player();
    const Balls::Ball* theBall = Tick().ball.Get();
    const GoalNet* ownGoal = Tick().goalNet.Get();
    const GoalNet* attackedGoal = Tick().targetGoalNet.Get();
    if (me == nullptr || theBall == nullptr || ownGoal == nullptr || attackedGoal == nullptr ||
        theBall->HolderPlayer != me) {
        return false;
    }
    // The window is tested on active calls too, so a carry ends when the ball leaves it. Without a
    // team the progress counts as 0.
    const float ballProgress = me->team != nullptr ? me->team->BallProgress : 0.0f;
    if (ballProgress > arguments_.maxBallProgress || ballProgress < arguments_.minBallProgress) {
        return false;
    }
    if (theBall->Position().y < arguments_.minBallHeight) {
        return false;
    }
    const Engine::KeyframeCurve* running = RunningCurve(arguments_.forwardCurve);
    if (running == nullptr) {
        return false;
    }
    // At 0 the heading is the own goal's facing, at 1 the way to the attacked goal; the clamp
    // keeps a curve from swinging it past either.
    const float l = Engine::Clamp01(running->Evaluate(ballProgress));

    const Vector3 position = me->Position();
    const Vector3 toGoal = attackedGoal->Position() - position;
    if (!arguments_.ignoreChasing) {
        // The more careful he is, the sooner a marker stops him. A Normal carry at field progress
        // 0.5, with the goal 30 degrees off the attack direction, asks for 1.3 + 0.6 + 0.05 = 1.95
        // seconds.
        const float carefulness = bewareVelocityMod +
                                  carefulbyBallprogress.Evaluate(me->PlayerFieldProgress) +
                                  carefulByAngleToGoal.Evaluate(Engine::Angle(me->GoalDirection(), toGoal));
        if (me->CanMyMarkersChaseMe(carefulness)) {
            return false;
        }
    }

    const Vector3 facing = ownGoal->Direction();
    const Vector3 steer = facing + (toGoal - facing) * l;
    const Vector3 point = position + steer * STEER_LENGTH;
    // Bent on a copy, because the unbent point is still needed as the fallback when the bound
    // check refuses the bent one.
    Vector3 avoided = point;
    me->AvoidMarkers(Tick().opponents, avoided, OPPONENT_AVOIDANCE_DISTANCE);
    const bool inside = me->BoundCheck(
        0.0f, avoided, Engine::Vector2(static_cast<float>(Tick().fieldEndX), static_cast<float>(Tick().fieldEndY)));

    me->CurrentAct = Enums::Acts::RunningForward;
    // Starting from a place just ahead of the body keeps a fresh carry from gliding in from
    // wherever an earlier one ended.
    if (!isAlreadyActive) {
        const auto* body = me->PlayerController();
        const Vector3 ahead = body != nullptr ? body->Forward() : me->GoalDirection();
        me->runForwardBehaviourFinalPosition = position + ahead * FRESH_STEER_AHEAD;
    }
    // A step of 0.1 s closes 0.3 of the gap, so 10 m becomes 7 m. From a third of a second upward
    // the clamp holds the share at 1, and the point lands on its goal instead of overshooting.
    me->runForwardBehaviourFinalPosition =
        Engine::Lerp(me->runForwardBehaviourFinalPosition, inside ? avoided : point,
                     Engine::Clamp01(Tick().deltaTime * ALREADY_ACTIVE_LERP_SPEED));
    // Negated because MoveTo answers true on arrival, which ends the carry.
    return !me->MoveTo(Tick().deltaTime, me->runForwardBehaviourFinalPosition, true, arguments_.movementType);
}

} // namespace Halvex::MatchEngine::Players::Behaviours
