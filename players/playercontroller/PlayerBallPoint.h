#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <array>

namespace Halvex::MatchEngine::Players::PlayerController {

/// The three places on the animated model where a held ball sits: in the keeper's hands, above
/// the head for a throw-in, at the feet. The anchors hang under bones, so the animation poses
/// them before the ball is carried in the late update.
class PlayerBallPoint : public Engine::Component {
public:
    enum class Situation : int { GK = 0, ThrowIn = 1, Normal = 2 };

    /// Indexed by Situation; an empty anchor falls back to the object's own transform.
    std::array<Engine::Ref<Engine::Object>, 3> ballPoints;

    Engine::Vector3 GetPosition(Situation situation) const { return Anchor(situation).Position(); }
    Engine::Quaternion GetRotation(Situation situation) const { return Anchor(situation).Rotation(); }

private:
    const Engine::Transform& Anchor(Situation situation) const {
        const Engine::Object* o = ballPoints[static_cast<std::size_t>(situation)].Get();
        return o != nullptr ? o->GetTransform() : GetTransform();
    }
};

} // namespace Halvex::MatchEngine::Players::PlayerController
