/*
 * Switches a batch of objects on or off, resolving each handle only when its turn comes.
 */
#include "framework/utilities/Extensions.h"

#include "engine/core/Object.h"

namespace Halvex::Utilities {

void Extensions::SetActive(std::span<const Engine::Ref<Engine::Object>> objects, bool active) {
    for (const Engine::Ref<Engine::Object>& object : objects) {
        if (Engine::Object* o = object.Get()) {
            o->SetActive(active);
        }
    }
}

} // namespace Halvex::Utilities
