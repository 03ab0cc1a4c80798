/*
 * Puts a roll in front of the inherited carry. A fresh call rolls against the holder's skill and
 * field progress; active calls skip the roll and go straight on to the base class. The base still
 * makes its own tests of the ball's holder, the goals and the running curve, so a won roll can end
 * in a refusal.
 */
#include "players/behaviours/carrying/DribblingBehaviour.h"

#include "engine/core/Random.h"
#include "match/MatchPlayer.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Players::Behaviours {

// With the markers ignored, the Risky setting has no effect on the carry.
DribblingBehaviour::DribblingBehaviour(ForwardCurve forwardCurve)
    : RunForwardWithBallBehaviour(RunForwardArguments{0.0f, forwardCurve, BewareMod::Risky, true, 0.0f, 1.0f,
                                                      PlayerController::MovementType::BestHeCanDo}),
      chanceCurveByFieldProgress{{0.0f, 0.0f}, {0.5f, 0.1f}, {0.75f, 0.2f}, {1.0f, 0.3f}},
      chanceMultiplyCurveBySkill{{50.0f, 0.0f}, {70.0f, 0.1f}, {80.0f, 0.2f}, {90.0f, 0.3f}, {100.0f, 0.4f}} {
}

// Skill 80 at progress 0.75 gives 0.2 × 0.2 = 0.04; the top keys give 0.4 × 0.3 = 0.12.
float DribblingBehaviour::DribbleChance(float skill, float fieldProgress) const {
    return chanceMultiplyCurveBySkill.Evaluate(skill) * chanceCurveByFieldProgress.Evaluate(fieldProgress);
}

bool DribblingBehaviour::Behave(bool isAlreadyActive) {
    PlayerBase* me = Player();
    if (me == nullptr || !me->IsHoldingBall) {
        return false;
    }
    if (!isAlreadyActive) {
        const MatchPlayer* card = me->matchPlayer.get();
        const float skill = card != nullptr ? 0.2f * static_cast<float>(card->ActualTopSpeed()) +
                                                  0.2f * static_cast<float>(card->ActualDribbleSpeed()) +
                                                  0.6f * static_cast<float>(card->ActualBallKeeping())
                                            : 0.0f;
        // The comparison is strict, so a chance of 0 fails even on a roll of 0.
        if (!(Engine::Random::Value() < DribbleChance(skill, me->PlayerFieldProgress))) {
            return false;
        }
    }
    me->CurrentAct = Enums::Acts::Dribbling;
    // The dribble carries on from the steering point where the last carry left it.
    return RunForwardWithBallBehaviour::Behave(true);
}

} // namespace Halvex::MatchEngine::Players::Behaviours
