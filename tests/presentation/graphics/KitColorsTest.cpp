#include "presentation/graphics/KitColors.h"

#include "engine/assets/ResourceStore.h"
#include "framework/database/DatabaseService.h"
#include "framework/database/KitEntry.h"
#include "framework/database/TeamEntry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Engine::Color;
using Graphics::ColourDifference;
using Graphics::CONFUSABLE_COLOUR_DIFFERENCE;

constexpr Color RED{0.8f, 0.1f, 0.1f, 1};
constexpr Color DARK_RED{0.6f, 0.08f, 0.1f, 1};
constexpr Color BLUE{0.1f, 0.2f, 0.8f, 1};
constexpr Color BLACK{0.05f, 0.05f, 0.05f, 1};
constexpr Color WHITE{0.95f, 0.95f, 0.95f, 1};
constexpr Color ORANGE{1.0f, 0.5f, 0.05f, 1};
constexpr Color YELLOW{0.95f, 0.85f, 0.1f, 1};

Database::KitEntry Kit(Color shirt, Color keeper) {
    Database::KitEntry kit;
    kit.Color1 = shirt;
    kit.Color2 = WHITE;
    kit.GKColor1 = keeper;
    kit.GKColor2 = BLACK;
    return kit;
}

std::string Text(const Color& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

bool Apart(const Color& a, const Color& b) {
    return ColourDifference(a, b) >= CONFUSABLE_COLOUR_DIFFERENCE;
}

TEST(KitColors, NearShadesAreConfusableAndStrongContrastsAreNot) {
    EXPECT_FALSE(Apart(RED, DARK_RED));
    EXPECT_FALSE(Apart(ORANGE, YELLOW)) << "orange and yellow blur on a small far figure";
    EXPECT_TRUE(Apart(RED, BLUE));
    EXPECT_TRUE(Apart(BLACK, WHITE));
    EXPECT_FLOAT_EQ(0.0f, ColourDifference(BLUE, BLUE));
}

struct KeeperCase {
    const char* name;
    Database::KitEntry own;
    Database::KitEntry other;
    bool keepsOwn;
};

TEST(KitColors, AKeeperKeepsHisKitsColourUnlessEitherSidesShirtLooksLikeIt) {
    const KeeperCase cases[] = {
        {"orange against red and blue", Kit(RED, ORANGE), Kit(BLUE, BLACK), true},
        {"dark red against the other side's red", Kit(BLUE, DARK_RED), Kit(RED, YELLOW), false},
        {"his own side's shirt", Kit(YELLOW, ORANGE), Kit(BLUE, BLACK), false},
    };
    for (const KeeperCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Color shirt = Graphics::KeeperShirt(c.own, c.other);
        EXPECT_EQ(c.keepsOwn, ColourDifference(shirt, c.own.GKColor1) == 0.0f);
        EXPECT_TRUE(Apart(shirt, c.own.Color1));
        EXPECT_TRUE(Apart(shirt, c.other.Color1));
    }
}

TEST(KitColors, TheRefereeWearsBlackUnlessASideOrAKeeperDoes) {
    const Color usual = Graphics::RefereeShirt(Kit(RED, ORANGE), Kit(WHITE, YELLOW));
    EXPECT_FALSE(Apart(usual, BLACK)) << "black";
    for (const auto& [home, away] :
         {std::pair{Kit(BLACK, ORANGE), Kit(WHITE, YELLOW)}, std::pair{Kit(RED, BLACK), Kit(BLUE, YELLOW)}}) {
        const Color shirt = Graphics::RefereeShirt(home, away);
        EXPECT_TRUE(Apart(shirt, home.Color1));
        EXPECT_TRUE(Apart(shirt, away.Color1));
        EXPECT_TRUE(Apart(shirt, Graphics::KeeperShirt(home, away)));
        EXPECT_TRUE(Apart(shirt, Graphics::KeeperShirt(away, home)));
    }
}

TEST(KitColors, EveryPairingOfTheDatabasesKitsGivesKeepersAndRefereeTheirOwnColours) {
    Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
    Database::DatabaseService::ForgetTeamsForTests();
    std::vector<const Database::KitEntry*> kits;
    for (const auto& team : Database::DatabaseService::LoadTeams()) {
        for (const auto* kit : {team->HomeKit.get(), team->AwayKit.get()}) {
            if (kit != nullptr) {
                kits.push_back(kit);
            }
        }
    }
    ASSERT_GE(kits.size(), 4u);
    int pairings = 0;
    for (const auto* home : kits) {
        for (const auto* away : kits) {
            if (home == away) {
                continue;
            }
            const Color homeKeeper = Graphics::KeeperShirt(*home, *away);
            const Color awayKeeper = Graphics::KeeperShirt(*away, *home);
            const Color referee = Graphics::RefereeShirt(*home, *away);
            for (const Color& shirt : {home->Color1, away->Color1}) {
                ASSERT_TRUE(Apart(homeKeeper, shirt) && Apart(awayKeeper, shirt) && Apart(referee, shirt))
                    << "pairing " << pairings << ": shirt " << Text(shirt) << ", keepers " << Text(homeKeeper)
                    << " and " << Text(awayKeeper) << ", referee " << Text(referee);
            }
            ASSERT_TRUE(Apart(referee, homeKeeper) && Apart(referee, awayKeeper)) << "pairing " << pairings;
            ++pairings;
        }
    }
    Database::DatabaseService::ForgetTeamsForTests();
}

} // namespace
} // namespace Halvex::Tests
