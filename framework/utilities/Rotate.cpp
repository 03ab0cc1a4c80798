/*
 * Scales the turn by the frame's delta time, making it independent of frame rate.
 */
#include "framework/utilities/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Halvex::Utilities {

void Rotate::OnUpdate() {
    GetTransform().RotateLocal(axis, speed * Engine::Time::DeltaTime());
}

} // namespace Halvex::Utilities
