#pragma once

#include "players/referee/AbstractReferee.h"

namespace Halvex::MatchEngine::Players::Referee {

/// A linesman: while play runs he walks his touchline level with the offside line he watches,
/// never beyond the halfway line, facing the pitch; otherwise he stops.
class LinemanReferee : public AbstractReferee {
public:
    /// Metres the linesman stands outside his touchline.
    static constexpr float TOUCHLINE_OFFSET = 0.5f;

    /// A linesman without card or body.
    LinemanReferee() = default;
    /// As every official (card first), then the body shows the linesman's flag.
    LinemanReferee(std::shared_ptr<MatchPlayer> matchPlayer, GameTeam* gameTeam,
                   std::shared_ptr<Engine::Material> kitMaterial);

    /// False: the near touchline (z = 0), the half from the halfway line to x = fieldEndX, the
    /// home attackers' line. True: the far touchline (z = fieldEndY), the half from x = 0 to
    /// the halfway line, the away attackers' line.
    bool Side = false;

    /// Where the linesman heads when the line he watches is at `offsideLineX`.
    Engine::Vector3 TargetPosition(int fieldEndX, int fieldEndY, float offsideLineX) const;
    /// The way he faces: across the pitch from his touchline.
    Engine::Vector3 FacingDirection() const;

    void RefereeBehave(int fieldEndX, int fieldEndY, std::uint32_t matchFlags, float deltaTime,
                       float homeTeamOffSideLine, float awayTeamOffSideLine, Balls::Ball* ball) override;
};

} // namespace Halvex::MatchEngine::Players::Referee
