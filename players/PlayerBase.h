#pragma once
/// One footballer or referee on the pitch: a plain object owned by its side, with one body in
/// the scene. The match driver reads the flags and the position below; the behaviour engine
/// that fills the rest in comes with the player model.

#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace Halvex::MatchEngine {
class GameTeam;
namespace Balls {
class Ball;
}
} // namespace Halvex::MatchEngine

namespace Halvex::MatchEngine::Players {

class PlayerBase {
public:
    PlayerBase() = default;
    virtual ~PlayerBase() = default;
    PlayerBase(const PlayerBase&) = delete;
    PlayerBase& operator=(const PlayerBase&) = delete;

    /// The body in the scene; empty before the body is built or after it is gone.
    Engine::Ref<Engine::Object> body;
    /// The side this player plays for (none for referees).
    GameTeam* team = nullptr;

    bool IsGK = false;
    /// A goalkeeper holding the ball in his hands: nobody may take it.
    bool IsGKUntouchable = false;
    /// The live offside flag, refreshed every tick.
    bool IsInOffside = false;
    /// Set when a pass or shot leaves the foot while this player is offside.
    bool CaughtInOffside = false;
    /// This player takes the current throw-in.
    bool IsThrowHolder = false;
    /// Game time at which the next behaviour choice falls due.
    float NextBehaviour = 0.0f;
    /// The match card's reaction rating (0..100).
    int ActualReaction = 0;
    /// The match card's passing and long-ball ratings (0..100).
    int ActualPassing = 0;
    int ActualLongBall = 0;

    /// The movement parameters of the body's animator (Horizontal, Vertical).
    float animatorHorizontal = 0.0f;
    float animatorVertical = 0.0f;

    /// World position of the body; the origin while there is none.
    Engine::Vector3 Position() const;
    /// The body's velocity (m/s); zero while there is none or it has no rigid body.
    Engine::Vector3 Velocity() const;
    void SetPosition(const Engine::Vector3& p);
    /// First-touch control: whether this player takes the ball that touched his body.
    /// `touchHeight` is the ball's height (m), `impulse` its horizontal speed (m/s). Until the
    /// player's kicks and ball control are built every touch takes the ball.
    virtual bool OnBallTouch(float /*touchHeight*/, float /*impulse*/, Balls::Ball& /*ball*/) { return true; }
    /// Called by the ball when this player takes it, and when he loses it.
    virtual void OnBallHold() {}
    virtual void OnBallRelease() {}

    /// Stops the movement animation (both movement floats to 0).
    void StopMovementAnimation() {
        animatorHorizontal = 0.0f;
        animatorVertical = 0.0f;
    }
};

} // namespace Halvex::MatchEngine::Players
