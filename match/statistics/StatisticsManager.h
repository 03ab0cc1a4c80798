#pragma once
/// The numbers of one match, per side and per player. The event collectors count whenever
/// their events are raised; the match driver calls `Update` in every fixed step of play for
/// the three sampling collectors (dribbling, running distance, possession). The screens read
/// the collectors' fields directly.
///
/// Players are known by their match number (0..10 for the first side, 11..21 for the second),
/// sides by team id (0 home, 1 away).

#include "match/statistics/BallLosing.h"
#include "match/statistics/BallWinning.h"
#include "match/statistics/Corners.h"
#include "match/statistics/Dribbling.h"
#include "match/statistics/Passing.h"
#include "match/statistics/Possesioning.h"
#include "match/statistics/RunningDistance.h"
#include "match/statistics/Saves.h"
#include "match/statistics/SetPieces.h"
#include "match/statistics/Shooting.h"
#include "match/statistics/Tackling.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Halvex::MatchEngine::Balls {
class Ball;
}

namespace Halvex::MatchEngine::Statistics {

class StatisticsManager {
    /// Logs when an undisposed manager still exists; declared first so that it runs before any
    /// collector subscribes.
    struct UndisposedCheck {
        UndisposedCheck();
    };
    UndisposedCheck undisposedCheck_;

public:
    /// True between the construction of a manager and its disposal.
    static inline bool HasInstance = false;

    /// A manager over no players and no ball (only the sides' event counts can move).
    StatisticsManager();
    /// `ids`: the first side's match numbers in squad order, then the second's; `ball`: the
    /// match ball (may be null). A manager made while another is undisposed logs an error and
    /// goes on.
    StatisticsManager(std::span<const int> ids, Balls::Ball* ball);
    /// Disposes when that was not done.
    ~StatisticsManager();
    StatisticsManager(const StatisticsManager&) = delete;
    StatisticsManager& operator=(const StatisticsManager&) = delete;

    Dribbling dribbling;
    RunningDistance runningDistance;
    Possesioning possesioning;
    Passing passing;
    Shooting shooting;
    Corners corners;
    BallWinning ballWinning;
    BallLosing ballLosing;
    Saves saves;
    /// Beyond the screens' collectors: throw-ins and goal kicks, and sliding tackles, for the
    /// match report.
    SetPieces setPieces;
    Tackling tackling;

    /// One sampling step: dribbling, running distance, then possession.
    void Update();
    /// The next sample measures from where everybody stands now (after a teleporting placement).
    void ResetPositions();
    /// Unsubscribes every collector; `HasInstance` becomes false. Safe to call twice.
    void Dispose();

    /// The player's rating, rounded to one decimal (ties to even); entries missing for the id
    /// read as 0. No bounds: a lone ball loss gives -0.1.
    float PlayerRating(int playerId) const;
    /// The listed player with the highest rating (the first listed on ties); none without ids.
    std::optional<int> BestRatedPlayer() const;
    /// The match numbers given at construction, in that order.
    std::span<const int> PlayerIds() const { return ids_; }

    /// Fixed steps of play sampled so far.
    std::uint64_t PlayingSteps() const { return playingSteps_; }
    bool IsDisposed() const { return disposed_; }

private:
    std::vector<int> ids_;
    std::uint64_t playingSteps_ = 0;
    bool disposed_ = false;
};

} // namespace Halvex::MatchEngine::Statistics
