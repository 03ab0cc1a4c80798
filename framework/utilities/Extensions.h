#pragma once

#include "engine/core/Handle.h"

#include <span>

namespace Engine {
class Object;
}

namespace Halvex::Utilities {

/// Small operations on engine types.
class Extensions {
public:
    /// Sets the active state of every object, in order; an empty or destroyed entry is skipped.
    static void SetActive(std::span<const Engine::Ref<Engine::Object>> objects, bool active);
};

} // namespace Halvex::Utilities
