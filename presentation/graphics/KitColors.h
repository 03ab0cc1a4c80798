#pragma once
/// The colours of the kits worn in a match, and how a watcher tells the people on the pitch
/// apart: a keeper's shirt must not be taken for his own side's shirt nor for anything the
/// other side's outfield players wear (shirt, shorts, a striped shirt's blur), nor the
/// referee's for anything either side or either keeper wears. A kit's own keeper colour (or
/// the referee's black) is kept when it stands apart; otherwise the first colour of a fixed
/// list that does.

#include "engine/core/MathTypes.h"
#include "presentation/graphics/KitShader.h"

#include <span>
#include <vector>

namespace Engine {
class Material;
}
namespace Halvex::Database {
class KitEntry;
class TeamEntry;
} // namespace Halvex::Database
namespace Halvex::MatchEngine {
class GameTeam;
struct MatchDetails;
} // namespace Halvex::MatchEngine

namespace Halvex::Graphics {

/// How far apart two colours look, 0 for the same; about 0.25 and more reads as different at
/// the broadcast distance. A weighted RGB distance (red and blue weighed by the mean red, since
/// the eye's sensitivity differs between the two ends).
float ColourDifference(const Engine::Color& a, const Engine::Color& b);

/// Two colours closer than this are taken for one another on a small, distant figure.
inline constexpr float CONFUSABLE_COLOUR_DIFFERENCE = 0.25f;

/// `preferred` when it differs enough from every colour of `against`, else the first of
/// `candidates` that does, else the candidate farthest from its nearest colour of `against`.
Engine::Color DistinctColour(const Engine::Color& preferred, std::span<const Engine::Color> against,
                             std::span<const Engine::Color> candidates);

/// The colours a far outfield figure in `kit` is seen in: the shirt's, the second colour
/// (the shorts, the collar and the pattern's bands or blocks) and, for a pattern whose bands
/// are too narrow to tell apart from afar (stripes, hoops, pinstripes), the two blended.
std::vector<Engine::Color> FigureColours(const Database::KitEntry& kit);

/// How far apart the shirts of two kits look on far figures. A far shirt is seen in its first
/// colour, in the blend of its two for fine stripes or hoops, and in both for halves or
/// quarters; the difference is that of the colour of either shirt that lies farthest from
/// every colour of the other (so a quartered teal-and-yellow shirt stands apart from a teal one
/// by its yellow).
float ShirtDifference(const Database::KitEntry& a, const Database::KitEntry& b);

/// Outfield players in `a` and in `b` are taken for one another from afar.
bool KitsClash(const Database::KitEntry& a, const Database::KitEntry& b);

/// Whether the away side wears its away kit (true) or its home kit against the home side in
/// `homeKit`: its away kit, unless that clashes with `homeKit` and its home kit stands farther
/// apart. A side short of either kit keeps its away kit.
bool AwaySideWearsAwayKit(const Database::TeamEntry& away, const Database::KitEntry* homeKit);

/// The away side's kit choice for a match whose home side wears its home kit (or, with
/// `homeInAwayKit`, its away kit); true without both teams.
bool AwaySideWearsAwayKit(const Database::TeamEntry* home, bool homeInAwayKit, const Database::TeamEntry* away);

/// The keeper's shirt colour of `own` when playing against `other` (both the kits worn): apart
/// from his own side's shirt and from every colour of `other`'s figures.
Engine::Color KeeperShirt(const Database::KitEntry& own, const Database::KitEntry& other);

/// The referee's shirt colour for a match between the two worn kits: apart from every colour
/// of both sides' figures and from both keepers' shirts as `KeeperShirt` picks them.
Engine::Color RefereeShirt(const Database::KitEntry& home, const Database::KitEntry& away);

/// The kit the home side (or, with `away`, the away side) wears in `details`; null without
/// that team.
const Database::KitEntry* WornKit(const MatchEngine::MatchDetails& details, bool away);

/// The kit `side` wears in its current match (its away kit when its match team says so);
/// null before the side has a team or when the team has no such kit.
const Database::KitEntry* WornKit(const MatchEngine::GameTeam& side);

/// The shirt, trim, boot and band colours of `kit` as worn by its outfield players or, with
/// `keeper`, its keeper; a keeper's shirt and socks stand apart from both outfield shirts when
/// `opponent` (the kit the other side wears) is known.
KitColorSet ColorsOf(const Database::KitEntry& kit, bool keeper, const Database::KitEntry* opponent);

/// Colours a copy of the in-game kit material (KitShader.h) as ColorsOf gives, with the kit's
/// lettering colour.
void ApplyKitColors(Engine::Material& material, const Database::KitEntry& kit, bool keeper,
                    const Database::KitEntry* opponent);

/// Gives the officials' material a shirt that stands apart from both kits worn in `details`
/// and both keepers'; the material's own shirt colour is kept before both teams are known.
void ApplyRefereeColors(Engine::Material& material, const MatchEngine::MatchDetails& details);

} // namespace Halvex::Graphics
