#pragma once

#include "players/behaviours/goalkeeper/GKPassBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

/// Moves on a ball the keeper holds without protection (played back to him, or caught outside
/// his area): he turns to one of his most advanced teammates and kicks it to him.
class GKSendAway : public GKPassBehaviour {
public:
    bool Behave(bool isAlreadyActive) override;

    /// The teammate being turned to; none between kicks.
    PlayerBase* target = nullptr;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
