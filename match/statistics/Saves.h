#pragma once
/// Keeper saves per side and per keeper: every keeper touch counts, caught or not, with or
/// without a pending shot.

#include "match/statistics/AbstractPlayerStatistics.h"

#include <map>
#include <span>

namespace Halvex::MatchEngine::Events {
struct KeeperSavesTheBallEvent;
struct KeeperHitTheBallButCouldNotControlEvent;
} // namespace Halvex::MatchEngine::Events

namespace Halvex::MatchEngine::Statistics {

class Saves : public AbstractPlayerStatistics {
public:
    explicit Saves(std::span<const int> ids);
    ~Saves() override;
    Saves(const Saves&) = delete;
    Saves& operator=(const Saves&) = delete;

    TeamValues<int> BallSaves{};
    std::map<int, int> PlayerBallSave;

    void OnKeeperSave(const Events::KeeperSavesTheBallEvent* e);
    void OnKeeperHit(const Events::KeeperHitTheBallButCouldNotControlEvent* e);
    void Dispose();

private:
    void Count(const Players::PlayerBase* keeper);
    bool subscribed_ = false;
};

} // namespace Halvex::MatchEngine::Statistics
