#pragma once

#include "match/aimanager/IManager.h"

namespace Halvex::MatchEngine::AIManager {

/// The coach of the user's side: the user picks the tactics himself, so it does nothing.
class UserManager final : public IManager {
public:
    void Run() override {}
};

} // namespace Halvex::MatchEngine::AIManager
