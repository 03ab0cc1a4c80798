#pragma once
/// One footballer's match card: the database player, his position in the formation, his shirt
/// number and the fifteen match skills, mapped once from the raw 0..100 skills through the
/// skill curves. The skills never change during a match.

#include "engine/core/KeyframeCurve.h"
#include "framework/data/Positions.h"

#include <memory>

namespace Halvex::Database {
class PlayerEntry;
}
namespace Halvex::MatchEngine::EngineOptions {
class PlayerSkillCurves;
}

namespace Halvex::MatchEngine {

class MatchPlayer {
public:
    /// Maps the skills through "Singletons/PlayerSkillCurves" (a new asset's curves, all 0,
    /// when it is missing).
    MatchPlayer(int number, std::shared_ptr<Database::PlayerEntry> player, Data::Positions position);
    /// Maps the skills through the given curves.
    MatchPlayer(int number, std::shared_ptr<Database::PlayerEntry> player, Data::Positions position,
                const EngineOptions::PlayerSkillCurves& curves);

    /// The database player (shared with the match's team record). Without one every skill is 0.
    std::shared_ptr<Database::PlayerEntry> Player;
    /// One flag of the formation; `GK` makes a goalkeeper.
    Data::Positions Position;
    /// The shirt number: formation slot + 1.
    int Number;

    /// round(curve(skill / 100) × 100) in single precision, halves to the even neighbour.
    static int ModifySkill(int skill, const Engine::KeyframeCurve& curve);
    /// Computes the fifteen skills from the raw ones.
    void Setup(const EngineOptions::PlayerSkillCurves& curves);

    int ActualStrength() const { return actualStrength_; }
    int ActualAcceleration() const { return actualAcceleration_; }
    int ActualTopSpeed() const { return actualTopSpeed_; }
    int ActualDribbleSpeed() const { return actualDribbleSpeed_; }
    int ActualPassing() const { return actualPassing_; }
    int ActualLongBall() const { return actualLongBall_; }
    int ActualAgility() const { return actualAgility_; }
    int ActualShooting() const { return actualShooting_; }
    int ActualShootPower() const { return actualShootPower_; }
    int ActualPositioning() const { return actualPositioning_; }
    int ActualReaction() const { return actualReaction_; }
    int ActualBallControl() const { return actualBallControl_; }
    int ActualTackling() const { return actualTackling_; }
    int ActualBallKeeping() const { return actualBallKeeping_; }
    int ActualJump() const { return actualJump_; }

    /// Skills scaled by the engine settings' modifiers (the long ball by the passing one).
    float GetStrength() const;
    float GetAcceleration() const;
    float GetTopSpeed() const;
    float GetDribbleSpeed() const;
    float GetAgility() const;
    float GetShooting() const;
    float GetLongBall() const;
    /// 0.75 + GetDribbleSpeed / 100 × 0.25: 0.75 at 0, 1 at 100 (with a modifier of 1).
    float GetDribbleSpeedModifier() const;

    bool IsGK() const { return Data::ContainsAll(Position, Data::Positions::GK); }

private:
    int actualStrength_ = 0;
    int actualAcceleration_ = 0;
    int actualTopSpeed_ = 0;
    int actualDribbleSpeed_ = 0;
    int actualPassing_ = 0;
    int actualLongBall_ = 0;
    int actualAgility_ = 0;
    int actualShooting_ = 0;
    int actualShootPower_ = 0;
    int actualPositioning_ = 0;
    int actualReaction_ = 0;
    int actualBallControl_ = 0;
    int actualTackling_ = 0;
    int actualBallKeeping_ = 0;
    int actualJump_ = 0;
};

} // namespace Halvex::MatchEngine
