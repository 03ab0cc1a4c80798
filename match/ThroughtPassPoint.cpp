/*
 * Computes where a pass could meet a running receiver from one option row, and copies that row's
 * rules beside the point. The work is done once in the constructor, and the shares toward the goal
 * are clamped to 0..1 so they cannot overshoot it.
 */
#include "match/ThroughtPassPoint.h"

#include "engine/core/Math.h"
#include "framework/engineoptions/ThroughtPassOption.h"

namespace Halvex::MatchEngine {

ThroughtPassPoint::ThroughtPassPoint(const EngineOptions::ThroughtPassOption& option,
                                     const Engine::Vector3& position, const Engine::Vector3& toVelocity,
                                     const Engine::Vector3& targetGoalNet)
    : Priority(option.Priority), EnableUserInput(option.EnableUserInput),
      OnlyWhenRunningForward(option.OnlyWhenRunningForward), DisableCrossing(option.DisableCrossing),
      OptionName(option.Name), DebugColor(option.DebugColor), PassTypes(&option.PassTypes) {
    const float t = option.TakerVelocityMultiplier;
    const float gx = Engine::Clamp01(option.ToTargetGoalNetOnXAxis);
    const float gz = Engine::Clamp01(option.ToTargetGoalNetOnZAxis);
    const float a = Engine::Clamp01(option.ToAttackMultiplier);
    const Engine::Vector3 led(position.x + (targetGoalNet.x - position.x) * gx + toVelocity.x * t,
                              position.y + toVelocity.y * t,
                              position.z + (targetGoalNet.z - position.z) * gz + toVelocity.z * t);
    // On x, with the receiver at 40, the goal at 100, gx 0.5, a run of 4 and t 0.5, led is 40 + 30
    // + 2 = 72; a = 0.25 then gives 79.
    Position = led + (targetGoalNet - led) * a;
}

} // namespace Halvex::MatchEngine
