#pragma once
/// A forward's run in behind the opponents' defence while a teammate has the ball: started a
/// few metres short of the offside line, it claims the player until he would be offside or
/// his side loses the ball.

#include "engine/core/MathTypes.h"
#include "players/behaviours/BaseBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class RunBehindDefenseLineBehaviour : public BaseBehaviour {
public:
    /// The run starts only nearer the holder than this (m) ...
    static constexpr float MIN_DISTANCE_TO_HOLDER = 30.0f;
    /// ... and more than the first and less than the second this far from the offside line
    /// along x (m).
    static constexpr float MIN_DISTANCE_TO_OFFSIDELINE_TO_RUN = 5.0f;
    static constexpr float MAX_DISTANCE_TO_OFFSIDELINE_TO_RUN = 10.0f;
    /// Metres of the step ahead the run steers at each tick.
    static constexpr float RUN_STEP = 5.0f;
    /// Metres within which the run bends around other players.
    static constexpr float AVOIDANCE_DISTANCE = 5.0f;

    /// Needs a teammate holding the ball. Fresh scan: starts toward the attacked goal (and
    /// claims the player, `ForceBehaviour`) when within range of the holder and the offside
    /// line. Every tick: runs flat out, facing the run, until the player stands offside (the
    /// live flag). Every false answer releases the claim, so the player is never left held by
    /// a run that no longer acts.
    bool Behave(bool isAlreadyActive) override;

    /// The step toward the attacked goal fixed at the start (5 m long).
    const Engine::Vector3& RunDirection() const { return runDirection; }

private:
    bool Refuse();

    Engine::Vector3 runDirection{0.0f};
};

} // namespace Halvex::MatchEngine::Players::Behaviours
