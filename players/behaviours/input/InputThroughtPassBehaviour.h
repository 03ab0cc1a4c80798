#pragma once

#include "players/behaviours/input/AbstractInputPassBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

/// The user's ground pass into the space ahead of the receiver.
class InputThroughtPassBehaviour : public AbstractInputPassBehaviour {
public:
    PassType passType() const override { return PassType::ThroughtPass; }
};

} // namespace Halvex::MatchEngine::Players::Behaviours
