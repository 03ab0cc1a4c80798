/*
 * Defines the two keys of the preset tables, the coach's preset and the team's current behaviour,
 * and pairs each value with its text name. A value added to either enum also needs its pair in the
 * matching MEMBERS list.
 */
#pragma once

#include "engine/core/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Halvex::MatchEngine::Tactics {

enum class TacticPresetTypes : int {
    ParkTheBus = 0,
    Defensive = 1,
    CounterAttack = 2,
    Balanced = 3,
    HighPressure = 4,
    Offensive = 5,
    // The real presets take 0 to 5, so this value equals their count. It also stands for "none
    // chosen", which CurrentTacticPreset returns for a side without a set-up.
    ParameterCount = 6,
};

enum class TeamBehaviour : int {
    Defending = 0,
    Attacking = 1,
    BallChasing = 2,
    WaitingForTeamGK = 3,
    WaitingForOpponentGK = 4,
    TeamThrowIn = 5,
    OpponentThrowIn = 6,
    // Equals the number of behaviours above it, 0 to 6; a new behaviour goes before it and moves
    // it up by one.
    ParameterCount = 7,
};

} // namespace Halvex::MatchEngine::Tactics

// Names, so that the preset tables read "Balanced" and "Defending" instead of bare numbers.
template <> struct Engine::EnumInfo<Halvex::MatchEngine::Tactics::TacticPresetTypes> {
    using E = Halvex::MatchEngine::Tactics::TacticPresetTypes;
    // ParameterCount is listed too, so a side with no preset chosen still has a name to show.
    static constexpr std::array MEMBERS{
        std::pair{E::ParkTheBus, std::string_view("ParkTheBus")},
        std::pair{E::Defensive, std::string_view("Defensive")},
        std::pair{E::CounterAttack, std::string_view("CounterAttack")},
        std::pair{E::Balanced, std::string_view("Balanced")},
        std::pair{E::HighPressure, std::string_view("HighPressure")},
        std::pair{E::Offensive, std::string_view("Offensive")},
        std::pair{E::ParameterCount, std::string_view("ParameterCount")},
    };
};

template <> struct Engine::EnumInfo<Halvex::MatchEngine::Tactics::TeamBehaviour> {
    using E = Halvex::MatchEngine::Tactics::TeamBehaviour;
    static constexpr std::array MEMBERS{
        std::pair{E::Defending, std::string_view("Defending")},
        std::pair{E::Attacking, std::string_view("Attacking")},
        std::pair{E::BallChasing, std::string_view("BallChasing")},
        std::pair{E::WaitingForTeamGK, std::string_view("WaitingForTeamGK")},
        std::pair{E::WaitingForOpponentGK, std::string_view("WaitingForOpponentGK")},
        std::pair{E::TeamThrowIn, std::string_view("TeamThrowIn")},
        std::pair{E::OpponentThrowIn, std::string_view("OpponentThrowIn")},
        std::pair{E::ParameterCount, std::string_view("ParameterCount")},
    };
};
