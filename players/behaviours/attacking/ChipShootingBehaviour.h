#pragma once
/// The chip over an advanced keeper: far enough out, facing the goal along the pitch, with the
/// deepest opponent closer to the shooter than (a share more than) to his goal; the player stops,
/// turns to the goal point and lofts a softened shot, the higher the nearer the ball is to goal.

#include "engine/core/Handle.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "players/behaviours/attacking/AbstractShootingBehaviour.h"

#include <utility>

namespace Halvex::MatchEngine::Players::Behaviours {

class ChipShootingBehaviour : public AbstractShootingBehaviour {
public:
    /// Degrees the way to the goal may turn from the length of the pitch.
    static constexpr float MAX_CHIP_ANGLE = 45.0f;
    static constexpr float CHIP_DISTANCE_MOD = 1.4f;
    static constexpr float CHIP_SHOT_POWER_DIVIDER = 2.7f;
    /// Metres from the goal within which no chip is tried.
    static constexpr float MIN_CHIP_SHO0T_DISTANCE = 18.0f;

    ChipShootingBehaviour();

    bool Behave(bool isAlreadyActive) override;
    bool OnlyForTheBallHolder() const override { return true; }

    /// At least 18 m from the target goal, and nearer the deepest opponent (the one nearest his
    /// own goal line; the first of equals) than 1.4 × his distance to the goal. False without
    /// opponents: there is nobody to chip.
    bool IsGoalNetAvailableForChipShoot() const;

    /// The goal point aimed at and its clearance angle (degrees), fixed when the chip is chosen.
    const std::pair<Engine::Ref<Engine::Object>, float>& ShootingTarget() const { return shootingTarget_; }

private:
    /// The lift (share of the shot's speed) by the shooter's field progress.
    const Engine::KeyframeCurve POWER_BY_BALL_PROGRESS_CURVE;
    std::pair<Engine::Ref<Engine::Object>, float> shootingTarget_{};
    Engine::Vector3 shootingDir_{0.0f};
};

} // namespace Halvex::MatchEngine::Players::Behaviours
