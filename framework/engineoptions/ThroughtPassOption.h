#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/core/MathTypes.h"
#include "players/PassType.h"

#include <string>
#include <vector>

namespace Halvex::MatchEngine::EngineOptions {

/// One kind of pass point the pass search offers for each receiver: where the point lies
/// relative to the receiver, his run and the target goal, how much it is worth and which
/// kinds of pass may reach it.
struct ThroughtPassOption {
    std::string Name;
    bool DisableCrossing = false;
    /// Offered to the user's pass aiming.
    bool EnableUserInput = false;
    /// Seconds of the receiver's lead run added to the point.
    float TakerVelocityMultiplier = 0.0f;
    /// Share (0..1) of the way to the target goal along the length.
    float ToTargetGoalNetOnXAxis = 0.0f;
    /// Share (0..1) of the way to the target goal across.
    float ToTargetGoalNetOnZAxis = 0.0f;
    /// Share (0..1) of the remaining way to the target goal.
    float ToAttackMultiplier = 0.0f;
    int Priority = 0;
    bool OnlyWhenRunningForward = false;
    bool IsEnabled = false;
    std::vector<Players::PassType> PassTypes{Players::PassType::ShortPass, Players::PassType::LongPass};
    Engine::Color DebugColor;

    void Describe(Engine::AssetFields& f) {
        f.Field("Name", Name);
        f.Field("DisableCrossing", DisableCrossing);
        f.Field("EnableUserInput", EnableUserInput);
        f.Field("TakerVelocityMultiplier", TakerVelocityMultiplier);
        f.Field("ToTargetGoalNetOnXAxis", ToTargetGoalNetOnXAxis);
        f.Field("ToTargetGoalNetOnZAxis", ToTargetGoalNetOnZAxis);
        f.Field("ToAttackMultiplier", ToAttackMultiplier);
        f.Field("Priority", Priority);
        f.Field("OnlyWhenRunningForward", OnlyWhenRunningForward);
        f.Field("IsEnabled", IsEnabled);
        f.Field("PassTypes", PassTypes);
        f.Field("DebugColor", DebugColor);
    }
};

} // namespace Halvex::MatchEngine::EngineOptions
