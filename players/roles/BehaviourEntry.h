#pragma once
/// One entry of a role's priority list: the behaviour's class name and the field values its
/// constructor sets. The entries are data so that a list can be written, checked and built
/// before every behaviour class of it exists (see BehaviourFactory).
///
/// The behaviours' constructors take several floats and bools in an order that differs
/// between overloads; the named makers below (one per constructor) keep the argument order of
/// each constructor and fill the fields it fixes, so no value lands in the wrong field.

#include "players/playercontroller/MovementType.h"

#include <string_view>
#include <variant>

namespace Halvex::MatchEngine::Players {

/// How wary the run forward with the ball is of nearby opponents.
enum class BewareMod : int {
    SuperCareful = 0,
    Careful = 1,
    Normal = 2,
    Risky = 3,
};

/// The shape of the run forward with the ball (an index into the settings' running curves).
enum class RunForwardCurve : int {
    EarlyToGoal = 0,
    Wingman = 1,
    MostlyStraight = 2,
};

/// Where the run to join the attack heads (an index into the settings' join-the-attack curves).
enum class JoinTheAttackCurve : int {
    GoalFocused = 0,
    KeepX = 1,
};

/// A behaviour whose constructor takes nothing.
struct NoArguments {
    bool operator==(const NoArguments&) const = default;
};

/// The fields of a run forward with the ball. Progress values are 0..1 of the pitch toward the
/// attacked goal; `minBallHeight` in metres.
struct RunForwardArguments {
    float minBallProgress = 0.0f;
    RunForwardCurve forwardCurve = RunForwardCurve::EarlyToGoal;
    BewareMod bewareMod = BewareMod::Normal;
    bool ignoreChasing = false;
    float minBallHeight = 0.0f;
    float maxBallProgress = 1.0f;
    PlayerController::MovementType movementType = PlayerController::MovementType::BestHeCanDo;
    bool operator==(const RunForwardArguments&) const = default;
};

/// The fields of a pass to the best option.
struct PassingArguments {
    float minBallProgress = 0.0f;
    float maxBallProgress = 1.0f;
    bool onlyIfFrontOfUs = false;
    /// Metres ahead of the passer (along the attack) a receiver must stand; negative allows
    /// receivers that far behind.
    float frontXThreshold = 0.0f;
    bool onlyIfCloserToGoalNet = false;
    bool operator==(const PassingArguments&) const = default;
};

struct ShootingArguments {
    float minBallProgress = 0.0f;
    /// Scales how open the goal must look before the shot is taken.
    float toleranceMulti = 1.0f;
    bool operator==(const ShootingArguments&) const = default;
};

struct CrossingArguments {
    float minBallProgress = 0.0f;
    float chanceMultiplier = 1.0f;
    bool operator==(const CrossingArguments&) const = default;
};

struct JoinTheAttackArguments {
    JoinTheAttackCurve curve = JoinTheAttackCurve::KeepX;
    /// Share (0..1) of the way from the ball to the offside line that the run aims at.
    float ballToOffsideLinePercentage = 0.0f;
    float joinPower = 0.0f;
    bool operator==(const JoinTheAttackArguments&) const = default;
};

using BehaviourArguments = std::variant<NoArguments, RunForwardArguments, PassingArguments, ShootingArguments,
                                        CrossingArguments, JoinTheAttackArguments>;

struct BehaviourEntry {
    /// The behaviour's class name, as `BaseBehaviour::TypeName` gives it.
    std::string_view typeName;
    BehaviourArguments arguments;
    bool operator==(const BehaviourEntry&) const = default;
};

namespace Entries {

/// A behaviour whose constructor takes no argument.
constexpr BehaviourEntry Plain(std::string_view typeName) {
    return {typeName, NoArguments{}};
}

/// The run forward's full constructor, in its order.
constexpr BehaviourEntry RunForward(float minBallProgress, RunForwardCurve forwardCurve, BewareMod bewareMod,
                                    bool ignoreChasing, float minBallHeight, float maxBallProgress,
                                    PlayerController::MovementType movementType) {
    return {"RunForwardWithBallBehaviour",
            RunForwardArguments{minBallProgress, forwardCurve, bewareMod, ignoreChasing, minBallHeight,
                                maxBallProgress, movementType}};
}

/// The run forward's short constructor: note that it starts with the upper progress bound. It
/// never ignores the chasers, accepts the ball at any height and runs flat out.
constexpr BehaviourEntry RunForwardUpTo(float maxBallProgress, BewareMod bewareMod, RunForwardCurve curve,
                                        float minBallProgress) {
    return RunForward(minBallProgress, curve, bewareMod, false, 0.0f, maxBallProgress,
                      PlayerController::MovementType::BestHeCanDo);
}

/// A pass while the ball is at most `maxBallProgress` up the pitch.
constexpr BehaviourEntry PassingUpTo(float maxBallProgress) {
    return {"PassingBehaviour", PassingArguments{0.0f, maxBallProgress, false, 0.0f, false}};
}

/// A pass from `minBallProgress` on, when asked only to a receiver nearer the attacked goal.
constexpr BehaviourEntry PassingCloserToGoal(float minBallProgress, bool onlyIfCloserToGoalNet) {
    return {"PassingBehaviour", PassingArguments{minBallProgress, 1.0f, false, 0.0f, onlyIfCloserToGoalNet}};
}

/// A pass from `minBallProgress` on, when asked only to a receiver `frontXThreshold` ahead.
constexpr BehaviourEntry PassingInFront(float minBallProgress, bool onlyIfFrontOfUs, float frontXThreshold) {
    return {"PassingBehaviour",
            PassingArguments{minBallProgress, 1.0f, onlyIfFrontOfUs, frontXThreshold, false}};
}

constexpr BehaviourEntry Shooting(float minBallProgress = 0.0f, float toleranceMulti = 1.0f) {
    return {"ShootingBehaviour", ShootingArguments{minBallProgress, toleranceMulti}};
}

constexpr BehaviourEntry Crossing(float minBallProgress, float chanceMultiplier) {
    return {"CrossingBehaviour", CrossingArguments{minBallProgress, chanceMultiplier}};
}

/// The skill-rolled run forward: a risky carry at any progress, at any ball height, flat out, that
/// ignores nobody's chase; only its curve is chosen.
constexpr BehaviourEntry Dribbling(RunForwardCurve forwardCurve) {
    return {"DribblingBehaviour", RunForwardArguments{0.0f, forwardCurve, BewareMod::Risky, true, 0.0f, 1.0f,
                                                      PlayerController::MovementType::BestHeCanDo}};
}

constexpr BehaviourEntry JoinTheAttack(JoinTheAttackCurve curve, float ballToOffsideLinePercentage,
                                       float joinPower) {
    return {"JoinTheAttackBehaviour", JoinTheAttackArguments{curve, ballToOffsideLinePercentage, joinPower}};
}

} // namespace Entries

} // namespace Halvex::MatchEngine::Players
