/*
 * Counts shots when they are taken and settles later whether they were on target. `OnShoot`
 * remembers the shooter in `shooterTeamId` and `shooterId`; a keeper's touch or a goal then
 * credits that pending shot through `CountPendingOnTarget`, which also clears it. A shot that is
 * touched by the other side's keeper and then goes in therefore adds a goal, but no second shot on
 * target.
 */
#include "match/statistics/Shooting.h"

#include "engine/core/Component.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/MatchManager.h"

namespace Halvex::MatchEngine::Statistics {

using Halvex::Events::EventManager;

Shooting::Shooting(std::span<const int> ids) {
    InitList(PlayerAttempt, ids);
    InitList(PlayerAttemptOnTarget, ids);
    InitList(PlayerGoal, ids);
    EventManager::Subscribe(this, &Shooting::OnShoot);
    EventManager::Subscribe(this, &Shooting::OnKeeperSave);
    EventManager::Subscribe(this, &Shooting::OnKeeperHit);
    EventManager::Subscribe(this, &Shooting::OnGoal);
    subscribed_ = true;
}

Shooting::~Shooting() {
    Dispose();
}

void Shooting::Dispose() {
    if (!subscribed_) {
        return;
    }
    EventManager::UnSubscribe(this, &Shooting::OnShoot);
    EventManager::UnSubscribe(this, &Shooting::OnKeeperSave);
    EventManager::UnSubscribe(this, &Shooting::OnKeeperHit);
    EventManager::UnSubscribe(this, &Shooting::OnGoal);
    subscribed_ = false;
}

void Shooting::OnShoot(const Events::PlayerShootEvent* e) {
    if (e == nullptr) {
        return;
    }
    std::optional<int> team = TeamOf(e->Player);
    std::optional<int> id = IdOf(e->Player);
    // A shooter lacking either value changes nothing, so an earlier pending shot also stays in
    // place.
    if (!team || !id) {
        return;
    }
    shooterTeamId = *team;
    shooterId = *id;
    Attempts[shooterTeamId] += 1;
    AddTo(PlayerAttempt, shooterId, 1);
}

void Shooting::OnKeeperSave(const Events::KeeperSavesTheBallEvent* e) {
    if (e != nullptr) {
        KeeperTouched(e->Player);
    }
}

void Shooting::OnKeeperHit(const Events::KeeperHitTheBallButCouldNotControlEvent* e) {
    if (e != nullptr) {
        KeeperTouched(e->Player);
    }
}

void Shooting::KeeperTouched(const Players::PlayerBase* keeper) {
    if (shooterTeamId == -1) {
        return;
    }
    std::optional<int> keeperTeam = TeamOf(keeper);
    // A keeper whose side is unknown does not match here, so his touch settles the shot as on
    // target.
    if (keeperTeam && *keeperTeam == shooterTeamId) {
        return; // the shooter's own keeper: a save, but not a shot on target
    }
    CountPendingOnTarget();
}

// Needs a pending shot, because `shooterTeamId` is used as an index; both callers make sure of
// that first.
void Shooting::CountPendingOnTarget() {
    AttemptsOnTarget[shooterTeamId] += 1;
    AddTo(PlayerAttemptOnTarget, shooterId, 1);
    shooterTeamId = -1;
    shooterId = -1;
}

void Shooting::OnGoal(const Events::GoalEvent* e) {
    MatchManager* manager = MatchManager::Current();
    if (e == nullptr || manager == nullptr) {
        return;
    }
    const int scoringSide = e->HomeOrAway ? 1 : 0;
    std::optional<int> scorerId = IdOf(manager->GoalScorer(scoringSide));
    if (!scorerId) {
        return;
    }
    AddTo(PlayerGoal, *scorerId, 1);
    // The goal belongs to the manager's scorer, the shot on target to the remembered shooter, and
    // the two may differ. If side 0 shot but side 1 scored, the shot stays pending.
    if (scoringSide == shooterTeamId) {
        CountPendingOnTarget();
    }
}

} // namespace Halvex::MatchEngine::Statistics
