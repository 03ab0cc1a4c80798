#pragma once
/// While the other side's keeper holds the ball in his hands, the players drop to the spots the
/// tactic gives for his kick out; they hurry less than for their own keeper.

#include "framework/shared/Curve.h"
#include "players/behaviours/BaseBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class OpponentGKDegageBehaviour : public BaseBehaviour {
public:
    /// Only while the opposing keeper holds the ball under protection: moves to the spot of
    /// the side's "waiting for their keeper" behaviour (marking nobody), at the pace the
    /// distance to it gives (up to 10 m walking, up to 20 m jogging, beyond that flat out),
    /// watching the ball. True while it acts.
    bool Behave(bool isAlreadyActive) override;

    /// Pace number (0 Relax, 1 Normal, 2 BestHeCanDo) by the metres to the spot; rounded
    /// half to even.
    const Shared::Curve& MovementCurve() const { return movementCurve; }

private:
    Shared::Curve movementCurve{{{5.0f, 0.0f}, {15.0f, 1.0f}, {25.0f, 2.0f}}};
};

} // namespace Halvex::MatchEngine::Players::Behaviours
