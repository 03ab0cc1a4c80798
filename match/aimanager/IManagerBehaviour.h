#pragma once

namespace Halvex::MatchEngine::AIManager {

/// One consideration of the computer coach: how offensively the side should play, as a
/// fraction (0 most defensive, 1 most offensive; a check may answer outside that range).
class IManagerBehaviour {
public:
    virtual ~IManagerBehaviour() = default;
    virtual float GetOffensiveness() const = 0;
};

} // namespace Halvex::MatchEngine::AIManager
