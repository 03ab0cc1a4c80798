#pragma once

#include "players/behaviours/BaseBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

/// Holds the user's player for the user: it wins every scan while he is input-controlled, so
/// no computer behaviour below it moves him (the listener moves him with the stick).
class InputBlockRestBehaviour : public BaseBehaviour {
public:
    bool Behave(bool isAlreadyActive) override;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
