#pragma once
/// Pressing of an opponent who holds the ball: the side's players who reach the holder soonest
/// (as many as its tactic preset sends after the ball) run at his meeting point, pulled toward
/// the own goal the more the holder heads for it, and slide in when he runs at them.

#include "engine/core/InlineVector.h"
#include "engine/core/KeyframeCurve.h"
#include "framework/data/TeamFormation.h"
#include "players/behaviours/BaseBehaviour.h"
#include "players/playercontroller/MovementType.h"

#include <vector>

namespace Halvex::MatchEngine::Players::Behaviours {

class TryToTackleBehaviour : public BaseBehaviour {
public:
    /// Share of the positioning mistake (per metre to the meeting point) added to it.
    static constexpr float POSITIONING_MISTAKE_MOD = 0.05f;
    /// Nobody presses a holder whose ball is higher than this (m).
    static constexpr float MAX_BALL_HEIGHT = 0.5f;
    /// The holder must run at the presser at least this much (dot of his direction with the
    /// way from the presser to him) ...
    static constexpr float TACKLE_FACING_DOT = -0.25f;
    /// ... and stand nearer than this (m) for the slide tackle.
    static constexpr float TACKLE_RANGE = 4.0f / 3.0f;
    /// Metres kept from the side's other players by every presser but the first.
    static constexpr float PRESSERS_AVOIDANCE_DISTANCE = 3.0f;

    TryToTackleBehaviour();

    /// While an opponent holds a low ball in normal play: on a scan, whether this player is one
    /// of the side's pressers (a keeper only as the first); then the run at the holder, and
    /// the tackle (answering false) once the holder runs at him within reach.
    bool Behave(bool isAlreadyActive) override;

    /// The player's rank among the side's pressers, from the last scan that picked him.
    int Index() const { return index; }

    /// How hard the first presser runs (flat out) and the others (normally): what the user's
    /// player switching reads. The behaviour's own run is always flat out.
    PlayerController::MovementType MovementType = PlayerController::MovementType::Normal;

private:
    int index = 0;
    /// The election's pick, kept so that the election does not allocate.
    std::vector<PlayerBase*> pressers_ = Engine::Reserved<PlayerBase*>(Data::TeamFormation::PLAYER_COUNT);
    /// Pull toward the own goal by a direction dot: (−0.8, 0), (−0.5, 0.05), (0, 0.1), (1, 0.3).
    Engine::KeyframeCurve dotCurve;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
