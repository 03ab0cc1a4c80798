/*
 * Registers the component's object with the active world as persistent; without an active world
 * nothing is registered.
 */
#include "framework/utilities/DontDestroy.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace Halvex::Utilities {

void DontDestroy::OnCreate() {
    if (Engine::World* world = Engine::World::Active()) {
        world->MarkPersistent(GetObject());
    }
}

} // namespace Halvex::Utilities
