#pragma once
/// The pass to the best option of the pass search: inside its ball-progress window, among the
/// teammates its filters admit (nearer the goal, or ahead by a threshold), the player stops, turns
/// to the chosen point and plays it: along the ground, or lofted a little beyond the point for a
/// long pass.

#include "players/PlayerBase.h"
#include "players/behaviours/BaseBehaviour.h"
#include "players/roles/BehaviourEntry.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class PassingBehaviour : public BaseBehaviour {
public:
    explicit PassingBehaviour(const PassingArguments& arguments);

    bool Behave(bool isAlreadyActive) override;
    bool OnlyForTheBallHolder() const override { return true; }

    /// The pass chosen by the last fresh scan that accepted (the empty record before any).
    const PlayerBase::PassTarget& Target() const { return target_; }

private:
    PlayerBase::PassTarget target_;
    bool onlyIfFrontOfUs_ = false;
    float minBallProgress_ = 0.0f;
    float maxBallProgress_ = 1.0f;
    float frontXThreshold_ = 0.0f;
    bool onlyIfCloserToGoalNet_ = false;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
