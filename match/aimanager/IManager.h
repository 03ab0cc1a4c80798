#pragma once

namespace Halvex::MatchEngine::AIManager {

/// A side's coach, run by the side once per frame.
class IManager {
public:
    virtual ~IManager() = default;
    virtual void Run() = 0;
};

} // namespace Halvex::MatchEngine::AIManager
