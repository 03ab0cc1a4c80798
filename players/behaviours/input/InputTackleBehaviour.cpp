/*
 * Chases the ball for the user and tackles when the chance comes. Each call decides anew from the
 * current holder: an opponent is met on his predicted path, a loose ball on its own, and no target
 * is kept between ticks.
 */
#include "players/behaviours/input/InputTackleBehaviour.h"

#include "engine/core/Math.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Players::Behaviours {

using Engine::Vector3;

bool InputTackleBehaviour::Behave(bool isAlreadyActive) {
    if (!isTriggered_ && !isAlreadyActive) {
        return false;
    }
    PlayerBase* self = Player();
    Balls::Ball* b = Tick().ball.Get();
    if (self == nullptr || b == nullptr || !Tick().isInputControlled || self->IsThrowHolder || self->IsCornerHolder ||
        b->HolderPlayer == self || Tick().teamBehaviour == Tactics::TeamBehaviour::Attacking) {
        isTriggered_ = false;
        return false;
    }
    PlayerBase& player = *self;
    const PlayerBase* holder = b->HolderPlayer;
    // With a teammate on the ball there is nobody to tackle; the trigger is left as it is, unlike
    // in the refusals above.
    if (holder != nullptr && holder->team == player.team) {
        return false;
    }
    Vector3 target;
    if (holder != nullptr) {
        const Vector3 meeting = PlayerBase::Predicter(player, *holder);
        // The dot is -1 when the holder runs straight at the player and 0 when he crosses at a
        // right angle, so -0.25 demands a heading more than about 104° off the line from player to
        // holder.
        const float facing = Engine::Dot(Engine::Normalized(holder->Direction()),
                                         Engine::Normalized(holder->Position() - player.Position()));
        if (facing < TACKLE_FACING_DOT && Engine::Distance(meeting, player.Position()) < TACKLE_RANGE) {
            player.Tackle(*b);
            return true;
        }
        target = meeting;
    } else {
        target = b->Predicter(player, 0.0f);
    }
    player.CurrentAct = Enums::Acts::GoingToTackle;
    player.AvoidMarkers(Tick().teammates, target, AVOIDANCE_DISTANCE);
    player.MoveTo(Tick().deltaTime, target, true, PlayerController::MovementType::BestHeCanDo);
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
