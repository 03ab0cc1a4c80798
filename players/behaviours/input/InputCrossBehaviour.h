#pragma once

#include "players/behaviours/input/AbstractInputPassBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

/// The user's lofted cross, a little beyond the chosen point by its distance.
class InputCrossBehaviour : public AbstractInputPassBehaviour {
public:
    PassType passType() const override { return PassType::LongPass; }
};

} // namespace Halvex::MatchEngine::Players::Behaviours
