#pragma once
/// The tuning assets the match reads. A missing asset is reported once and the values of a new
/// asset apply, so a match without content still plays instead of reading through a null asset.

#include "engine/core/Log.h"

namespace Halvex::MatchEngine::Tuning {

namespace Detail {
/// The missing asset's stand-in, reported once; out of line so the read below stays small.
template <class T> [[gnu::noinline]] const T& MissingDefaults() {
    Engine::Log::ErrorOnce("Tuning." + T::ObjectName(),
                           "[Match] Singletons/" + T::ObjectName() + " is missing; the defaults apply");
    static const T defaults;
    return defaults;
}
} // namespace Detail

/// `T::Current()`, or a shared default-constructed T (with one error line) when it is missing.
template <class T> const T& CurrentOrDefaults() {
    if (const T* asset = T::Current()) [[likely]] {
        return *asset;
    }
    return Detail::MissingDefaults<T>();
}

} // namespace Halvex::MatchEngine::Tuning
