#pragma once

#include "players/behaviours/goalkeeper/GKPassBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

/// The goal kick: the keeper who holds the ball for it kicks it long, past one of his most
/// advanced teammates, without turning first. He waits while he has nobody to kick to.
class GKGoalKick : public GKPassBehaviour {
public:
    bool Behave(bool isAlreadyActive) override;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
