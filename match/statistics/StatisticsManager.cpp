/*
 * Owns the collectors of one match, drives the sampled ones and combines the per-player figures
 * into a rating. Event-driven collectors fill themselves once constructed, while `Update` advances
 * distance, dribbling and possession step by step. `PlayerRating` reads the collected maps on
 * demand and caches nothing, so its result moves as the match goes on.
 */
#include "match/statistics/StatisticsManager.h"

#include "engine/core/Log.h"
#include "match/statistics/StatisticsRounding.h"

namespace Halvex::MatchEngine::Statistics {

StatisticsManager::UndisposedCheck::UndisposedCheck() {
    // This runs before the constructor body sets `HasInstance`, so a true value here comes from an
    // earlier manager.
    if (StatisticsManager::HasInstance) {
        Engine::Log::Error("The last one is not disposed.");
    }
}

StatisticsManager::StatisticsManager() : StatisticsManager(std::span<const int>{}, nullptr) {}

StatisticsManager::StatisticsManager(std::span<const int> ids, Balls::Ball* ball)
    : dribbling(ids), runningDistance(ids), possesioning(ball), passing(ids), shooting(ids), corners(),
      ballWinning(ids), ballLosing(ids), saves(ids), tackling(ids),
      ids_(ids.begin(), ids.end()) {
    HasInstance = true;
}

StatisticsManager::~StatisticsManager() {
    Dispose();
}

void StatisticsManager::Update() {
    ++playingSteps_;
    // The two distance figures step the same players between the same samples: one pass reads
    // each place once, and a carried step is measured only for the carrier.
    AbstractPlayerStatistics::Cursor<float> running(runningDistance.PlayerDistances);
    AbstractPlayerStatistics::Cursor<float> carrying(dribbling.PlayerDribbling);
    // `carried` is a callable, so the carried length is worked out only when `Counts` accepts the
    // player. `AddStep` also feeds the side's distance, which keeps both paths consistent.
    const bool together = runningDistance.steps.SampleWith(
        dribbling.steps, [&](const Players::PlayerBase& p, int id, float run, const auto& carried) {
            runningDistance.AddStep(p, id, run, running);
            if (Dribbling::Counts(p)) {
                carrying.Add(id, carried());
            }
        });
    // The separate updates are the fallback for a combined pass that returns false; after a
    // successful one they would sample the same step again.
    if (!together) {
        dribbling.Update();
        runningDistance.Update();
    }
    possesioning.Update();
}

void StatisticsManager::ResetPositions() {
    runningDistance.ResetPositions();
    dribbling.ResetPositions();
}

void StatisticsManager::Dispose() {
    // The destructor calls this too. Without the guard, destroying an already disposed manager
    // would clear `HasInstance` while a newer manager is in use.
    if (disposed_) {
        return;
    }
    runningDistance.Dispose();
    possesioning.Dispose();
    passing.Dispose();
    shooting.Dispose();
    dribbling.Dispose();
    corners.Dispose();
    ballWinning.Dispose();
    ballLosing.Dispose();
    saves.Dispose();
    tackling.Dispose();
    disposed_ = true;
    HasInstance = false;
}

float StatisticsManager::PlayerRating(int playerId) const {
    using A = AbstractPlayerStatistics;
    // Passes and attempts enter twice, once with a small weight and once in full: a pass is worth
    // 1.05 and a successful one 0.2 more, an attempt 1.1 and one on target 0.25 more. Ten passes
    // with eight successful give 10.5 + 1.6 = 12.1.
    const float r = A::ValueOf(runningDistance.PlayerDistances, playerId);
    const float p = static_cast<float>(A::ValueOf(passing.PlayerPassing, playerId));
    const float s = static_cast<float>(A::ValueOf(passing.PlayerSuccesfulPasses, playerId));
    const float a = static_cast<float>(A::ValueOf(shooting.PlayerAttempt, playerId));
    const float o = static_cast<float>(A::ValueOf(shooting.PlayerAttemptOnTarget, playerId));
    const float g = static_cast<float>(A::ValueOf(shooting.PlayerGoal, playerId));
    const float d = A::ValueOf(dribbling.PlayerDribbling, playerId);
    const float w = static_cast<float>(A::ValueOf(ballWinning.PlayerBallWinning, playerId));
    const float l = static_cast<float>(A::ValueOf(ballLosing.PlayerBallLosing, playerId));
    const float v = static_cast<float>(A::ValueOf(saves.PlayerBallSave, playerId));

    // Single precision, term by term in this order: the screens' ratings depend on it.
    float sum = r * 0.01f;
    sum += 0.0f;
    sum += p * 0.05f;
    sum += s * 0.15f;
    sum += s * 0.05f + p;
    sum += a * 0.1f;
    sum += o * 0.2f;
    sum += o * 0.05f + a;
    sum += g * 2.0f;
    sum += d * 0.05f;
    sum += w * 0.5f;
    sum -= l * 0.1f;
    sum += v * 2.0f;
    return RoundToTenth(sum);
}

std::optional<int> StatisticsManager::BestRatedPlayer() const {
    std::optional<int> best;
    float bestRating = 0.0f;
    for (int id : ids_) {
        const float rating = PlayerRating(id);
        // `!best` accepts the first player even with a negative rating, which would not beat the
        // initial 0. The strict comparison keeps the earlier player on equal ratings.
        if (!best || rating > bestRating) {
            best = id;
            bestRating = rating;
        }
    }
    return best;
}

} // namespace Halvex::MatchEngine::Statistics
