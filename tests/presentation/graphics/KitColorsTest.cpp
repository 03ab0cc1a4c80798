/*
 * Checks how kit colours are told apart on small far figures, and the choices built on that: the
 * keeper's shirt, the referee's shirt, and which kit the away side wears. Each choice rests on the
 * colour difference measured against one threshold, and on the list of colours in which a figure
 * is seen from afar. Hand-made kits pin down single rules, then loops over the database's kits and
 * teams check that the rules hold for every pairing. Those tests set the resource root before
 * loading teams and use the loaded teams only until they are forgotten at the end.
 */
#include "presentation/graphics/KitColors.h"

#include "engine/assets/ResourceStore.h"
#include "framework/database/DatabaseService.h"
#include "framework/database/KitEntry.h"
#include "framework/database/TeamEntry.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Engine::Color;
using Graphics::ColourDifference;
using Graphics::CONFUSABLE_COLOUR_DIFFERENCE;

constexpr Color RED{0.8f, 0.1f, 0.1f, 1};
// Near enough to RED to be confused with it, yet not equal. The tests use the pair where colours
// must clash but still have a measurable distance.
constexpr Color DARK_RED{0.6f, 0.08f, 0.1f, 1};
constexpr Color BLUE{0.1f, 0.2f, 0.8f, 1};
constexpr Color BLACK{0.05f, 0.05f, 0.05f, 1};
constexpr Color WHITE{0.95f, 0.95f, 0.95f, 1};
constexpr Color ORANGE{1.0f, 0.5f, 0.05f, 1};
constexpr Color YELLOW{0.95f, 0.85f, 0.1f, 1};

// Lies close to an even mix of RED and WHITE, which is about (0.88, 0.53, 0.53). It therefore
// stands for the colour that red and white stripes blur into.
constexpr Color PINK{0.95f, 0.45f, 0.6f, 1};

// The second colour is that of the shorts and of the pattern's other bands. The defaults give a
// plain shirt over white shorts, so a test names only the colours it is about.
Database::KitEntry Kit(Color shirt, Color keeper, Color second = WHITE, const char* pattern = "Kits/Patterns/Plain") {
    Database::KitEntry kit;
    kit.KitMaterial = pattern;
    kit.Color1 = shirt;
    kit.Color2 = second;
    kit.GKColor1 = keeper;
    kit.GKColor2 = BLACK;
    return kit;
}

std::string Text(const Color& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A difference exactly at the threshold already counts as apart. The tests use this one reading of
// the limit throughout.
bool Apart(const Color& a, const Color& b) {
    return ColourDifference(a, b) >= CONFUSABLE_COLOUR_DIFFERENCE;
}

TEST(KitColors, NearShadesAreConfusableAndStrongContrastsAreNot) {
    EXPECT_FALSE(Apart(RED, DARK_RED));
    EXPECT_FALSE(Apart(ORANGE, YELLOW)) << "orange and yellow blur on a small far figure";
    EXPECT_TRUE(Apart(RED, BLUE));
    EXPECT_TRUE(Apart(BLACK, WHITE));
    // Equal colours give exactly 0, which the keeper test relies on to see whether a shirt was
    // left unchanged.
    EXPECT_FLOAT_EQ(0.0f, ColourDifference(BLUE, BLUE));
}

struct KeeperCase {
    const char* name;
    Database::KitEntry own;
    Database::KitEntry other;
    bool keepsOwn;
};

TEST(KitColors, AKeeperKeepsHisKitsColourUnlessEitherSidesShirtLooksLikeIt) {
    // The cases reject the keeper's own colour for different reasons: the other side's shirt, his
    // own side's shirt, the other side's shorts, and the blur of narrow stripes. Pink stays
    // against a plain red shirt and against halves, because neither is seen as pink.
    const KeeperCase cases[] = {
        {"orange against red and blue", Kit(RED, ORANGE), Kit(BLUE, BLACK), true},
        {"dark red against the other side's red", Kit(BLUE, DARK_RED), Kit(RED, YELLOW), false},
        {"his own side's shirt", Kit(YELLOW, ORANGE), Kit(BLUE, BLACK), false},
        {"black against the other side's black shorts", Kit(RED, BLACK), Kit(WHITE, ORANGE, BLACK), false},
        {"pink against a plain red shirt with white shorts", Kit(BLUE, PINK), Kit(RED, BLACK), true},
        {"pink against red and white stripes, pink from afar", Kit(BLUE, PINK),
         Kit(RED, BLACK, WHITE, "Kits/Patterns/Stripes"), false},
        {"pink against red halves beside white ones, each seen as itself", Kit(BLUE, PINK),
         Kit(RED, BLACK, WHITE, "Kits/Patterns/Halves"), true},
    };
    for (const KeeperCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Color shirt = Graphics::KeeperShirt(c.own, c.other);
        // A difference of zero means that the kit's own keeper colour came back. A replacement has
        // to differ from it, so the check works in both directions.
        EXPECT_EQ(c.keepsOwn, ColourDifference(shirt, c.own.GKColor1) == 0.0f);
        EXPECT_TRUE(Apart(shirt, c.own.Color1));
        // Applies to replaced shirts as well as kept ones: a replacement must avoid every colour
        // the other side is seen in, the blur of its stripes included.
        for (const Color& look : Graphics::FigureColours(c.other)) {
            EXPECT_TRUE(Apart(shirt, look)) << Text(look);
        }
    }
}

TEST(KitColors, TheRefereeWearsBlackUnlessASideOrAKeeperDoes) {
    const Color usual = Graphics::RefereeShirt(Kit(RED, ORANGE), Kit(WHITE, YELLOW));
    EXPECT_FALSE(Apart(usual, BLACK)) << "black";
    // Black is taken in turn by the home shirt, by the home keeper and by the home shorts, so each
    // time the referee has to give up his usual colour.
    for (const auto& [home, away] :
         {std::pair{Kit(BLACK, ORANGE), Kit(WHITE, YELLOW)}, std::pair{Kit(RED, BLACK), Kit(BLUE, YELLOW)},
          std::pair{Kit(RED, ORANGE, BLACK), Kit(WHITE, YELLOW)}}) {
        const Color shirt = Graphics::RefereeShirt(home, away);
        EXPECT_TRUE(Apart(shirt, home.Color1));
        EXPECT_TRUE(Apart(shirt, home.Color2)) << "black shorts";
        EXPECT_TRUE(Apart(shirt, away.Color1));
        // The keepers' shirts are worked out anew in both directions, because the referee must
        // stand apart from what the keepers really wear, which may be a replacement for their
        // kit's colour.
        EXPECT_TRUE(Apart(shirt, Graphics::KeeperShirt(home, away)));
        EXPECT_TRUE(Apart(shirt, Graphics::KeeperShirt(away, home)));
    }
}

TEST(KitColors, AFarFigureIsSeenInItsShirtItsSecondColourAndTheBlurOfNarrowBands) {
    struct Case {
        const char* pattern;
        std::size_t colours;
    };
    // Wide parts such as halves are seen as themselves and give two colours. Narrow bands add a
    // third, their blend, and an empty pattern counts as plain.
    const Case cases[] = {{"Kits/Patterns/Plain", 2},   {"Kits/Patterns/Halves", 2}, {"Kits/Patterns/Stripes", 3},
                          {"Kits/Patterns/Hoops", 3},   {"Kits/Patterns/Pinstripes", 3}, {"", 2}};
    for (const Case& c : cases) {
        const std::vector<Color> looks = Graphics::FigureColours(Kit(RED, BLACK, WHITE, c.pattern));
        // Fatal, because entries 0 and 1 are read next and entry 2 of the stripes and pinstripes
        // after the loop.
        ASSERT_EQ(c.colours, looks.size()) << c.pattern;
        EXPECT_EQ(RED, looks[0]);
        EXPECT_EQ(WHITE, looks[1]);
    }
    const std::vector<Color> stripes = Graphics::FigureColours(Kit(RED, BLACK, WHITE, "Kits/Patterns/Stripes"));
    EXPECT_FALSE(Apart(stripes[2], PINK)) << Text(stripes[2]) << ": red and white stripes read pink";
    const std::vector<Color> pins = Graphics::FigureColours(Kit(RED, BLACK, WHITE, "Kits/Patterns/Pinstripes"));
    // The blend is weighted by the width of the bands. Thin lines pull it only a little towards
    // white, so it stays confusable with RED instead of turning pink.
    EXPECT_FALSE(Apart(pins[2], RED)) << "thin pinstripes leave the shirt nearly its own colour";
}

TEST(KitColors, EveryPairingOfTheDatabasesKitsGivesKeepersAndRefereeTheirOwnColours) {
    Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
    Database::DatabaseService::ForgetTeamsForTests();
    // Plain pointers into kits that the loaded teams own, so the teams may be forgotten only after
    // the last pairing has been checked.
    std::vector<const Database::KitEntry*> kits;
    for (const auto& team : Database::DatabaseService::LoadTeams()) {
        for (const auto* kit : {team->HomeKit.get(), team->AwayKit.get()}) {
            if (kit != nullptr) {
                kits.push_back(kit);
            }
        }
    }
    // Keeps the loops below from passing on an empty database. Four kits already give 4 * 3 = 12
    // ordered pairings.
    ASSERT_GE(kits.size(), 4u);
    int pairings = 0;
    for (const auto* home : kits) {
        for (const auto* away : kits) {
            // Only a kit against itself is skipped. The two kits of one team still meet, and each
            // pair is tried both ways round, since home and away are passed in different places.
            if (home == away) {
                continue;
            }
            const Color homeKeeper = Graphics::KeeperShirt(*home, *away);
            const Color awayKeeper = Graphics::KeeperShirt(*away, *home);
            const Color referee = Graphics::RefereeShirt(*home, *away);
            const std::string pairing = home->Name() + " against " + away->Name();
            ASSERT_TRUE(Apart(homeKeeper, home->Color1) && Apart(awayKeeper, away->Color1)) << pairing;
            for (const Color& look : Graphics::FigureColours(*away)) {
                // Each keeper is held against the other side's colours, and the referee against
                // both sides'. A keeper need only differ from his own side's shirt, not from its
                // shorts.
                ASSERT_TRUE(Apart(homeKeeper, look) && Apart(referee, look))
                    << pairing << ": away " << Text(look) << ", home keeper " << Text(homeKeeper) << ", referee "
                    << Text(referee);
            }
            for (const Color& look : Graphics::FigureColours(*home)) {
                ASSERT_TRUE(Apart(awayKeeper, look) && Apart(referee, look))
                    << pairing << ": home " << Text(look) << ", away keeper " << Text(awayKeeper) << ", referee "
                    << Text(referee);
            }
            ASSERT_TRUE(Apart(referee, homeKeeper) && Apart(referee, awayKeeper)) << "pairing " << pairings;
            ++pairings;
        }
    }
    Database::DatabaseService::ForgetTeamsForTests();
}

TEST(KitColors, TwoSidesClashWhenTheirShirtsLookAlikeFromAfar) {
    struct Case {
        const char* name;
        Database::KitEntry a;
        Database::KitEntry b;
        bool clash;
    };
    // Shared shorts alone do not make a clash, and one half that stands out is enough to avoid it.
    // The quarters and halves cases carry the same two colours in swapped order and still clash,
    // so it does not matter which colour comes first.
    const Case cases[] = {
        {"the same red", Kit(RED, BLACK), Kit(RED, YELLOW), true},
        {"red against dark red", Kit(RED, BLACK), Kit(DARK_RED, YELLOW), true},
        {"red against blue", Kit(RED, BLACK), Kit(BLUE, YELLOW), false},
        {"white shorts under red and under blue", Kit(RED, BLACK, WHITE), Kit(BLUE, BLACK, WHITE), false},
        {"red and white stripes against pink, pink from afar", Kit(RED, BLACK, WHITE, "Kits/Patterns/Stripes"),
         Kit(PINK, BLACK), true},
        {"red and white halves against pink, each half seen as itself", Kit(RED, BLACK, WHITE, "Kits/Patterns/Halves"),
         Kit(PINK, BLACK), false},
        {"red and white halves against red, told apart by the white half", Kit(RED, BLACK, WHITE, "Kits/Patterns/Halves"),
         Kit(RED, BLACK), false},
        {"red and white quarters against white and red halves", Kit(RED, BLACK, WHITE, "Kits/Patterns/Quarters"),
         Kit(WHITE, BLACK, RED, "Kits/Patterns/Halves"), true},
        {"a red sash on white against white", Kit(WHITE, BLACK, RED, "Kits/Patterns/Sash"), Kit(WHITE, ORANGE), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.clash, Graphics::KitsClash(c.a, c.b)) << c.name;
        // The answer must not depend on which side is named first.
        EXPECT_EQ(c.clash, Graphics::KitsClash(c.b, c.a)) << c.name << ", the other way round";
    }
}

// Returns a reference to a team the service holds, so it must not be used after the teams are
// forgotten. An unknown name throws, which fails the test instead of comparing with a wrong team.
const Database::TeamEntry& Team(const std::string& name) {
    for (const auto& team : Database::DatabaseService::LoadTeams()) {
        if (team->TeamName == name) {
            return *team;
        }
    }
    throw std::runtime_error("no team " + name);
}

TEST(KitColors, TheAwaySideWearsItsHomeKitOnlyWhenItsAwayKitClashesAndTheHomeKitStandsFartherApart) {
    Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
    Database::DatabaseService::ForgetTeamsForTests();
    struct Case {
        const char* home;
        bool homeInAwayKit;
        const char* away;
        bool awayKit;
    };
    // The last field is the expected answer: true when the away side keeps its away kit. The two
    // Brazil and Velmoor Rovers cases differ only in the kit Brazil wears, and the answer turns
    // with it.
    const Case cases[] = {
        {"Brazil", false, "Argentina", true},             // yellow against navy
        {"Kilbrae Albion", false, "Ostravik FK", false},  // white against white: Ostravik in green
        {"Brazil", false, "Velmoor Rovers", false},       // yellow against yellow: Velmoor in blue hoops
        {"Brazil", true, "Velmoor Rovers", true},         // Brazil in its blue away kit: yellow is clear
        {"Argentina", false, "Montaval Sporting", false}, // both near the pale stripes: the farther one
        {"Aldermouth Harriers", false, "Argentina", true}, // navy against teal quarters with yellow
    };
    for (const Case& c : cases) {
        const Database::TeamEntry& home = Team(c.home);
        const Database::TeamEntry& away = Team(c.away);
        const std::string pairing = std::string(c.home) + (c.homeInAwayKit ? " (away kit)" : "") + " v " + c.away;
        EXPECT_EQ(c.awayKit, Graphics::AwaySideWearsAwayKit(&home, c.homeInAwayKit, &away)) << pairing;
    }
    // Both of the away side's kits near the home shirt, the away one the farther: it stays.
    Database::TeamEntry red;
    // Only the home kit is set here, which is enough because the calls below say that this side is
    // not in its away kit.
    red.HomeKit = std::make_shared<Database::KitEntry>(Kit(RED, YELLOW));
    Database::TeamEntry reds;
    reds.AwayKit = std::make_shared<Database::KitEntry>(Kit(DARK_RED, YELLOW));
    reds.HomeKit = std::make_shared<Database::KitEntry>(Kit(RED, BLUE));
    // Makes sure that the away kit does clash, so the answer on the next line comes from comparing
    // distances. The home kit is the very same red, at distance 0, and dark red is the farther of
    // the two.
    EXPECT_TRUE(Graphics::KitsClash(*reds.AwayKit, *red.HomeKit));
    EXPECT_TRUE(Graphics::AwaySideWearsAwayKit(&red, false, &reds));
    // Now the away kit has distance 0 and the dark red home kit is the farther one. Both still
    // clash, so only the distance can turn the answer.
    std::swap(reds.AwayKit, reds.HomeKit);
    EXPECT_FALSE(Graphics::AwaySideWearsAwayKit(&red, false, &reds)) << "the dark red home kit is the farther";

    const Database::TeamEntry& brazil = Team("Brazil");
    // With either side missing there is nothing to compare, and the usual rule of the away kit
    // stands.
    EXPECT_TRUE(Graphics::AwaySideWearsAwayKit(nullptr, false, &brazil)) << "without a home side, the rule";
    EXPECT_TRUE(Graphics::AwaySideWearsAwayKit(&brazil, false, nullptr));

    // Every pairing of the database: whenever one of the away side's kits stands apart from the
    // home side's home kit, the chosen one does.
    const auto& teams = Database::DatabaseService::LoadTeams();
    // Counts the pairings in which the away side changes into its home kit. If there were none,
    // the loop would never have tried the change on real teams.
    int mended = 0;
    for (const auto& home : teams) {
        for (const auto& away : teams) {
            if (home == away) {
                continue;
            }
            const bool awayKit = Graphics::AwaySideWearsAwayKit(home.get(), false, away.get());
            // Both kits are dereferenced without a check, so this loop needs every team in the
            // database to have a home and an away kit.
            const Database::KitEntry& worn = awayKit ? *away->AwayKit : *away->HomeKit;
            // True when at least one of the two kits is clear of the home shirt. If the away kit
            // clashes and the home kit does not, the clash is avoidable and the worn kit must be
            // the home one.
            const bool avoidable = !Graphics::KitsClash(*away->AwayKit, *home->HomeKit) ||
                                   !Graphics::KitsClash(*away->HomeKit, *home->HomeKit);
            // Reads as "if avoidable, then no clash". A pairing in which both kits clash passes
            // here, since no choice could help it.
            EXPECT_TRUE(!avoidable || !Graphics::KitsClash(worn, *home->HomeKit))
                << home->TeamName << " v " << away->TeamName;
            mended += awayKit ? 0 : 1;
        }
    }
    EXPECT_GT(mended, 0) << "some pairing of the database clashes in the away kit";
    Database::DatabaseService::ForgetTeamsForTests();
}

} // namespace
} // namespace Halvex::Tests
