/*
 * Lets the ball holder cross to a team mate picked by position and marking. A fresh call must pass
 * the progress gate and a random roll before the team mates are scanned; the chosen receiver is
 * then kept, and later active calls only turn the crosser towards him and kick. The receiver's
 * current position is read on each call, so both the turn and the cross follow him as he moves.
 */
#include "players/behaviours/attacking/CrossingBehaviour.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "match/GameTeam.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"

#include <cmath>

namespace Halvex::MatchEngine::Players::Behaviours {

namespace {

using Point = Shared::Curve::Point;
// Made with the program rather than at their first read, which comes in play.
const Shared::Curve BACKWARDS_CURVE({Point(0.0f, 0.0f), Point(0.85f, 0.0f), Point(0.9f, 5.0f), Point(0.93f, 12.0f),
                                     Point(0.96f, 15.0f), Point(1.0f, 20.0f)});
const Engine::KeyframeCurve CROSS_CHANCE_CURVE = Engine::KeyframeCurve::FromPoints(
    {{0.0f, 0.0f}, {0.5f, 0.5f}, {0.7f, 1.0f}, {0.8f, 10.0f}, {0.9f, 30.0f}, {0.95f, 60.0f}, {1.0f, 90.0f}});

} // namespace

const Shared::Curve& CrossingBehaviour::MAX_BACKWARDS_DIFF() {
    return BACKWARDS_CURVE;
}

const Engine::KeyframeCurve& CrossingBehaviour::CROSS_CHANCE_BY_BALL_PROGRESS() {
    return CROSS_CHANCE_CURVE;
}

CrossingBehaviour::CrossingBehaviour(const CrossingArguments& arguments)
    : minBallProgress_(arguments.minBallProgress), chanceMultiplier_(arguments.chanceMultiplier) {}

bool CrossingBehaviour::Behave(bool isAlreadyActive) {
    const Balls::Ball* b = Tick().ball.Get();
    if (b == nullptr || Player() == nullptr || b->HolderPlayer != Player()) {
        return false;
    }
    PlayerBase& player = *Player();
    if (!isAlreadyActive) {
        // Without a team the progress counts as 0, so only a minimum of 0 or less lets the cross
        // through.
        const float ballProgress = player.team != nullptr ? player.team->BallProgress : 0.0f;
        if (ballProgress < minBallProgress_) {
            return false;
        }
        const float progress = player.PlayerFieldProgress;
        // Rolled anew on each fresh call. At progress 0.9 with a multiplier of 2 the chance is 60,
        // which beats rolls of 0 to 59.
        if (!(CROSS_CHANCE_BY_BALL_PROGRESS().Evaluate(progress) * chanceMultiplier_ >
              static_cast<float>(Engine::Random::Range(0, 100)))) {
            return false;
        }
        const Engine::Vector3 me = player.Position();
        const float halfWidth = static_cast<float>(Tick().fieldEndY / 2);
        // A receiver must be over 1 m nearer the middle than the crosser. With a width of 68 and
        // the crosser at z = 60 this is 25, so z must lie between 9 and 59, and MIN_Z_DIFF narrows
        // that to below 46. Within 1 m of the middle it is negative and nobody qualifies.
        const float myZPower = std::abs(me.z - halfWidth) - 1.0f;
        const float maxBack = MAX_BACKWARDS_DIFF().Evaluate(progress);

        PlayerBase* best = nullptr;
        float bestScore = 0.0f;
        for (PlayerBase* teammate : Tick().teammates) {
            if (teammate == nullptr || teammate == &player || teammate->IsInOffside) {
                continue;
            }
            const Engine::Vector3 p = teammate->Position();
            // Up to progress 0.85 maxBack is 0, so a receiver must be strictly ahead; at 0.93 he
            // may be just under 12 m behind.
            if (!(std::abs(p.z - halfWidth) < myZPower) || !(std::abs(me.x - p.x) < MAX_X_DIFF) ||
                !(std::abs(me.z - p.z) > MIN_Z_DIFF) || !(player.toGoalXDirection * (me.x - p.x) < maxBack) ||
                !(Engine::Distance(me, p) >= MIN_DISTANCE_TO_TARGET)) {
                continue;
            }
            // Being free of markers is worth as much as a whole unit of progress: a free man at
            // 0.7 scores 17, a marked one at 0.95 scores 9.5. Equal scores keep the earlier man.
            const float score =
                10.0f * teammate->PlayerFieldProgress + (teammate->CanMyMarkersChaseMe(1.0f) ? 0.0f : 10.0f);
            if (best == nullptr || score > bestScore) {
                best = teammate;
                bestScore = score;
            }
        }
        if (best == nullptr) {
            return false;
        }
        player.PassingTarget = best;
        target_ = best;
    }
    if (target_ == nullptr) {
        return false;
    }

    if (player.team != nullptr) {
        player.team->KeepPlayerBehavioursForAShortTime();
    }
    player.CurrentAct = Enums::Acts::Crossing;
    if (!player.LookTo(Tick().deltaTime, target_->Position() - player.Position())) {
        return true;
    }
    player.Cross(target_->Position());
    // False once the cross is asked for, so the crosser is released in that same tick.
    return false;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
