#pragma once
/// The run forward with the ball: the holder carries it along a line blended from his own
/// goal's facing (early in the attack) toward the attacked goal (later on), by the running
/// curve of his choice at the side's ball progress, bent away from nearby opponents. Unless
/// told to ignore them, he gives up the carry as soon as one of his markers would catch him.
///
/// The steering point glides on the player (`runForwardBehaviourFinalPosition`), shared by all
/// his carry instances, so a change from one instance to another does not jerk the run.

#include "engine/core/KeyframeCurve.h"
#include "players/behaviours/BaseBehaviour.h"
#include "players/roles/BehaviourEntry.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class RunForwardWithBallBehaviour : public BaseBehaviour {
public:
    /// Seconds of a marker's reach that count as a catch, by how wary the carry is.
    static constexpr float BEWARE_SUPER_CAREFUL = 2.3f;
    static constexpr float BEWARE_CAREFUL = 1.8f;
    static constexpr float BEWARE_NORMAL = 1.3f;
    static constexpr float BEWARE_RISKY = 0.75f;
    /// Share per second by which the steering point glides toward its new place.
    static constexpr float ALREADY_ACTIVE_LERP_SPEED = 3.0f;
    /// Metres ahead of the player the steering is taken.
    static constexpr float STEER_LENGTH = 5.0f;
    /// Metres ahead of the player a fresh carry starts its steering point.
    static constexpr float FRESH_STEER_AHEAD = 2.0f;
    /// Metres within which opponents bend the run.
    static constexpr float OPPONENT_AVOIDANCE_DISTANCE = 7.0f;

    using BewareMod = Players::BewareMod;
    using ForwardCurve = Players::RunForwardCurve;

    /// A carry with the entry's fields (progress bounds 0..1, `minBallHeight` in metres).
    explicit RunForwardWithBallBehaviour(const RunForwardArguments& arguments);

    /// While this player holds the ball inside the progress window and at least as high as
    /// asked, and (unless chasers are ignored) no marker would catch him: steers toward the
    /// carry's point and answers true until the body arrives at the steering point.
    bool Behave(bool isAlreadyActive) override;
    bool OnlyForTheBallHolder() const override { return true; }

    /// Seconds of reach below which a marker counts as a catch, before the curves' additions.
    float BewareVelocityMod() const { return bewareVelocityMod; }
    const RunForwardArguments& Arguments() const { return arguments_; }

protected:
    /// By the player's field progress: (0, 1), (0.25, 0.9), (0.5, 0.6), (0.75, 0.3),
    /// (0.9, 0.2), (1, 0.1).
    Engine::KeyframeCurve carefulbyBallprogress;
    /// By the angle (degrees) between the attack direction and the way to the attacked goal:
    /// (0, 0), (20, 0.01), (30, 0.05), (50, 0.1), (90, 0.4).
    Engine::KeyframeCurve carefulByAngleToGoal;
    float bewareVelocityMod = BEWARE_NORMAL;

private:
    RunForwardArguments arguments_;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
