#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"

namespace Engine {
class Object;
class Transform;
} // namespace Engine

namespace Halvex::Utilities {

/// Keeps its object at the target's position plus `offset`, every frame. With `ignoreY` the
/// height is the object's own current height plus `offset.y`, so a non-zero `offset.y` makes
/// the object climb by that much each frame (authored offsets keep it 0 for a height hold).
class FollowTarget : public Engine::Component {
public:
    /// The followed object (its transform), or empty.
    Engine::Ref<Engine::Object> target;
    Engine::Vector3 offset{0.0f};
    bool ignoreY = false;

    /// Follows `target` from the next frame; nullptr stops following.
    void SetTarget(Engine::Transform* target);

protected:
    void OnUpdate() override;
};

} // namespace Halvex::Utilities
