#pragma once

#include "players/PlayerBase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Material;
}

namespace Halvex::MatchEngine {
class GameTeam;
class MatchPlayer;
namespace Balls {
class Ball;
}
} // namespace Halvex::MatchEngine

namespace Halvex::MatchEngine::Players::Referee {

/// A referee or linesman: a player of no side who never runs behaviours. The match driver calls
/// `RefereeBehave` once per frame after both sides have behaved; his body's physics stays off,
/// so the ball never takes him for a player who touched it.
class AbstractReferee : public PlayerBase {
public:
    /// An official without card or body.
    AbstractReferee() = default;
    /// An official with his card (`gameTeam` is none for the match's officials) and kit; note
    /// that the card comes first. The body is made as for every player, with its physics off.
    AbstractReferee(std::shared_ptr<MatchPlayer> matchPlayer, GameTeam* gameTeam,
                    std::shared_ptr<Engine::Material> kitMaterial);

    /// Officials have no behaviours: throws std::logic_error ("not implemented").
    const std::vector<Behaviours::BaseBehaviour*>& Behaviours() override;
    /// Officials have no per-tick upkeep of a side's player.
    void Behave(const TickContext& tick) override;

    /// One frame of the official. `fieldEndX` and `fieldEndY` are the pitch size (m),
    /// `matchFlags` the MatchStatus bits, `deltaTime` the frame's scaled step (s);
    /// `homeTeamOffSideLine` is the x of the line of the away side's defenders (it binds the
    /// home attackers) and `awayTeamOffSideLine` the x of the home side's; `ball` may be null.
    virtual void RefereeBehave(int fieldEndX, int fieldEndY, std::uint32_t matchFlags, float deltaTime,
                               float homeTeamOffSideLine, float awayTeamOffSideLine, Balls::Ball* ball) = 0;
};

} // namespace Halvex::MatchEngine::Players::Referee
