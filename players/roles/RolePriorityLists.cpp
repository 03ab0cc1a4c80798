/*
 * Holds the priority lists of the eight field roles as constant data and turns them into
 * behaviours. PrivateBehaviours asks the role for its list through the virtual RoleList and hands
 * it to the factory, which keeps the order, so moving a line in a list changes what a player
 * prefers. Every list tries a plain shot and cross early, and repeats both later with a multiplier
 * of 2, the second cross only from 0.7 of the pitch on. Each list ends with a tactical positioning
 * entry.
 */
#include "players/behaviours/BaseBehaviour.h"
#include "players/roles/AttackingMidfielder.h"
#include "players/roles/AttackingWing.h"
#include "players/roles/Back.h"
#include "players/roles/BehaviourFactory.h"
#include "players/roles/Defender.h"
#include "players/roles/DefensiveMidfielder.h"
#include "players/roles/Midfielder.h"
#include "players/roles/Scorer.h"
#include "players/roles/Wing.h"

namespace Halvex::MatchEngine::Players {

namespace {

using namespace Entries;
constexpr auto CAREFUL = BewareMod::Careful;
constexpr auto NORMAL = BewareMod::Normal;
constexpr auto RISKY = BewareMod::Risky;
constexpr auto EARLY_TO_GOAL = RunForwardCurve::EarlyToGoal;
constexpr auto WINGMAN = RunForwardCurve::Wingman;
constexpr auto MOSTLY_STRAIGHT = RunForwardCurve::MostlyStraight;

/// The carry that every role falls back on once no pass or shot fits: it runs at the goal
/// whoever chases.
constexpr BehaviourEntry RUN_IGNORING_CHASERS =
    RunForward(0.0f, EARLY_TO_GOAL, NORMAL, true, 0.0f, 1.0f, PlayerController::MovementType::BestHeCanDo);

// The names are looked up only when a list is built, so a misspelt one still compiles: its entry
// is left out of every list that uses it and the miss is logged. The entries keep views of string
// literals, which live as long as the program.
constexpr BehaviourEntry SEND_BALL_TO_SAFE = Plain("SendBallToSafe");
constexpr BehaviourEntry PASS_AND_RUN = Plain("PassAndRunBehaviour");
constexpr BehaviourEntry BALL_CHASING = Plain("BallChasingBehaviour");
constexpr BehaviourEntry BALL_CHASING_WITHOUT_CONDITION = Plain("BallChasingWithoutCondition");
constexpr BehaviourEntry TRY_TO_TACKLE = Plain("TryToTackleBehaviour");
constexpr BehaviourEntry MARK_THE_LAST_GUY = Plain("MarkTheLastGuy");
constexpr BehaviourEntry BECOME_A_PASS_OPTION = Plain("BecomeAPassOptionBehaviour");
constexpr BehaviourEntry TACTICAL_POSITIONING = Plain("TacticalPositioningBehaviour");
constexpr BehaviourEntry DEFENSIVE_TACTICAL_POSITIONING = Plain("DefensiveTacticalPositioningBehaviour");
constexpr BehaviourEntry STRIKER_TACTICAL_POSITIONING = Plain("StrikerTacticalPositioningBehaviour");
constexpr BehaviourEntry RUN_BEHIND_DEFENSE_LINE = Plain("RunBehindDefenseLineBehaviour");

// RunForwardUpTo takes the upper bound first and the lower bound last: (0.5, ..., 0.0) covers
// progress 0 to 0.5 and (1.0, ..., 0.75) covers 0.75 to 1. The back therefore carries straight in
// his own half and takes the risky wing curve only in the last quarter. His first pass asks for a
// receiver 5 m ahead; PassingUpTo(1.0) later accepts one anywhere.
constexpr BehaviourEntry BACK[] = {
    RunForwardUpTo(1.0f, CAREFUL, EARLY_TO_GOAL, 0.0f),
    Shooting(),
    PassingInFront(0.0f, true, 5.0f),
    Crossing(0.0f, 1.0f),
    RunForwardUpTo(0.5f, NORMAL, MOSTLY_STRAIGHT, 0.0f),
    PassingUpTo(1.0f),
    RunForwardUpTo(1.0f, RISKY, WINGMAN, 0.75f),
    Shooting(0.0f, 2.0f),
    Crossing(0.7f, 2.0f),
    SEND_BALL_TO_SAFE,
    RUN_IGNORING_CHASERS,
    PASS_AND_RUN,
    BALL_CHASING,
    BALL_CHASING_WITHOUT_CONDITION,
    TRY_TO_TACKLE,
    JoinTheAttack(JoinTheAttackCurve::KeepX, 1.0f, 8.0f),
    MARK_THE_LAST_GUY,
    DEFENSIVE_TACTICAL_POSITIONING,
};

// The defender's straight carry ends at halfway and is followed by a forward pass before the next
// carry. His join share of 0.25 is the lowest of the lists: with the ball at 40 and the offside
// line at 80 it stands for 50, where the back's 1.0 stands for the line itself.
constexpr BehaviourEntry DEFENDER[] = {
    RunForwardUpTo(1.0f, CAREFUL, EARLY_TO_GOAL, 0.0f),
    Shooting(),
    PassingCloserToGoal(0.7f, true),
    Crossing(0.0f, 1.0f),
    RunForwardUpTo(0.5f, CAREFUL, MOSTLY_STRAIGHT, 0.0f),
    PassingInFront(0.0f, true, 0.0f),
    RunForwardUpTo(1.0f, CAREFUL, EARLY_TO_GOAL, 0.0f),
    PassingUpTo(1.0f),
    Shooting(0.0f, 2.0f),
    Crossing(0.7f, 2.0f),
    SEND_BALL_TO_SAFE,
    RUN_IGNORING_CHASERS,
    PASS_AND_RUN,
    BALL_CHASING,
    BALL_CHASING_WITHOUT_CONDITION,
    TRY_TO_TACKLE,
    JoinTheAttack(JoinTheAttackCurve::KeepX, 0.25f, 0.65f),
    MARK_THE_LAST_GUY,
    DEFENSIVE_TACTICAL_POSITIONING,
};

constexpr BehaviourEntry DEFENSIVE_MIDFIELDER[] = {
    RunForwardUpTo(1.0f, CAREFUL, EARLY_TO_GOAL, 0.0f),
    Shooting(),
    PassingCloserToGoal(0.7f, true),
    Crossing(0.0f, 1.0f),
    RunForwardUpTo(0.7f, CAREFUL, MOSTLY_STRAIGHT, 0.0f),
    RunForwardUpTo(1.0f, CAREFUL, EARLY_TO_GOAL, 0.0f),
    PassingInFront(0.0f, true, 0.0f),
    PassingUpTo(1.0f),
    Shooting(0.0f, 2.0f),
    Crossing(0.7f, 2.0f),
    SEND_BALL_TO_SAFE,
    RUN_IGNORING_CHASERS,
    PASS_AND_RUN,
    BALL_CHASING,
    BALL_CHASING_WITHOUT_CONDITION,
    TRY_TO_TACKLE,
    JoinTheAttack(JoinTheAttackCurve::KeepX, 0.4f, 1.25f),
    MARK_THE_LAST_GUY,
    TACTICAL_POSITIONING,
};

// The central midfielder offers himself for a pass instead of passing and running on.
constexpr BehaviourEntry MIDFIELDER[] = {
    PassingInFront(0.5f, true, 0.0f),
    Shooting(),
    PassingCloserToGoal(0.7f, true),
    Crossing(0.0f, 1.0f),
    RunForwardUpTo(0.7f, CAREFUL, MOSTLY_STRAIGHT, 0.0f),
    PassingUpTo(1.0f),
    RUN_IGNORING_CHASERS,
    Shooting(0.0f, 2.0f),
    Crossing(0.7f, 2.0f),
    SEND_BALL_TO_SAFE,
    BALL_CHASING,
    BALL_CHASING_WITHOUT_CONDITION,
    TRY_TO_TACKLE,
    BECOME_A_PASS_OPTION,
    JoinTheAttack(JoinTheAttackCurve::KeepX, 0.75f, 1.25f),
    MARK_THE_LAST_GUY,
    TACTICAL_POSITIONING,
};

// The carries go from careful through normal to risky, with other choices between them, so a
// bolder run is reached only after the milder entries above it. The unrestricted pass stops at
// 0.75; beyond that the passes left are the one to a receiver in front and, from 0.8, the one to a
// receiver closer to goal.
constexpr BehaviourEntry ATTACKING_MIDFIELDER[] = {
    RunForwardUpTo(1.0f, CAREFUL, EARLY_TO_GOAL, 0.0f),
    Shooting(),
    PassingCloserToGoal(0.8f, true),
    Crossing(0.0f, 1.0f),
    RunForwardUpTo(1.0f, NORMAL, EARLY_TO_GOAL, 0.0f),
    PassingInFront(0.5f, true, 0.0f),
    RunForwardUpTo(1.0f, RISKY, MOSTLY_STRAIGHT, 0.0f),
    PassingUpTo(0.75f),
    Shooting(0.0f, 2.0f),
    Crossing(0.7f, 2.0f),
    SEND_BALL_TO_SAFE,
    RUN_IGNORING_CHASERS,
    PASS_AND_RUN,
    BALL_CHASING,
    BALL_CHASING_WITHOUT_CONDITION,
    TRY_TO_TACKLE,
    BECOME_A_PASS_OPTION,
    JoinTheAttack(JoinTheAttackCurve::KeepX, 0.75f, 1.0f),
    MARK_THE_LAST_GUY,
    TACTICAL_POSITIONING,
};

// Negative thresholds let a receiver stand behind the passer. With the ball at 0.9 the first pass
// accepts one up to 10 m back; at 0.6 that entry is out of range and the second allows only 5 m.
// Putting the general entry first would give the narrower choice priority near the goal.
constexpr BehaviourEntry WING[] = {
    RunForwardUpTo(1.0f, CAREFUL, EARLY_TO_GOAL, 0.0f),
    PassingInFront(0.8f, true, -10.0f),
    PassingInFront(0.0f, true, -5.0f),
    Shooting(),
    Crossing(0.0f, 1.0f),
    RunForwardUpTo(0.5f, CAREFUL, MOSTLY_STRAIGHT, 0.0f),
    RunForwardUpTo(1.0f, CAREFUL, EARLY_TO_GOAL, 0.0f),
    RunForwardUpTo(1.0f, NORMAL, WINGMAN, 0.0f),
    PassingUpTo(0.75f),
    Shooting(0.0f, 2.0f),
    Crossing(0.7f, 2.0f),
    SEND_BALL_TO_SAFE,
    RUN_IGNORING_CHASERS,
    PASS_AND_RUN,
    BALL_CHASING,
    BALL_CHASING_WITHOUT_CONDITION,
    TRY_TO_TACKLE,
    BECOME_A_PASS_OPTION,
    JoinTheAttack(JoinTheAttackCurve::GoalFocused, 0.5f, 1.25f),
    MARK_THE_LAST_GUY,
    TACTICAL_POSITIONING,
};

// The straight carry in the own half comes before the run at goal, so at progress 0.3 it is
// preferred, while at 0.6 only the second applies. The striker's positioning stands where the
// other wide role has its run to join the attack.
constexpr BehaviourEntry ATTACKING_WING[] = {
    RunForwardUpTo(0.5f, CAREFUL, MOSTLY_STRAIGHT, 0.0f),
    RunForwardUpTo(1.0f, CAREFUL, EARLY_TO_GOAL, 0.0f),
    PassingInFront(0.0f, true, 5.0f),
    Shooting(),
    PassingCloserToGoal(0.8f, true),
    Crossing(0.0f, 1.0f),
    RunForwardUpTo(1.0f, NORMAL, EARLY_TO_GOAL, 0.0f),
    PassingUpTo(1.0f),
    RunForwardUpTo(1.0f, RISKY, WINGMAN, 0.0f),
    Shooting(0.0f, 2.0f),
    Crossing(0.7f, 2.0f),
    SEND_BALL_TO_SAFE,
    RUN_IGNORING_CHASERS,
    PASS_AND_RUN,
    BALL_CHASING,
    BALL_CHASING_WITHOUT_CONDITION,
    TRY_TO_TACKLE,
    BECOME_A_PASS_OPTION,
    STRIKER_TACTICAL_POSITIONING,
    MARK_THE_LAST_GUY,
    TACTICAL_POSITIONING,
};

// The first carry starts at 0.75, so further back the list opens with the shot. From 0.7 on, a
// receiver at most 5 m behind is preferred, and the next entry widens that to 10 m at any
// progress. Without the ball he has neither a join run nor a pass-option entry: the run behind the
// defence comes before his positioning.
constexpr BehaviourEntry SCORER[] = {
    RunForwardUpTo(1.0f, NORMAL, EARLY_TO_GOAL, 0.75f),
    Shooting(),
    PassingInFront(0.7f, true, -5.0f),
    PassingInFront(0.0f, true, -10.0f),
    Crossing(0.0f, 1.0f),
    RunForwardUpTo(1.0f, RISKY, EARLY_TO_GOAL, 0.0f),
    PassingUpTo(1.0f),
    Shooting(0.0f, 2.0f),
    Crossing(0.7f, 2.0f),
    SEND_BALL_TO_SAFE,
    RUN_IGNORING_CHASERS,
    PASS_AND_RUN,
    BALL_CHASING,
    BALL_CHASING_WITHOUT_CONDITION,
    TRY_TO_TACKLE,
    RUN_BEHIND_DEFENSE_LINE,
    STRIKER_TACTICAL_POSITIONING,
    MARK_THE_LAST_GUY,
    TACTICAL_POSITIONING,
};

} // namespace

// Each call makes new objects that the caller owns. RoleList is pure virtual here, so this must
// not be called from a FieldRole constructor, before the role's own class exists.
std::vector<std::unique_ptr<Behaviours::BaseBehaviour>> FieldRole::PrivateBehaviours() {
    return BehaviourFactory::Build(RoleList());
}

// The override replaces the base method, so the upkeep runs only because it is called by name
// here.
void FieldRole::Behave(const TickContext& tick) {
    ProcessMovement(tick.time, tick.deltaTime);
    PlayerBase::Behave(tick);
}

// The span refers to a constant array with static storage, so it stays valid for the whole program
// and can be kept without a copy; the same holds for the getters below.
std::span<const BehaviourEntry> Back::PriorityList() {
    return BACK;
}

std::span<const BehaviourEntry> Defender::PriorityList() {
    return DEFENDER;
}

std::span<const BehaviourEntry> DefensiveMidfielder::PriorityList() {
    return DEFENSIVE_MIDFIELDER;
}

// CMF, CMF_L and CMF_R add no list of their own and reach this one through Midfielder::RoleList,
// so a change to it affects all three.
std::span<const BehaviourEntry> Midfielder::PriorityList() {
    return MIDFIELDER;
}

std::span<const BehaviourEntry> AttackingMidfielder::PriorityList() {
    return ATTACKING_MIDFIELDER;
}

std::span<const BehaviourEntry> Wing::PriorityList() {
    return WING;
}

std::span<const BehaviourEntry> AttackingWing::PriorityList() {
    return ATTACKING_WING;
}

std::span<const BehaviourEntry> Scorer::PriorityList() {
    return SCORER;
}

} // namespace Halvex::MatchEngine::Players
