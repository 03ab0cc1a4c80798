#pragma once
/// Shots, shots on target and goals. A shot stays pending until a keeper of the other side
/// touches the ball, the shooter's side scores, or the next shot replaces it.

#include "match/statistics/AbstractPlayerStatistics.h"

#include <map>
#include <span>

namespace Halvex::MatchEngine::Events {
struct PlayerShootEvent;
struct KeeperSavesTheBallEvent;
struct KeeperHitTheBallButCouldNotControlEvent;
struct GoalEvent;
} // namespace Halvex::MatchEngine::Events

namespace Halvex::MatchEngine::Statistics {

class Shooting : public AbstractPlayerStatistics {
public:
    /// Subscribes to the shot, keeper and goal events until `Dispose`.
    explicit Shooting(std::span<const int> ids);
    ~Shooting() override;
    Shooting(const Shooting&) = delete;
    Shooting& operator=(const Shooting&) = delete;

    /// The pending shot: its shooter's team id and match number, -1 when none.
    int shooterTeamId = -1;
    int shooterId = -1;
    TeamValues<int> AttemptsOnTarget{};
    TeamValues<int> Attempts{};
    std::map<int, int> PlayerAttempt;
    std::map<int, int> PlayerAttemptOnTarget;
    std::map<int, int> PlayerGoal;

    void OnShoot(const Events::PlayerShootEvent* e);
    void OnKeeperSave(const Events::KeeperSavesTheBallEvent* e);
    void OnKeeperHit(const Events::KeeperHitTheBallButCouldNotControlEvent* e);
    /// The goal goes to the match manager's scorer; without a manager or a scorer nothing is
    /// counted.
    void OnGoal(const Events::GoalEvent* e);
    void Dispose();

private:
    void KeeperTouched(const Players::PlayerBase* keeper);
    void CountPendingOnTarget();
    bool subscribed_ = false;
};

} // namespace Halvex::MatchEngine::Statistics
