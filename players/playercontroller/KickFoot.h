#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/MathTypes.h"
#include "players/PlayerAnimatorVariable.h"

#include <string>

namespace Halvex::MatchEngine::Players::PlayerController {

/// The kick played with the foot that suits the ball's way: `defaultAnim`'s name up to its
/// first "_", then "_R" when the signed angle from `targetVelocity` to `forward` about the
/// vertical is positive (the ball goes to the left of the facing, struck with the right foot),
/// else "_L". A kick without a footed pair keeps `defaultAnim`.
inline PlayerAnimatorVariable FootedAnim(PlayerAnimatorVariable defaultAnim,
                                         const Engine::Vector3& targetVelocity,
                                         const Engine::Vector3& forward) {
    const std::string name = Engine::EnumName(defaultAnim);
    const std::string base = name.substr(0, name.find('_'));
    const float angle = Engine::SignedAngle(targetVelocity, forward, Engine::Vector3(0.0f, 1.0f, 0.0f));
    PlayerAnimatorVariable footed = defaultAnim;
    if (!Engine::TryParseEnum(base + (angle > 0.0f ? "_R" : "_L"), footed)) {
        return defaultAnim;
    }
    return footed;
}

} // namespace Halvex::MatchEngine::Players::PlayerController
