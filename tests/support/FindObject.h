#pragma once
/// Finding an authored object of a shipped template by its name, as the tests of screens do.

#include "engine/core/Object.h"

#include <string>

namespace Halvex::Tests {

/// The first object named `name` at or under `root` (depth first, inactive ones included); null
/// if there is none.
inline Engine::Object* FindObject(Engine::Object& root, const std::string& name) {
    if (root.Name() == name) {
        return &root;
    }
    for (int i = 0; i < root.ChildCount(); ++i) {
        if (Engine::Object* found = FindObject(*root.Child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace Halvex::Tests
