#pragma once
/// The colours a watcher tells the people on the pitch apart by: a keeper's shirt must not be
/// taken for either side's outfield shirt, nor the referee's for any of the four shirts. A kit's
/// own keeper colour (or the referee's black) is kept when it stands apart; otherwise the first
/// colour of a fixed list that does.

#include "engine/core/MathTypes.h"

#include <span>

namespace Halvex::Database {
class KitEntry;
}

namespace Halvex::Content {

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

/// The keeper's shirt colour of `own` when playing against `other` (both the kits worn).
Engine::Color KeeperShirt(const Database::KitEntry& own, const Database::KitEntry& other);

/// The referee's shirt colour for a match between the two worn kits (with both keepers'
/// shirts as `KeeperShirt` picks them).
Engine::Color RefereeShirt(const Database::KitEntry& home, const Database::KitEntry& away);

} // namespace Halvex::Content
