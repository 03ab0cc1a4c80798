/*
 * Gives each trace label for a player's current activity a fixed number and a readable name. The
 * enum holds the labels, and the EnumInfo specialisation after it pairs them with their spelling,
 * so that a value can be turned into text. The two lists are kept in step by hand: a label added
 * to the enum needs its own pair in the table as well. PlayerBase keeps one label as the current
 * act, clears it during its upkeep and puts the last one back on ticks that a player rests.
 */
#pragma once

#include "engine/core/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Halvex::MatchEngine::Enums {

/// A label of what a player is doing this tick, for traces; nothing decides on it.
enum class Acts : int {
    // PlayerBase::Behave writes this value on each upkeep, so a trace shows it when no behaviour
    // has set a label since.
    Nothing = 0,
    GoingToGoal = 1,
    PassingToBetterOpportunity = 2,
    Crossing = 3,
    PassingToClosestTeammate = 4,
    PassingToAvailableClosestTeammate = 5,
    Shoot = 6,
    GoingToTackle = 7,
    LastThingToDoWhenWeHaveTheBall = 8,
    Tackling = 9,
    TacklingFailed = 10,
    Stunned = 11,
    MarkingTheOpponent = 12,
    ReachedToTheGoalButCouldNotShoot_PassingToClosestTeammate = 13,
    NothingToDo_GoingToShoot = 14,
    InMarking_LookingForTeammateToPass = 15,
    NothingToDo_PassingToClosestTeammate = 16,
    GoingToGetTheBall_BallChasing = 17,
    GoingToGetTheBall_WithCaution = 18,
    RunningForward = 19,
    RunningBehindTheDefenseLine = 20,
    PassingToBehindTheDefenseLine = 21,
    ThrowIn = 22,
    StrikerTacticalBehaviour = 23,
    TacticalPositioning = 24,
    DefensiveTacticalPositioningBehaviour = 25,
    BecomeAPassOption = 26,
    TargetMan = 27,
    JoinTheAttack = 28,
    PassAndRun = 29,
    MarkTheLastGuy = 30,
    Dribbling = 31,
    InputPass = 32,
    InputShoot = 33,
};

} // namespace Halvex::MatchEngine::Enums

// Stands outside the Halvex namespaces because a specialisation of an Engine template must be
// declared in a scope that encloses Engine. It has to be seen before the first use of EnumInfo for
// Acts.
template <> struct Engine::EnumInfo<Halvex::MatchEngine::Enums::Acts> {
    using E = Halvex::MatchEngine::Enums::Acts;
    // The pairs follow the order of the values, Nothing at index 0 up to InputShoot at index 33,
    // so index and value agree; keep that when adding a label. std::array deduces its length and
    // element type from the list, and the pairs must share one type for that. One bare literal
    // among them would make a pair with const char* and fail to compile.
    static constexpr std::array MEMBERS{
        std::pair{E::Nothing, std::string_view("Nothing")},
        std::pair{E::GoingToGoal, std::string_view("GoingToGoal")},
        std::pair{E::PassingToBetterOpportunity, std::string_view("PassingToBetterOpportunity")},
        std::pair{E::Crossing, std::string_view("Crossing")},
        std::pair{E::PassingToClosestTeammate, std::string_view("PassingToClosestTeammate")},
        std::pair{E::PassingToAvailableClosestTeammate,
                  std::string_view("PassingToAvailableClosestTeammate")},
        std::pair{E::Shoot, std::string_view("Shoot")},
        std::pair{E::GoingToTackle, std::string_view("GoingToTackle")},
        std::pair{E::LastThingToDoWhenWeHaveTheBall, std::string_view("LastThingToDoWhenWeHaveTheBall")},
        std::pair{E::Tackling, std::string_view("Tackling")},
        std::pair{E::TacklingFailed, std::string_view("TacklingFailed")},
        std::pair{E::Stunned, std::string_view("Stunned")},
        std::pair{E::MarkingTheOpponent, std::string_view("MarkingTheOpponent")},
        std::pair{E::ReachedToTheGoalButCouldNotShoot_PassingToClosestTeammate,
                  std::string_view("ReachedToTheGoalButCouldNotShoot_PassingToClosestTeammate")},
        std::pair{E::NothingToDo_GoingToShoot, std::string_view("NothingToDo_GoingToShoot")},
        std::pair{E::InMarking_LookingForTeammateToPass,
                  std::string_view("InMarking_LookingForTeammateToPass")},
        std::pair{E::NothingToDo_PassingToClosestTeammate,
                  std::string_view("NothingToDo_PassingToClosestTeammate")},
        std::pair{E::GoingToGetTheBall_BallChasing, std::string_view("GoingToGetTheBall_BallChasing")},
        std::pair{E::GoingToGetTheBall_WithCaution, std::string_view("GoingToGetTheBall_WithCaution")},
        std::pair{E::RunningForward, std::string_view("RunningForward")},
        std::pair{E::RunningBehindTheDefenseLine, std::string_view("RunningBehindTheDefenseLine")},
        std::pair{E::PassingToBehindTheDefenseLine, std::string_view("PassingToBehindTheDefenseLine")},
        std::pair{E::ThrowIn, std::string_view("ThrowIn")},
        std::pair{E::StrikerTacticalBehaviour, std::string_view("StrikerTacticalBehaviour")},
        std::pair{E::TacticalPositioning, std::string_view("TacticalPositioning")},
        std::pair{E::DefensiveTacticalPositioningBehaviour,
                  std::string_view("DefensiveTacticalPositioningBehaviour")},
        std::pair{E::BecomeAPassOption, std::string_view("BecomeAPassOption")},
        std::pair{E::TargetMan, std::string_view("TargetMan")},
        std::pair{E::JoinTheAttack, std::string_view("JoinTheAttack")},
        std::pair{E::PassAndRun, std::string_view("PassAndRun")},
        std::pair{E::MarkTheLastGuy, std::string_view("MarkTheLastGuy")},
        std::pair{E::Dribbling, std::string_view("Dribbling")},
        std::pair{E::InputPass, std::string_view("InputPass")},
        std::pair{E::InputShoot, std::string_view("InputShoot")},
    };
};
