/*
 * Keeps a defender on his formation spot while shifting only its x to hold the line. Behave
 * fetches the spot, lets LineX correct the x, picks a pace for the corrected target and then walks
 * there. It decides afresh on each tick, whether or not it was already active.
 */
#include "players/behaviours/positioning/DefensiveTacticalPositioningBehaviour.h"

#include "engine/core/Math.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"
#include "players/behaviours/positioning/PositioningQueries.h"

namespace Halvex::MatchEngine::Players::Behaviours {

using PlayerController::MovementType;

float DefensiveTacticalPositioningBehaviour::LineX(const PlayerBase& player, float spotX) const {
    const Balls::Ball& theBall = *Tick().ball.Get();
    const Engine::Vector3 ballPosition = theBall.Position();
    const bool towardLargerX = player.toGoalXDirection >= 0.0f;

    // A loose ball counts as not ours. Playing toward larger x with the ball at 40, the limit is
    // 35; a spot at 38 goes half the way back, to 36.5, not all the way.
    if (theBall.HolderTeam() != player.team) {
        if (towardLargerX && spotX > ballPosition.x - KEEP_DIST_BETWEEN_BALL_ON_X) {
            return Engine::Lerp(spotX, ballPosition.x - KEEP_DIST_BETWEEN_BALL_ON_X, LEAK_CLOSER_0_1);
        }
        if (!towardLargerX && spotX < ballPosition.x + KEEP_DIST_BETWEEN_BALL_ON_X) {
            return Engine::Lerp(spotX, ballPosition.x + KEEP_DIST_BETWEEN_BALL_ON_X, LEAK_CLOSER_0_1);
        }
    }

    const PlayerBase* partner = nullptr;
    for (const PlayerBase* other : Tick().teammates) {
        if (other == nullptr || other == &player || other->IsGK ||
            !other->IsFrontOfMe(ballPosition, OFFSIDE_LINE_X_DIFF_BETWEEN_BALL)) {
            continue;
        }
        const float x = other->Position().x;
        // Keeps the teammate furthest back: the smallest x when playing toward larger x, the
        // largest otherwise.
        if (partner == nullptr || (towardLargerX ? x < partner->Position().x : x > partner->Position().x)) {
            partner = other;
        }
    }
    // Compares the player's present position, not his spot, with the partner; the partner's x then
    // replaces the spot's x outright, without blending.
    if (partner != nullptr && player.IsFrontOfMe(partner->Position(), 0.0f)) {
        return partner->Position().x;
    }
    return spotX;
}

bool DefensiveTacticalPositioningBehaviour::Behave(bool isAlreadyActive) {
    (void)isAlreadyActive;
    PlayerBase* player = Player();
    const auto spot = FormationSpot(*this, TeammateHasTheBall(*this), Tick().teamBehaviour,
                                    player != nullptr ? player->MarkingTarget : nullptr);
    // Must come before LineX, which uses the ball without a check; an empty spot covers a missing
    // ball.
    if (!spot) {
        return false;
    }
    player->CurrentAct = Enums::Acts::DefensiveTacticalPositioningBehaviour;
    const Engine::Vector3 target(LineX(*player, spot->x), spot->y, spot->z);

    // Measured to the corrected target, so it has to follow LineX.
    MovementType movement = RequiredMovementType(player->Position(), target);
    if (Tick().teamBehaviour == Tactics::TeamBehaviour::WaitingForTeamGK) {
        movement = MovementType::Normal;
    }
    SetTargetPosition(target);
    // The line holds its shape: no bending around teammates.
    WalkToTarget(*player, movement, 0.0f, *Tick().ball.Get());
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
