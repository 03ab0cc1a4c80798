#pragma once
/// The random receiver choice the restart takers share.

#include "players/PlayerBase.h"

#include <functional>
#include <span>

namespace Halvex::MatchEngine::Players::Behaviours {

/// One of the `count` players of `candidates` nearest `from` (3D distance, ties in list order),
/// chosen uniformly by ordering them on fresh random identifiers. Empty slots, `from` himself
/// and players `eligible` refuses are left out. Null when nobody is left.
PlayerBase* RandomNearPlayer(std::span<PlayerBase* const> candidates, const PlayerBase& from, int count,
                             const std::function<bool(const PlayerBase&)>& eligible = {});

} // namespace Halvex::MatchEngine::Players::Behaviours
