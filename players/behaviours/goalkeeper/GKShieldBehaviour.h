#pragma once

#include "engine/core/KeyframeCurve.h"
#include "engine/core/MathTypes.h"
#include "players/behaviours/chasing/BallChasingBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

/// The keeper standing guard: he reads the ball's next second of travel against a line 2 m in
/// front of his goal. A shot that will cross that line near enough to the middle of the goal,
/// soon enough and within his reach, makes him dive when his reaction roll allows; otherwise he
/// moves to where the line is crossed, or, when nothing crosses it, chases a loose ball he is
/// elected for or takes his spot from the keeper settings. A dive holds him alone until it
/// expires (the sooner the better he jumps) or he has the ball.
class GKShieldBehaviour : public BallChasingBehaviour {
public:
    /// Metres in front of the goal line of the line the keeper guards.
    static constexpr float GOAL_KEEPING_X_DISTANCE = 2.0f;
    static constexpr float MAX_DOT_PRODUCT_TO_JUMP = 0.0f;
    /// Ball speed (m/s) from which the keeper stops chasing and guards.
    static constexpr float MIN_VEL_TO_CHASE_INSTEAD_OF_KEEP = 10.0f;
    /// The guard spot's positioning mistake per metre of distance to the ball, and its scale.
    static constexpr float POS_MISTAKE_BY_BALL_DIST = 0.1f;
    static constexpr float GK_POS_MISTAKE_MOD = 0.2f;
    /// A dive starts only for a ball that reaches the line in less than this (s).
    static constexpr float JUMP_BEFORE_SECONDS = 0.6f;
    /// The crossing point must lie this far from the keeper along x: at least the first, less
    /// than the second (m).
    static constexpr float MIN_Z_DISTANCE_TO_JUMP = 0.25f;
    static constexpr float MAX_Z_DISTANCE_TO_JUMP = 5.0f;
    /// Seconds a dive lasts at jump skill 100 (longer as the skill falls).
    static constexpr float JUMP_EXPIRE_TIME = 2.0f;
    static constexpr float JUMPING_SPEED = 2.0f;
    /// A dive is started only for a crossing point this near the middle of the pitch's width (m).
    static constexpr float MAX_Z_FROM_GOAL_CENTRE_TO_JUMP = 6.0f;

    /// The reaction roll's chance in percent by reaction skill: (0, 65), (100, 100).
    static const Engine::KeyframeCurve& REACTION_ROLL_RATE_BY_SKILL();
    /// The sideways mistake (m) of a dive by positioning skill: (0, 2), (100, 0).
    static const Engine::KeyframeCurve& POSITIONING_TO_X_MISTAKE();
    /// The shortest dive (m) by jump skill: (0, 0.25), (100, 5).
    static const Engine::KeyframeCurve& JUMPING_DISTANCE_BY_SKILL();

    GKShieldBehaviour() = default;

    bool Behave(bool isAlreadyActive) override;
    /// Out of a dive and with the ball farther than FAR_FROM_BALL from him, the guard follows
    /// the play smoothly: nothing he could dive for or be elected to chase is that far.
    bool MayRest() const override;

    /// Metres from the keeper (on the ground) beyond which his guard may rest.
    static constexpr float FAR_FROM_BALL = 35.0f;

    /// Whether a ball crossing the guarded line at `crossing` (a ground point) is one to dive
    /// for: near the middle of the width, reached in under 0.6 s, and between 0.25 m and 5 m
    /// from the keeper along x.
    bool ShouldIJump(const Engine::Vector3& crossing) const;
    /// Seconds a dive lasts for `jumpSkill` (0..100); finite for every skill, a skill of 0
    /// lasting as long as a skill of 1.
    static float DiveDuration(int jumpSkill);

    /// The keeper is in a dive.
    bool IsOnJump = false;
    /// Game time at which the dive ends; 0 when none was started.
    float expireJump = 0.0f;
    /// Where the dive takes the keeper (a ground point).
    Engine::Vector3 jumpTarget{0.0f};
    float positionError = 0.0f;

private:
    /// Carries the keeper one tick further into his dive.
    void DiveStep();
    /// Starts a dive toward `crossing`.
    void Dive(const Engine::Vector3& crossing);
    /// Where the keeper stands when no ball crosses his line (on his goal's settings spot).
    Engine::Vector3 SettingsSpot() const;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
