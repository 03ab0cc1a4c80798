/*
 * Chooses a shot once and then carries it out over as many calls as the turn takes. A fresh call
 * must pass the progress, lane and roll tests in that order; it then stores the goal point, its
 * angle and the direction to it. Active calls skip those tests and work from the stored values,
 * needing only the ball, the target goal and a point. The tolerance and the one-on-one test both
 * feed the roll and find the keeper through OpponentGK.
 */
#include "players/behaviours/attacking/ShootingBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "framework/engineoptions/EngineOptions_ShootingSettings.h"
#include "framework/engineoptions/EngineSettings.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/MatchPlayer.h"
#include "match/Tuning.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"

#include <algorithm>
#include <cmath>

namespace Halvex::MatchEngine::Players::Behaviours {

namespace {

using Point = Shared::Curve::Point;

} // namespace

// Both skill curves are read at a skill of 0 to 1, the height curve at the ball's y. The last
// curve weighs that height by ball progress: 0.2 at 0.75, 1 at 0.9 and 100 at 1, so very near the
// goal line a raised ball outweighs the skills.
ShootingBehaviour::ShootingBehaviour(const ShootingArguments& arguments)
    : minBallProgress_(arguments.minBallProgress), toleranceMulti_(arguments.toleranceMulti),
      shootingSkillToleranceMultiplierCurve_({Point(0.0f, 0.5f), Point(0.5f, 0.9f), Point(0.6f, 1.0f),
                                              Point(0.7f, 1.3f), Point(0.75f, 1.5f), Point(0.8f, 1.6f),
                                              Point(0.85f, 1.8f), Point(0.9f, 1.9f), Point(1.0f, 2.0f)}),
      keepingToleranceCurve_({Point(0.0f, 0.0f), Point(0.5f, 0.25f), Point(0.6f, 0.5f), Point(0.7f, 0.75f),
                              Point(0.75f, 1.0f), Point(0.8f, 1.25f), Point(0.85f, 1.5f), Point(0.9f, 1.75f),
                              Point(1.0f, 2.0f)}),
      ballHeightToToleranceCurve_({Point(-10.0f, 0.0f), Point(0.0f, 0.0f), Point(0.4f, 15.0f),
                                   Point(1.0f, 40.0f), Point(2.0f, 80.0f), Point(20.0f, 100.0f)}),
      ballHeightToToleranceByBallProgressCurve_({Point(0.0f, 0.0f), Point(0.75f, 0.2f), Point(0.85f, 0.7f),
                                                 Point(0.9f, 1.0f), Point(1.0f, 100.0f)}) {}

const PlayerBase* ShootingBehaviour::OpponentGK() const {
    for (const PlayerBase* opponent : Tick().opponents) {
        if (opponent != nullptr && opponent->IsGK) {
            return opponent;
        }
    }
    return nullptr;
}

float ShootingBehaviour::toleranceMod() const {
    // Stays 0 without a keeper or without his card, and the keeping curve then takes nothing off.
    float keeperSkill = 0.0f;
    if (const PlayerBase* keeper = OpponentGK(); keeper != nullptr && keeper->matchPlayer) {
        const MatchPlayer& k = *keeper->matchPlayer;
        keeperSkill = (0.25f * static_cast<float>(k.ActualPositioning()) +
                       0.125f * static_cast<float>(k.ActualAcceleration()) +
                       0.125f * static_cast<float>(k.ActualBallControl()) +
                       0.25f * static_cast<float>(k.ActualReaction()) +
                       0.25f * static_cast<float>(k.ActualTopSpeed())) /
                      100.0f;
    }
    float shooterSkill = 0.0f;
    if (Player() != nullptr && Player()->matchPlayer) {
        const MatchPlayer& s = *Player()->matchPlayer;
        // The weights add up to 1, so 80 in both attributes gives a skill of 0.8.
        shooterSkill = (0.75f * static_cast<float>(s.ActualShooting()) +
                        0.25f * static_cast<float>(s.ActualShootPower())) /
                       100.0f;
    }
    const float ballProgress =
        Player() != nullptr && Player()->team != nullptr ? Player()->team->BallProgress : 0.0f;
    const float ballHeight = Tick().ball.Get() != nullptr ? Tick().ball.Get()->Position().y : 0.0f;
    // The 1 is added after the multiplication, so toleranceMulti_ scales the shooter's part alone.
    // With shooter and keeper at 0.8, a factor of 1, progress 0.9 and the ball at 0.4 m: 1.6 + 1 -
    // 1.25 + 1 × 15 = 16.35.
    const float result = shootingSkillToleranceMultiplierCurve_.Evaluate(shooterSkill) * toleranceMulti_ +
                         1.0f - keepingToleranceCurve_.Evaluate(keeperSkill) +
                         ballHeightToToleranceByBallProgressCurve_.Evaluate(ballProgress) *
                             ballHeightToToleranceCurve_.Evaluate(ballHeight);
    // With a factor of 1 and the ball on the ground, a shooter at 0 against a keeper at 1 comes to
    // 0.5 + 1 - 2 = -0.5, which is raised to 1.
    return std::max(result, 1.0f);
}

bool ShootingBehaviour::IsOneOnOneWithTheGoalKeeper() const {
    const PlayerBase* keeper = OpponentGK();
    const GoalNet* goal = Tick().targetGoalNet.Get();
    if (keeper == nullptr || goal == nullptr) {
        return false;
    }
    // The distance off his line is measured along x alone, the gap to the shooter in full. Both
    // limits are strict: a keeper exactly 5 m out does not count.
    return std::abs(goal->Position().x - keeper->Position().x) > ONEONONE_GK_TO_GOALNET_X_DIST &&
           Engine::Distance(keeper->Position(), Player()->Position()) < TO_GK_DIST;
}

bool ShootingBehaviour::Behave(bool isAlreadyActive) {
    if (!IsBallHolder()) {
        return false;
    }
    PlayerBase& player = *Player();
    const GoalNet* goal = Tick().targetGoalNet.Get();
    if (goal == nullptr) {
        return false;
    }
    if (!isAlreadyActive) {
        const float ballProgress = player.team != nullptr ? player.team->BallProgress : 0.0f;
        if (ballProgress < minBallProgress_ || !CanShoot()) {
            return false;
        }
        const float angle = AngleToGoal(*goal);
        const float distance = Engine::Distance(goal->Position(), player.Position());
        // The bonus comes on top of the floor of 1, so a one on one gives at least 21 before
        // adminMulti_ scales the sum.
        const float tolerance =
            adminMulti_ *
            (toleranceMod() + (IsOneOnOneWithTheGoalKeeper() ? ONEONEONE_TOLERANCE_BONUS : 0.0f));
        if (!Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>().ShootRoll(angle, distance,
                                                                                  tolerance)) {
            return false;
        }
        adminMulti_ = 1.0f;
        shootingTarget_ = goal->GetShootingVector(player, Tick().opponents);
        if (shootingTarget_.first.Get() == nullptr) {
            // A goal without aiming points: nothing to shoot at.
            return false;
        }
        // Fixed here so that the turn keeps to one direction; the vector of the kick itself is
        // asked of the goal only at the moment of shooting.
        shootingDir_ = shootingTarget_.first.Get()->GetTransform().Position() - player.Position();
        Engine::Log::Info("[SHOULD SHOOT] ({0}, {1})", shootingTarget_.first.Get()->Name(),
                          shootingTarget_.second);
    }
    const Engine::Object* point = shootingTarget_.first.Get();
    if (point == nullptr) {
        return false;
    }

    if (player.team != nullptr) {
        player.team->KeepPlayerBehavioursForAShortTime();
    }
    player.CurrentAct = Enums::Acts::Shoot;
    Engine::Log::Info("Shooting => ({0}, {1})", point->Name(), shootingTarget_.second);

    player.Stop(Tick().deltaTime);
    if (player.LookTo(Tick().deltaTime, shootingDir_)) {
        // The stored angle picks the power factor, which scales the goal's vector for this point.
        // The call that kicks answers true as well, like the turning ones before it.
        const float power = Tuning::CurrentOrDefaults<EngineOptions::EngineOptions_ShootingSettings>()
                                .shootPowerModByAngleFree.Evaluate(shootingTarget_.second);
        player.Shoot(power * goal->GetShootingVectorFromPoint(player, *point));
    }
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
