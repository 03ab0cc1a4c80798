#pragma once

#include "players/behaviours/input/AbstractInputPassBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

/// The user's ground pass to the chosen point.
class InputShortPassBehaviour : public AbstractInputPassBehaviour {
public:
    PassType passType() const override { return PassType::ShortPass; }
};

} // namespace Halvex::MatchEngine::Players::Behaviours
