#pragma once

#include "players/referee/AbstractReferee.h"

namespace Halvex::MatchEngine::Players::Referee {

/// The referee: while play runs he keeps 20 m off the ball on its side of the centre spot,
/// shifted 10 m across toward the touchline the ball is nearer, and faces the ball; otherwise
/// he stops.
class MiddleReferee : public AbstractReferee {
public:
    /// Metres between the ball and the referee, toward the centre spot.
    static constexpr float REFEREE_BALL_DISTANCE = 20.0f;
    /// Metres the referee stands off the ball's line across the pitch.
    static constexpr float HORIZONTAL_DISTANCE_BY_BALL_Z_POSITION = 10.0f;

    using AbstractReferee::AbstractReferee;

    /// Where the referee heads for a ball at `ballPosition` on a pitch of that size.
    static Engine::Vector3 TargetPosition(int fieldEndX, int fieldEndY, const Engine::Vector3& ballPosition);

    /// Without a ball he stops as when play does not run.
    void RefereeBehave(int fieldEndX, int fieldEndY, std::uint32_t matchFlags, float deltaTime,
                       float homeTeamOffSideLine, float awayTeamOffSideLine, Balls::Ball* ball) override;
};

} // namespace Halvex::MatchEngine::Players::Referee
