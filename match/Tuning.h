#pragma once
/// The tuning assets the match reads. A missing asset is reported once and the values of a new
/// asset apply, so a match without content still plays instead of reading through a null asset.

#include "engine/core/Log.h"

namespace Halvex::MatchEngine::Tuning {

/// `T::Current()`, or a shared default-constructed T (with one error line) when it is missing.
template <class T> const T& CurrentOrDefaults() {
    if (const T* asset = T::Current()) {
        return *asset;
    }
    Engine::Log::ErrorOnce("Tuning." + T::ObjectName(),
                           "[Match] Singletons/" + T::ObjectName() + " is missing; the defaults apply");
    static const T defaults;
    return defaults;
}

} // namespace Halvex::MatchEngine::Tuning
