#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace Halvex::MatchEngine::Players::PlayerController {

/// Turns an enum whose members name animator parameters into their hashes. The last member
/// of the enum only counts the others and has no parameter.
class AnimatorEnumHasher {
public:
    /// Each member name of E but the last → its hash. Warns when `animator` does not have one
    /// parameter per member (the table is built all the same; a missing parameter then warns
    /// where it is used). `animator` may be null: no count check.
    template <Engine::ReflectedEnum E>
    static std::unordered_map<std::string, int> GetHashes(const Engine::Animator* animator) {
        constexpr auto names = Engine::EnumNames<E>();
        const int n = static_cast<int>(names.size());
        if (animator != nullptr && n != animator->ParameterCount() + 1) {
            Engine::Log::Warning("[AnimatorEnumHasher] Animator Parameter Count {0} doesnt match with the "
                                 "enum. You may need to fix it.",
                                 animator->ParameterCount(), n - 1);
        }
        std::unordered_map<std::string, int> hashes;
        for (std::size_t i = 0; i + 1 < names.size(); ++i) {
            hashes.emplace(std::string(names[i]), Engine::Animator::Hash(names[i]));
        }
        return hashes;
    }
};

} // namespace Halvex::MatchEngine::Players::PlayerController
