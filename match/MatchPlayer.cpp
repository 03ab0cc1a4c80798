/*
 * Turns a database player's raw skills into the ratings used in a match. Construction runs Setup,
 * which passes the raw values through ModifySkill and stores whole numbers; the float getters then
 * multiply a stored number by an engine-settings modifier at the moment of the call. A changed
 * modifier is therefore picked up by the next call, while changed raw skills or curves need
 * another Setup.
 */
#include "match/MatchPlayer.h"

#include "engine/core/Math.h"
#include "framework/database/PlayerEntry.h"
#include "framework/engineoptions/EngineSettings.h"
#include "framework/engineoptions/PlayerSkillCurves.h"
#include "match/Tuning.h"

#include <utility>

namespace Halvex::MatchEngine {

using EngineOptions::EngineSettings;
using EngineOptions::PlayerSkillCurves;

// Looks up the shared curves and hands over to the four-argument constructor, so both ways of
// building a card end in the same Setup.
MatchPlayer::MatchPlayer(int number, std::shared_ptr<Database::PlayerEntry> player, Data::Positions position)
    : MatchPlayer(number, std::move(player), position, Tuning::CurrentOrDefaults<PlayerSkillCurves>()) {}

MatchPlayer::MatchPlayer(int number, std::shared_ptr<Database::PlayerEntry> player, Data::Positions position,
                         const PlayerSkillCurves& curves)
    : Player(std::move(player)), Position(position), Number(number) {
    Setup(curves);
}

// A skill of 70 reads the curve at 0.7; if the curve answers 0.625 there, the product 62.5 lies
// halfway and becomes 62, the even neighbour. The result is not clamped, so a curve above 1 gives
// a rating above 100.
int MatchPlayer::ModifySkill(int skill, const Engine::KeyframeCurve& curve) {
    return Engine::RoundToIntHalfEven(curve.Evaluate(static_cast<float>(skill) / 100.0f) * 100.0f);
}

void MatchPlayer::Setup(const PlayerSkillCurves& curves) {
    // A card built without a player keeps its zero initialisers. If Player is cleared later,
    // another Setup leaves the old ratings in place.
    if (!Player) {
        return;
    }
    const Database::PlayerEntry& p = *Player;
    actualStrength_ = ModifySkill(p.strength, curves.StrengthCurve);
    // SpeedCurve serves acceleration and top speed alike, so retuning it moves both.
    actualAcceleration_ = ModifySkill(p.acceleration, curves.SpeedCurve);
    actualTopSpeed_ = ModifySkill(p.topSpeed, curves.SpeedCurve);
    actualDribbleSpeed_ = ModifySkill(p.dribbleSpeed, curves.DribbleSpeedCurve);
    actualPassing_ = ModifySkill(p.passing, curves.PassingCurve);
    actualLongBall_ = ModifySkill(p.longBall, curves.PassingCurve);
    actualAgility_ = ModifySkill(p.agility, curves.AgilityCurve);
    actualShooting_ = ModifySkill(p.shooting, curves.ShootingCurve);
    actualShootPower_ = ModifySkill(p.shootPower, curves.ShootingCurve);
    actualPositioning_ = ModifySkill(p.positioning, curves.PositioningCurve);
    actualReaction_ = ModifySkill(p.reaction, curves.ReactionCurve);
    actualBallControl_ = ModifySkill(p.ballControl, curves.BallControlCurve);
    actualTackling_ = ModifySkill(p.tackling, curves.TacklingCurve);
    actualBallKeeping_ = ModifySkill(p.ballKeeping, curves.TacklingCurve);
    actualJump_ = ModifySkill(p.jump, curves.JumpingCurve);
}

namespace {
const EngineSettings& Settings() {
    return Tuning::CurrentOrDefaults<EngineSettings>();
}
} // namespace

float MatchPlayer::GetStrength() const {
    return static_cast<float>(actualStrength_) * Settings().StrengthModifier;
}
float MatchPlayer::GetAcceleration() const {
    return static_cast<float>(actualAcceleration_) * Settings().AccerelationModifier;
}
float MatchPlayer::GetTopSpeed() const {
    return static_cast<float>(actualTopSpeed_) * Settings().TopSpeedModifier;
}
float MatchPlayer::GetDribbleSpeed() const {
    return static_cast<float>(actualDribbleSpeed_) * Settings().DribbleModifier;
}
float MatchPlayer::GetAgility() const {
    return static_cast<float>(actualAgility_) * Settings().AgilityModifier;
}
float MatchPlayer::GetShooting() const {
    return static_cast<float>(actualShooting_) * Settings().ShootingModifier;
}
float MatchPlayer::GetLongBall() const {
    return static_cast<float>(actualLongBall_) * Settings().PassingModifier;
}
float MatchPlayer::GetDribbleSpeedModifier() const {
    // A scaled dribble speed of 60 gives 0.75 + 0.6 × 0.25 = 0.9. Nothing caps it, so a large
    // DribbleModifier can push it past 1.
    return 0.75f + (GetDribbleSpeed() / 100.0f) * 0.25f;
}

} // namespace Halvex::MatchEngine
