#pragma once
/// The step each listed player makes between two samples of a distance statistic. A placement
/// calls `Reset` so that its teleport is not counted as a step.

#include "engine/core/MathTypes.h"

#include <optional>
#include <span>
#include <vector>

namespace Halvex::MatchEngine::Players {
class PlayerBase;
}

namespace Halvex::MatchEngine::Statistics {

class PlayerSteps {
public:
    /// Stores the ids and takes the current position of every player found at once.
    explicit PlayerSteps(std::span<const int> ids);

    /// The player ids in match order.
    const std::vector<int>& Ids() const { return ids_; }

    /// One sample: calls `onStep(player, id, metres)` for every player found, with the distance
    /// from his last sample (0 for a player seen for the first time, who measures from where
    /// he stands), and remembers his position.
    template <class OnStep> void Sample(OnStep&& onStep);
    /// One sample of this list and `other` together, when both list the same ids (the
    /// match's two distance figures): each player's place is read once, and
    /// `onStep(player, id, metres, otherMetres)` gets this list's step and a callable giving
    /// `other`'s, each measured from its own list's last sample (measured only when called).
    /// False, with nothing sampled, when the ids differ.
    template <class OnStep> bool SampleWith(PlayerSteps& other, OnStep&& onStep);
    /// The next sample measures from the current positions.
    void Reset();

private:
    static Players::PlayerBase* Find(int id);
    /// The match's player list when its i-th player carries the i-th id for every i (the list
    /// the statistics are made from); null otherwise. With distinct ids that player is the one
    /// `Find` gives, so a sample takes it without searching the list for every id.
    Players::PlayerBase* const* InMatchOrder() const;
    static Engine::Vector3 PositionOf(const Players::PlayerBase& player);
    static float Distance(const Engine::Vector3& a, const Engine::Vector3& b);
    /// `visit(player, index, place)` for every listed player found, in list order.
    template <class Visit> void ForEachPlayer(Visit&& visit);
    /// The distance of `current` from the index's last sample (0 for the first), which becomes
    /// `current`.
    float StepTo(std::size_t i, const Engine::Vector3& current);

    std::vector<int> ids_;
    bool distinctIds_ = true;
    std::vector<std::optional<Engine::Vector3>> lastPositions_;
};

template <class Visit> void PlayerSteps::ForEachPlayer(Visit&& visit) {
    Players::PlayerBase* const* inOrder = InMatchOrder();
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        Players::PlayerBase* player = inOrder != nullptr ? inOrder[i] : Find(ids_[i]);
        if (player != nullptr) {
            visit(*player, i, PositionOf(*player));
        }
    }
}

inline float PlayerSteps::StepTo(std::size_t i, const Engine::Vector3& current) {
    const float d = lastPositions_[i] ? Distance(current, *lastPositions_[i]) : 0.0f;
    lastPositions_[i] = current;
    return d;
}

template <class OnStep> void PlayerSteps::Sample(OnStep&& onStep) {
    ForEachPlayer([&](Players::PlayerBase& player, std::size_t i, const Engine::Vector3& current) {
        const float d = StepTo(i, current);
        onStep(player, ids_[i], d);
    });
}

template <class OnStep> bool PlayerSteps::SampleWith(PlayerSteps& other, OnStep&& onStep) {
    if (other.ids_ != ids_) {
        return false;
    }
    ForEachPlayer([&](Players::PlayerBase& player, std::size_t i, const Engine::Vector3& current) {
        const float d = StepTo(i, current);
        const std::optional<Engine::Vector3> otherLast = other.lastPositions_[i];
        other.lastPositions_[i] = current;
        onStep(player, ids_[i], d, [&current, &otherLast] { return otherLast ? Distance(current, *otherLast) : 0.0f; });
    });
    return true;
}

} // namespace Halvex::MatchEngine::Statistics
