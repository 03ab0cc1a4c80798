#include "players/behaviours/chasing/ChaserCount.h"

#include "engine/core/Log.h"
#include "match/GameTeam.h"
#include "match/MatchTeam.h"

namespace Halvex::MatchEngine::Players::Behaviours {

namespace {

/// A side whose tactic asset is not there still contests a loose ball with one player.
constexpr int CHASERS_WITHOUT_TACTICS = 1;

} // namespace

int HowManyPlayersWillChaseTheBall(const GameTeam* side, Tactics::TeamBehaviour teamBehaviour) {
    (void)teamBehaviour;
    if (side == nullptr || side->Team == nullptr || side->Team->TeamTactics == nullptr) {
        return CHASERS_WITHOUT_TACTICS;
    }
    // The tactic asset's presets are read here once the tactics land; until then every side
    // sends its nearest player.
    Engine::Log::ErrorOnce("Chasing.NoPresets",
                           "[Chasing] Tactic presets are not readable yet; one chaser per side");
    return CHASERS_WITHOUT_TACTICS;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
