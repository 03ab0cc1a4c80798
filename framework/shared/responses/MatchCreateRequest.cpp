/*
 * Builds the set-up of one match from two teams. Both sides go through the same helper, which
 * checks the team, clones it and writes the match ids on the clone's players, so a rejected team
 * never yields a half-built request.
 */
#include "framework/shared/responses/MatchCreateRequest.h"

#include "engine/core/Format.h"
#include "framework/data/TeamFormation.h"

#include <cstddef>
#include <stdexcept>

namespace Shared::Responses {

namespace {

using Halvex::Database::TeamEntry;

constexpr std::size_t PLAYERS_PER_SIDE = Halvex::Data::TeamFormation::PLAYER_COUNT;

std::shared_ptr<TeamEntry> CloneNumbered(const std::shared_ptr<TeamEntry>& team, int firstId,
                                         const char* side) {
    if (!team) {
        throw std::invalid_argument(Engine::Format("A match needs {0}", side));
    }
    // Checked before cloning, so the loop below can index every slot without a bounds check.
    if (team->Players.size() != PLAYERS_PER_SIDE) {
        throw std::invalid_argument(Engine::Format("Team {0} has {1} players; a match needs {2}",
                                                   team->TeamName, team->Players.size(), PLAYERS_PER_SIDE));
    }
    std::shared_ptr<TeamEntry> clone = team->Clone();
    for (std::size_t i = 0; i < PLAYERS_PER_SIDE; ++i) {
        // An empty slot still counts towards the size, so it has to be caught here, before the id
        // is written.
        if (!clone->Players[i]) {
            throw std::invalid_argument(
                Engine::Format("Team {0} has no player in slot {1}", team->TeamName, static_cast<int>(i)));
        }
        // The away side starts at 11, so its slot 3 becomes 11 + 3 = 14.
        clone->Players[i]->id = firstId + static_cast<int>(i);
    }
    return clone;
}

} // namespace

MatchCreateRequest::MatchCreateRequest(const std::shared_ptr<TeamEntry>& home,
                                       const std::shared_ptr<TeamEntry>& away)
    : homeTeam(CloneNumbered(home, 0, "a home team")),
      awayTeam(CloneNumbered(away, static_cast<int>(PLAYERS_PER_SIDE), "an away team")) {}

} // namespace Shared::Responses
