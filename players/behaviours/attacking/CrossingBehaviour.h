#pragma once
/// The cross from the flank: a chance that grows steeply near the goal line, then the best
/// receiver in the box window (nearer the middle, across from the crosser, not far behind him, far
/// enough away), preferring the advanced and the unmarked. The crosser turns to him while still
/// running and crosses at his feet.

#include "engine/core/KeyframeCurve.h"
#include "framework/shared/Curve.h"
#include "players/behaviours/BaseBehaviour.h"
#include "players/roles/BehaviourEntry.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class CrossingBehaviour : public BaseBehaviour {
public:
    /// Metres a receiver must be from the crosser at least.
    static constexpr float MIN_DISTANCE_TO_TARGET = 16.0f;
    /// Metres along the pitch a receiver may be from the crosser at most.
    static constexpr float MAX_X_DIFF = 20.0f;
    /// Metres across the pitch a receiver must be from the crosser at least.
    static constexpr float MIN_Z_DIFF = 14.0f;

    explicit CrossingBehaviour(const CrossingArguments& arguments);

    bool Behave(bool isAlreadyActive) override;
    bool OnlyForTheBallHolder() const override { return true; }

    /// The receiver chosen by the last fresh scan that accepted; null before any.
    PlayerBase* Target() const { return target_; }

    /// How far behind the crosser (m, along the attack) a receiver may stand, by the crosser's
    /// field progress.
    static const Shared::Curve& MAX_BACKWARDS_DIFF();
    /// The cross chance (percent) by the crosser's field progress.
    static const Engine::KeyframeCurve& CROSS_CHANCE_BY_BALL_PROGRESS();

private:
    PlayerBase* target_ = nullptr;
    float minBallProgress_ = 0.0f;
    float chanceMultiplier_ = 1.0f;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
