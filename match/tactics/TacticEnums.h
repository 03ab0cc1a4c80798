#pragma once

namespace Halvex::MatchEngine::Tactics {

enum class TacticPresetTypes : int {
    ParkTheBus = 0,
    Defensive = 1,
    CounterAttack = 2,
    Balanced = 3,
    HighPressure = 4,
    Offensive = 5,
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
    ParameterCount = 7,
};

} // namespace Halvex::MatchEngine::Tactics
