#pragma once

#include "engine/core/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Engine::Audio {

/// The mixer's groups: Music and SFX feed Master, which feeds the output. A source without a
/// group of its own outputs to Master.
enum class MixerGroup { Master, Music, SFX };

inline constexpr int MIXER_GROUP_COUNT = 3;

inline constexpr std::string_view MixerGroupName(MixerGroup group) {
    switch (group) {
    case MixerGroup::Music:
        return "Music";
    case MixerGroup::SFX:
        return "SFX";
    case MixerGroup::Master:
        break;
    }
    return "Master";
}

} // namespace Engine::Audio

template <> struct Engine::EnumInfo<Engine::Audio::MixerGroup> {
    static constexpr std::array<std::pair<Engine::Audio::MixerGroup, std::string_view>, 3> MEMBERS{{
        {Engine::Audio::MixerGroup::Master, "Master"},
        {Engine::Audio::MixerGroup::Music, "Music"},
        {Engine::Audio::MixerGroup::SFX, "SFX"},
    }};
};
