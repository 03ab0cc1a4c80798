#pragma once
/// The computer's shot: from a lane it may shoot from, a roll on the angle, the distance and how
/// open the goal looks (the shooter's skill against the keeper's, the ball's height, a bonus when
/// one on one with a keeper off his line) decides; then the player stops, turns to the chosen
/// goal point and shoots once he faces it.

#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "framework/shared/Curve.h"
#include "players/behaviours/attacking/AbstractShootingBehaviour.h"
#include "players/roles/BehaviourEntry.h"

#include <utility>

namespace Halvex::MatchEngine::Players::Behaviours {

class ShootingBehaviour : public AbstractShootingBehaviour {
public:
    /// Metres the keeper must be off his goal line for a one on one.
    static constexpr float ONEONONE_GK_TO_GOALNET_X_DIST = 5.0f;
    /// Metres within which the shooter must be of that keeper.
    static constexpr float TO_GK_DIST = 10.0f;
    static constexpr float ONEONEONE_TOLERANCE_BONUS = 20.0f;

    /// Shoots at any ball progress with the plain tolerance.
    ShootingBehaviour() : ShootingBehaviour(ShootingArguments{}) {}
    explicit ShootingBehaviour(const ShootingArguments& arguments);

    bool Behave(bool isAlreadyActive) override;
    bool OnlyForTheBallHolder() const override { return true; }

    /// How open the goal looks to this shooter (at least 1): his shooting curve × the tolerance
    /// factor, less the keeper's curve (a side without a keeper has none), plus the ball's
    /// height weighted by the side's ball progress.
    float toleranceMod() const;
    /// The opponents' keeper stands more than 5 m from the target goal's line and less than
    /// 10 m from the shooter; false without a keeper.
    bool IsOneOnOneWithTheGoalKeeper() const;

    /// The goal point aimed at and its clearance angle (degrees), fixed when the shot is chosen.
    const std::pair<Engine::Ref<Engine::Object>, float>& ShootingTarget() const { return shootingTarget_; }

private:
    /// The first keeper among the opponents of the tick, or null. Looked up on every call, so a
    /// keeper who arrives later is found and one who is gone is never read.
    const PlayerBase* OpponentGK() const;

    std::pair<Engine::Ref<Engine::Object>, float> shootingTarget_{};
    Engine::Vector3 shootingDir_{0.0f};
    float minBallProgress_ = 0.0f;
    float toleranceMulti_ = 1.0f;
    float adminMulti_ = 1.0f;
    Shared::Curve shootingSkillToleranceMultiplierCurve_;
    Shared::Curve keepingToleranceCurve_;
    Shared::Curve ballHeightToToleranceCurve_;
    Shared::Curve ballHeightToToleranceByBallProgressCurve_;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
