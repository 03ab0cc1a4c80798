#pragma once
/// The skill-rolled run forward: a risky carry that ignores the markers, tried only when a roll
/// on the holder's pace, dribbling and ball keeping (and his field progress) comes up. It
/// continues the steering point of the previous carry instead of starting a new one.

#include "engine/core/KeyframeCurve.h"
#include "players/behaviours/carrying/RunForwardWithBallBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class DribblingBehaviour : public RunForwardWithBallBehaviour {
public:
    /// A dribble along `forwardCurve`: any progress, any ball height, flat out.
    explicit DribblingBehaviour(ForwardCurve forwardCurve);

    bool Behave(bool isAlreadyActive) override;
    /// It acts on the holder's own flag, not on the ball's holder.
    bool OnlyForTheBallHolder() const override { return false; }

    /// The chance (0..1) of a fresh dribble for a skill mix of `skill` (0..100) at field
    /// progress `fieldProgress`.
    float DribbleChance(float skill, float fieldProgress) const;

private:
    /// By field progress: (0, 0), (0.5, 0.1), (0.75, 0.2), (1, 0.3).
    Engine::KeyframeCurve chanceCurveByFieldProgress;
    /// By skill: (50, 0), (70, 0.1), (80, 0.2), (90, 0.3), (100, 0.4).
    Engine::KeyframeCurve chanceMultiplyCurveBySkill;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
