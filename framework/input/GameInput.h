#pragma once

#include <string>

namespace Halvex::Input {

/// Moves every joined player between the two action maps.
class GameInput {
public:
    static constexpr const char* MATCH_ENGINE_MAP = "MatchEngine";
    static constexpr const char* UI_MAP = "UI";

    /// The current action map of the first joined player; empty when no player has joined.
    static std::string ActiveMap();
    /// The current control scheme of the first joined player; empty when none has joined.
    static std::string ActiveSchema();
    /// Every joined player switches to "MatchEngine".
    static void SwitchToMatchEngine();
    /// Every joined player switches to "UI".
    static void SwitchToUI();
};

} // namespace Halvex::Input
