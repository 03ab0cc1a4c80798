#pragma once
/// The behaviour classes come in groups, each in its own folder; every group adds the makers of
/// its classes to the factory's built-in table, so a new class joins its group's list only:
///   makers["PassingBehaviour"] = [](const BehaviourEntry& e) {
///       return std::make_unique<PassingBehaviour>(std::get<PassingArguments>(e.arguments)); };

#include "players/roles/BehaviourFactory.h"

namespace Halvex::MatchEngine::Players::Behaviours {

/// Shots, chips, passes and crosses of the ball holder.
void AddAttackingBehaviours(BehaviourFactory::Makers& makers);
/// Runs with the ball, dribbles and clearances.
void AddCarryingBehaviours(BehaviourFactory::Makers& makers);
/// Chasing the ball, pressing and tackling.
void AddChasingBehaviours(BehaviourFactory::Makers& makers);
/// Moving without the ball: tactical spots, support runs, marking, offside.
void AddPositioningBehaviours(BehaviourFactory::Makers& makers);
/// Kick-off, throw-in and corner takers.
void AddSetPieceBehaviours(BehaviourFactory::Makers& makers);
/// The keeper's own behaviours.
void AddGoalkeeperBehaviours(BehaviourFactory::Makers& makers);
/// The user's orders: pass, through pass, cross, shot, tackle, and the hold on his player.
void AddInputBehaviours(BehaviourFactory::Makers& makers);

} // namespace Halvex::MatchEngine::Players::Behaviours
