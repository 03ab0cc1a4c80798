/*
 * Moves its own object to a followed object's position plus an offset. Only a handle is kept, so
 * following ends once the target is gone.
 */
#include "framework/utilities/FollowTarget.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Halvex::Utilities {

void FollowTarget::SetTarget(Engine::Transform* newTarget) {
    target = Engine::Ref<Engine::Object>(newTarget != nullptr ? &newTarget->GetObject() : nullptr);
}

void FollowTarget::OnUpdate() {
    Engine::Object* followed = target.Get();
    if (followed == nullptr) {
        return;
    }
    const Engine::Vector3 at = followed->GetTransform().Position();
    Engine::Transform& self = GetTransform();
    // With own height 2, target height 5 and offset.y 0, ignoreY gives 2, otherwise 5.
    const float height = ignoreY ? self.Position().y : at.y;
    self.SetPosition({at.x + offset.x, height + offset.y, at.z + offset.z});
}

} // namespace Halvex::Utilities
