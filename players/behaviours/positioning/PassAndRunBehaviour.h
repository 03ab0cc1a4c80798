#pragma once
/// The run a passer makes after his pass (the kick's release activates it by name): forward,
/// more or less straight at the goal by how far up the pitch he is, for longer the further
/// his side has the ball up the pitch. It claims the player while it runs (`ForceBehaviour`)
/// and releases him itself.

#include "engine/core/KeyframeCurve.h"
#include "players/behaviours/chasing/BallChasingBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class PassAndRunBehaviour : public BallChasingBehaviour {
public:
    /// Metres of the straight step ahead the run starts from.
    static constexpr float FORWARD_STEP = 5.0f;
    /// Metres within which the run bends around other players.
    static constexpr float AVOIDANCE_DISTANCE = 3.0f;

    /// Takes the settings' "MostlyStraight" running curve (the third `RunningForwardCurves`
    /// entry); without it (an authoring error, logged once) the run goes straight ahead.
    PassAndRunBehaviour();

    /// Acts only while it is the active behaviour and the side attacks. Its first tick claims
    /// the player and fixes the run's end: 4 s at ball progress 0, 7 s at 0.5, 10 s at 1.
    /// Until then, while the player is not elected to chase the ball, it runs flat out at a
    /// point 5 m ahead blended toward the attacked goal by his field progress (bent around
    /// players within 3 m, kept on the pitch), facing the run; standing offside (the live
    /// flag) it holds still. Every false answer (time up, elected chaser, arrived, the side no
    /// longer attacking, or no longer the active behaviour) releases the claim, so a run that
    /// was replaced never leaves the player frozen.
    bool Behave(bool isAlreadyActive) override;

    /// Releases the claim and forgets the run.
    void Reset();

    bool IsActivated() const { return isActivated; }
    /// Game time the current run ends.
    float RunUntil() const { return runUntil; }
    /// Seconds of the run by the side's ball progress: (0, 4), (0.5, 7), (1, 10).
    const Engine::KeyframeCurve& TimeCurveByBallProgress() const { return timeCurveByBallProgress; }

private:
    bool End();

    bool isActivated = false;
    float runUntil = 0.0f;
    /// Share of the way from the step ahead to the attacked goal, by the player's field progress.
    Engine::KeyframeCurve joinCurveByFieldProgress;
    Engine::KeyframeCurve timeCurveByBallProgress{{0.0f, 4.0f}, {0.5f, 7.0f}, {1.0f, 10.0f}};
};

} // namespace Halvex::MatchEngine::Players::Behaviours
