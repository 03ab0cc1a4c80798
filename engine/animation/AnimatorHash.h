#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

/// The one name hash of the animator: parameters, states (by name and by full path) and
/// transitions are all addressed by it. 32-bit FNV-1a of the UTF-8 bytes, read as a signed int,
/// so the same name always gives the same number in every run and on every machine.
constexpr int AnimatorHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

} // namespace Engine
