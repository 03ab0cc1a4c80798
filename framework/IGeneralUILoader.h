#pragma once

#include "engine/async/Task.h"

namespace Halvex {

/// The side of the interface loader that start-up waits for: instantiating the general UI
/// template (menus, loading, big-loading and error panels). The scene component that holds the
/// template reference implements it; `Boot` finds the first active one.
class IGeneralUILoader {
public:
    virtual ~IGeneralUILoader() = default;
    /// Completes once the general template's instance exists; fails when it cannot be made.
    virtual Engine::Task<> LoadGeneralUI() = 0;
};

} // namespace Halvex
