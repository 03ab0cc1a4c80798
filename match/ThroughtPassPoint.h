#pragma once
/// One candidate point of the pass-option search: where a pass to a receiver could go, from
/// one tuned option row, with the option's worth and rules.

#include "engine/core/MathTypes.h"
#include "players/PassType.h"

#include <string>
#include <vector>

namespace Halvex::MatchEngine::EngineOptions {
struct ThroughtPassOption;
}

namespace Halvex::MatchEngine {

struct ThroughtPassPoint {
    /// An empty point (the search's scratch slots).
    ThroughtPassPoint() = default;
    /// The point of `option` for a receiver at `position` running at `toVelocity` (m/s), toward
    /// the goal at `targetGoalNet`: moved toward the goal along each axis by the option's
    /// shares, led by the run, then pulled toward the goal by the attack share.
    ThroughtPassPoint(const EngineOptions::ThroughtPassOption& option, const Engine::Vector3& position,
                      const Engine::Vector3& toVelocity, const Engine::Vector3& targetGoalNet);

    Engine::Vector3 Position{0.0f};
    int Priority = 0;
    bool EnableUserInput = false;
    bool OnlyWhenRunningForward = false;
    bool DisableCrossing = false;
    std::string OptionName;
    Engine::Color DebugColor;
    /// The option's own list of pass kinds (not a copy); valid while the option lives. None
    /// for an empty point.
    const std::vector<Players::PassType>* PassTypes = nullptr;
};

} // namespace Halvex::MatchEngine
