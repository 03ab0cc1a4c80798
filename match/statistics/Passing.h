#pragma once
/// Passes and crosses made, and how many reached a team-mate: a pass succeeds when the next
/// player to take control of the ball plays for the passer's side (the passer included).

#include "match/statistics/AbstractPlayerStatistics.h"

#include <map>
#include <span>

namespace Halvex::MatchEngine::Events {
struct PlayerPassEvent;
struct PlayerCrossEvent;
struct PlayerControlBallEvent;
} // namespace Halvex::MatchEngine::Events

namespace Halvex::MatchEngine::Statistics {

class Passing : public AbstractPlayerStatistics {
public:
    /// Subscribes to the pass, cross and control events until `Dispose`.
    explicit Passing(std::span<const int> ids);
    ~Passing() override;
    Passing(const Passing&) = delete;
    Passing& operator=(const Passing&) = delete;

    /// The pending pass: its passer's team id and match number, -1 when none.
    int passerTeamId = -1;
    int passerId = -1;
    TeamValues<int> SuccesfulPasses{};
    TeamValues<int> Passes{};
    /// Successful passes in whole percent of the side's passes (0 without passes); refreshed
    /// when someone takes control of the ball.
    TeamValues<int> PassingPercentage{};
    std::map<int, int> PlayerPassing;
    std::map<int, int> PlayerSuccesfulPasses;

    void OnPass(const Events::PlayerPassEvent* e);
    void OnCross(const Events::PlayerCrossEvent* e);
    void OnControl(const Events::PlayerControlBallEvent* e);
    /// Unsubscribes; safe to call twice.
    void Dispose();

private:
    void ProcessPass(const Players::PlayerBase* passer);
    bool subscribed_ = false;
};

} // namespace Halvex::MatchEngine::Statistics
