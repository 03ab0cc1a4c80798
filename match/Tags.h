#pragma once
/// The physics layer names and object tags of the pitch that the match code looks for.

namespace Halvex::MatchEngine {

struct Tags {
    static constexpr const char* PLAYER_LAYER = "Player";
    static constexpr const char* BALL_LAYER = "Ball";
    static constexpr const char* GOALNET_TAG = "GoalNet";
    static constexpr const char* GOALOUT_TAG = "GoalOut";
    static constexpr const char* WOODWORK_TAG = "Woodwork";
};

} // namespace Halvex::MatchEngine
