/*
 * Builds an official on the common player base, switches his body's physics off, and leaves him an
 * empty tick and a getter that throws.
 */
#include "players/referee/AbstractReferee.h"

#include "match/MatchPlayer.h"

#include <stdexcept>

namespace Halvex::MatchEngine::Players::Referee {

AbstractReferee::AbstractReferee(std::shared_ptr<MatchPlayer> matchPlayer, GameTeam* gameTeam,
                                 std::shared_ptr<Engine::Material> kitMaterial)
    : PlayerBase(gameTeam, std::move(matchPlayer), std::move(kitMaterial)) {
    // An official may have no controller, so the pointer is tested before use.
    if (auto* controller = PlayerController()) {
        controller->SetPhysicsEnabled(false);
    }
}

const std::vector<Behaviours::BaseBehaviour*>& AbstractReferee::Behaviours() {
    throw std::logic_error("An official's behaviours are not implemented: officials run no behaviours");
}

void AbstractReferee::Behave(const TickContext& /*tick*/) {}

} // namespace Halvex::MatchEngine::Players::Referee
