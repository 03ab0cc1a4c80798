#include "presentation/graphics/KitColors.h"

#include "engine/render/Material.h"
#include "framework/database/KitEntry.h"
#include "framework/database/TeamEntry.h"
#include "match/GameTeam.h"
#include "match/MatchDetails.h"
#include "match/MatchTeam.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace Halvex::Graphics {

namespace {

using Engine::Color;

/// Keeper shirts in the order they are tried: strong colours few outfield kits wear, then
/// the plainer ones for the matches where both sides have taken the strong ones.
constexpr std::array<Color, 12> KEEPER_COLOURS{
    Color{0.55f, 0.95f, 0.2f, 1},  // lime
    Color{1.0f, 0.5f, 0.05f, 1},   // orange
    Color{0.6f, 0.2f, 0.75f, 1},   // purple
    Color{0.1f, 0.8f, 0.85f, 1},   // cyan
    Color{0.95f, 0.9f, 0.1f, 1},   // yellow
    Color{0.95f, 0.4f, 0.7f, 1},   // pink
    Color{0.45f, 0.45f, 0.48f, 1}, // grey
    Color{0.95f, 0.95f, 0.95f, 1}, // white
    Color{0.8f, 0.05f, 0.95f, 1},  // magenta
    Color{0.07f, 0.07f, 0.08f, 1}, // black
    Color{0.15f, 0.3f, 0.85f, 1},  // blue
    Color{0.95f, 0.3f, 0.15f, 1},  // red
};

/// Referee shirts in the order they are tried, black first as tradition has it. No grass
/// green: an official must stand out from the pitch as well.
constexpr std::array<Color, 12> REFEREE_COLOURS{
    Color{0.07f, 0.07f, 0.08f, 1}, // black
    Color{0.95f, 0.9f, 0.1f, 1},   // yellow
    Color{0.55f, 0.95f, 0.2f, 1},  // lime
    Color{0.95f, 0.3f, 0.15f, 1},  // red
    Color{0.15f, 0.3f, 0.85f, 1},  // blue
    Color{0.95f, 0.4f, 0.7f, 1},   // pink
    Color{0.1f, 0.8f, 0.85f, 1},   // cyan
    Color{1.0f, 0.5f, 0.05f, 1},   // orange
    Color{0.5f, 0.5f, 0.52f, 1},   // grey
    Color{0.95f, 0.95f, 0.95f, 1}, // white
    Color{0.8f, 0.05f, 0.95f, 1},  // magenta
    Color{0.0f, 0.5f, 0.45f, 1},   // teal
};

/// "Stripes" of "Kits/Patterns/Stripes".
std::string_view PatternName(std::string_view patternPath) {
    const std::size_t slash = patternPath.find_last_of('/');
    return slash == std::string_view::npos ? patternPath : patternPath.substr(slash + 1);
}

/// How much of the second colour a shirt of this pattern blends into the first when its
/// bands are too narrow to be told apart on a far figure; 0 where each colour shows in a block
/// of its own (plain, halves, quarters, sash, chevron).
float BlendedShare(std::string_view patternPath) {
    const std::string_view name = PatternName(patternPath);
    if (name == "Stripes" || name == "Hoops") {
        return 0.5f;
    }
    if (name == "Pinstripes") {
        return 0.15f;
    }
    return 0.0f;
}

/// The blended look of a shirt whose bands are too narrow to tell apart from afar; none for a
/// shirt whose colours show in blocks of their own.
std::optional<Color> BlendedLook(const Database::KitEntry& kit) {
    const float share = BlendedShare(kit.KitMaterial);
    if (share <= 0.0f) {
        return std::nullopt;
    }
    const Color& a = kit.Color1;
    const Color& b = kit.Color2;
    return Color{a.r + (b.r - a.r) * share, a.g + (b.g - a.g) * share, a.b + (b.b - a.b) * share, 1};
}

/// The colours a far figure's shirt is seen in: both colours of a shirt split into large blocks
/// (halves, quarters), the blend of one whose bands are too narrow to tell apart, else its first
/// colour (a sash or a chevron leaves most of the shirt in it).
std::vector<Color> ShirtLooks(const Database::KitEntry& kit) {
    const std::string_view pattern = PatternName(kit.KitMaterial);
    if (pattern == "Halves" || pattern == "Quarters") {
        return {kit.Color1, kit.Color2};
    }
    if (const std::optional<Color> blended = BlendedLook(kit)) {
        return {*blended};
    }
    return {kit.Color1};
}

float Nearest(const Color& c, std::span<const Color> against) {
    float nearest = std::numeric_limits<float>::max();
    for (const Color& a : against) {
        nearest = std::min(nearest, ColourDifference(c, a));
    }
    return nearest;
}

/// How far the farthest of `looks` lies from its nearest colour of `against`.
float Farthest(std::span<const Color> looks, std::span<const Color> against) {
    float farthest = 0.0f;
    for (const Color& look : looks) {
        farthest = std::max(farthest, Nearest(look, against));
    }
    return farthest;
}

/// `own`'s shirt and whatever `other`'s outfield players are seen in.
std::vector<Color> KeeperAgainst(const Database::KitEntry& own, const Database::KitEntry& other) {
    std::vector<Color> against{own.Color1};
    const std::vector<Color> looks = FigureColours(other);
    against.insert(against.end(), looks.begin(), looks.end());
    return against;
}

} // namespace

float ColourDifference(const Color& a, const Color& b) {
    const float meanRed = (a.r + b.r) * 0.5f;
    const float dr = a.r - b.r;
    const float dg = a.g - b.g;
    const float db = a.b - b.b;
    return std::sqrt((2.0f + meanRed) * dr * dr + 4.0f * dg * dg + (3.0f - meanRed) * db * db) / 3.0f;
}

Color DistinctColour(const Color& preferred, std::span<const Color> against, std::span<const Color> candidates) {
    if (Nearest(preferred, against) >= CONFUSABLE_COLOUR_DIFFERENCE) {
        return preferred;
    }
    Color best = preferred;
    float bestDistance = Nearest(preferred, against);
    for (const Color& c : candidates) {
        const float d = Nearest(c, against);
        if (d >= CONFUSABLE_COLOUR_DIFFERENCE) {
            return c;
        }
        if (d > bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

std::vector<Color> FigureColours(const Database::KitEntry& kit) {
    std::vector<Color> looks{kit.Color1, kit.Color2};
    if (const std::optional<Color> blended = BlendedLook(kit)) {
        looks.push_back(*blended);
    }
    return looks;
}

float ShirtDifference(const Database::KitEntry& a, const Database::KitEntry& b) {
    const std::vector<Color> looksA = ShirtLooks(a);
    const std::vector<Color> looksB = ShirtLooks(b);
    return std::max(Farthest(looksA, looksB), Farthest(looksB, looksA));
}

bool KitsClash(const Database::KitEntry& a, const Database::KitEntry& b) {
    return ShirtDifference(a, b) < CONFUSABLE_COLOUR_DIFFERENCE;
}

bool AwaySideWearsAwayKit(const Database::TeamEntry& away, const Database::KitEntry* homeKit) {
    const Database::KitEntry* awayKit = away.AwayKit.get();
    const Database::KitEntry* ownHomeKit = away.HomeKit.get();
    if (homeKit == nullptr || awayKit == nullptr || ownHomeKit == nullptr || !KitsClash(*awayKit, *homeKit)) {
        return true;
    }
    return ShirtDifference(*awayKit, *homeKit) >= ShirtDifference(*ownHomeKit, *homeKit);
}

bool AwaySideWearsAwayKit(const Database::TeamEntry* home, bool homeInAwayKit, const Database::TeamEntry* away) {
    if (home == nullptr || away == nullptr) {
        return true;
    }
    return AwaySideWearsAwayKit(*away, (homeInAwayKit ? home->AwayKit : home->HomeKit).get());
}

Color KeeperShirt(const Database::KitEntry& own, const Database::KitEntry& other) {
    return DistinctColour(own.GKColor1, KeeperAgainst(own, other), KEEPER_COLOURS);
}

Color RefereeShirt(const Database::KitEntry& home, const Database::KitEntry& away) {
    std::vector<Color> against = FigureColours(home);
    const std::vector<Color> awayLooks = FigureColours(away);
    against.insert(against.end(), awayLooks.begin(), awayLooks.end());
    against.push_back(KeeperShirt(home, away));
    against.push_back(KeeperShirt(away, home));
    return DistinctColour(REFEREE_COLOURS[0], against, REFEREE_COLOURS);
}

const Database::KitEntry* WornKit(const MatchEngine::MatchDetails& details, bool away) {
    const Database::TeamEntry* team = (away ? details.awayTeam : details.homeTeam).get();
    if (team == nullptr) {
        return nullptr;
    }
    const bool awayKit = away ? details.awayKitSelection : details.homeKitSelection;
    return (awayKit ? team->AwayKit : team->HomeKit).get();
}

const Database::KitEntry* WornKit(const MatchEngine::GameTeam& side) {
    const Database::TeamEntry* team = side.teamEntry.get();
    if (team == nullptr || !side.Team) {
        return nullptr;
    }
    return side.Team->Kit ? team->AwayKit.get() : team->HomeKit.get();
}

KitColorSet ColorsOf(const Database::KitEntry& kit, bool keeper, const Database::KitEntry* opponent) {
    KitColorSet colors;
    colors.first = keeper ? kit.GKColor1 : kit.Color1;
    colors.second = keeper ? kit.GKColor2 : kit.Color2;
    if (keeper && opponent != nullptr) {
        colors.first = KeeperShirt(kit, *opponent);
    }
    return colors;
}

void ApplyKitColors(Engine::Material& material, const Database::KitEntry& kit, bool keeper,
                    const Database::KitEntry* opponent) {
    const KitColorSet colors = ColorsOf(kit, keeper, opponent);
    material.SetColor(KitProperties::FIRST_COLOR, colors.first);
    material.SetColor(KitProperties::SECOND_COLOR, colors.second);
    material.SetColor(KitProperties::TEXT_COLOR, keeper ? kit.GKTextColor : kit.TextColor);
}

void ApplyRefereeColors(Engine::Material& material, const MatchEngine::MatchDetails& details) {
    const Database::KitEntry* home = WornKit(details, false);
    const Database::KitEntry* away = WornKit(details, true);
    if (home != nullptr && away != nullptr) {
        material.SetColor(KitProperties::FIRST_COLOR, RefereeShirt(*home, *away));
    }
}

} // namespace Halvex::Graphics
