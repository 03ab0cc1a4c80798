#pragma once
/// What the players of a match wear: each side the kit the match details give it (its home or
/// away kit), drawn from the team database's pattern and colours, shirt numbers and names in
/// the kit's text colour, and the referees in their own kit.

#include "content/media/KitMedia.h"

#include <memory>
#include <string>

namespace Engine {
class Material;
}
namespace Halvex::Database {
class KitEntry;
}
namespace Halvex::MatchEngine {
class GameTeam;
class MatchManager;
} // namespace Halvex::MatchEngine

namespace Halvex::Content {

/// How a database kit is drawn: the first colour on the shirt and the socks, the second on the
/// pattern, collar, cuffs and shorts, the text colour on the lettering; the keeper's kit from
/// the keeper's fields.
KitDesc KitDescOf(const Database::KitEntry& kit, bool keeper);

/// The officials' usual shirt.
inline constexpr Engine::Color REFEREE_BLACK{0.07f, 0.07f, 0.08f, 1};

/// The officials' kit: `shirt` (black unless it clashes, see `RefereeShirt`) with white collar
/// and cuffs.
KitDesc RefereeKit(const Engine::Color& shirt = REFEREE_BLACK);

/// The kit `side` wears in its current match (its away kit when its match team says so);
/// null before the side has a team or when the team has no such kit.
const Database::KitEntry* WornKit(const MatchEngine::GameTeam& side);

/// Dresses every match `manager` builds from now on: both sides get kit materials from the
/// team database, every build ends with the lettering in each kit's text colour, and the
/// referees' kit hook of the match creation hands out `RefereeKit()` in a shirt that stands
/// apart from both sides' and both keepers' (the hook is process-wide, as the creation hooks
/// are); each keeper's shirt stands apart from both outfield shirts. Call once, before `MatchManager::CreateMatch`.
void DressMatches(MatchEngine::MatchManager& manager);

} // namespace Halvex::Content
