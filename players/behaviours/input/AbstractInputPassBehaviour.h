#pragma once
/// The user's passes (short, through, cross). The receiver is the teammate nearest to the
/// stick's direction found by a cone that widens 5° a step, provided he has a pass option for
/// this behaviour's kind; the player then stops, turns to the chosen point over the next ticks
/// and kicks. A corner taker plays the corner cross instead: to a random point in front of the
/// goal pulled towards the teammate nearest to it.

#include "engine/core/MathTypes.h"
#include "players/PlayerBase.h"
#include "players/behaviours/BaseBehaviour.h"
#include "players/behaviours/input/IInputBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class AbstractInputPassBehaviour : public BaseBehaviour, public IInputBehaviour {
public:
    /// Half sizes of the random box around the corner's aiming point (along, across).
    static constexpr Engine::Vector2 CORNER_cornerBox{8.0f, 16.0f};
    static constexpr float CORNER_TO_PENALTY_BOX = 9.15f;
    static constexpr float CORNER_TO_TARGET = 0.8f;
    static constexpr float CORNER_DIRECTION_MULTIPLIER = 7.0f;
    /// Teammates beyond this field progress chase the corner.
    static constexpr float CORNER_CHASE_FIELD_PROGRESS = 0.8f;
    /// The receiver cone's first half angle and its widening per step (degrees).
    static constexpr float START_ANGLE = 5.0f;
    static constexpr float INCLUDE_ANGLE = 5.0f;
    static constexpr float MAX_HALF_ANGLE = 180.0f;

    /// The kind of pass this behaviour plays.
    virtual PassType passType() const = 0;

    bool Behave(bool isAlreadyActive) override;

    void SetIsTriggered(bool triggered) override { isTriggered_ = triggered; }
    bool IsTriggered() const override { return isTriggered_; }
    void SetInputDirection(const Engine::Vector3& direction) override { InputDirection = direction; }

    /// The receiver search from `player` along `direction` among `teammates`: the chosen pass,
    /// or the empty record when the teammate nearest the stick's direction has no option for
    /// `type` (or nobody lies within 175°).
    static PlayerBase::PassTarget FindReceiver(PlayerBase& player, const Engine::Vector3& direction,
                                               std::span<PlayerBase* const> teammates, PassType type);
    /// The corner's aiming point for a box draw `draw` (along, across): 9.15 m in front of
    /// `targetGoal`, pulled 80 % of the way to the teammate nearest to it (the kicker among them)
    /// and 7 m further along the way from the kicker to that teammate.
    static Engine::Vector3 CornerAimPoint(const Engine::Vector3& targetGoal, const Engine::Vector3& goalDirection,
                                          const Engine::Vector2& draw, const Engine::Vector3& kickerPosition,
                                          std::span<PlayerBase* const> teammates);

    Engine::Vector3 InputDirection{0.0f};
    Engine::Vector3 cornerTarget{0.0f};
    /// The chosen pass, kept across ticks until the kick; empty while none is chosen.
    PlayerBase::PassTarget passTarget;

protected:
    AbstractInputPassBehaviour() = default;

private:
    void Corner(PlayerBase& player);

    bool isTriggered_ = false;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
