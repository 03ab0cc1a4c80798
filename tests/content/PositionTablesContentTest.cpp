/*
 * Checks the shipped position tables against the shapes the match needs: the formal line-up, both
 * kick-off shapes and both corner set-ups. Load reads a table afresh, and Point turns its
 * placements, which run from 0 to 1, into pitch coordinates for a side attacking toward positive
 * x. Deepest and Outfield pick the rows a check is about and return copies, so sorting them leaves
 * the loaded table alone. The fixture captures the log, but only a test that calls ExpectQuietLog
 * checks it.
 */
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "framework/data/Positions.h"
#include "framework/fieldpositions/FieldPositionTables.h"
#include "framework/fieldpositions/FieldPositionUtility.h"
#include "tests/content/ContentFixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <ranges>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Halvex::MatchEngine::FieldPositions;
using Halvex::Data::Positions;

// The length lies along x and the width along z, so the centre spot below is half of each: 50 and
// 30. Changing a size means changing that spot and the literal distances used in the tests.
constexpr int FIELD_X = 100;
constexpr int FIELD_Y = 60;
const Engine::Vector3 TOWARD_POSITIVE_X(1, 0, 0);
const Engine::Vector3 CENTRE_SPOT(50, 0, 30);
constexpr float CENTRE_CIRCLE_RADIUS = 9.15f;

// Forgets the current asset before asking for it again, so the test sees the file and not an
// object left by an earlier test. A failed load throws, which fails the test with the file's name
// instead of dereferencing null. A reference from an earlier call for the same type should not be
// used after this one.
template <class T> const T& Load() {
    T::ForgetCurrentForTests();
    const T* asset = T::Current();
    if (asset == nullptr) {
        throw std::runtime_error("Singletons/" + T::ObjectName() + " did not load");
    }
    return *asset;
}

// Lets one loop check five unrelated table types. It owns nothing: rows and lookup both refer to
// the loaded tables, which must outlive it.
struct Table {
    const char* name;
    const std::vector<FieldPosition>* rows;
    std::function<const FieldPosition&(Positions)> lookup;
};

// Returns the rows with the smallest VerticalPlacement, nearest their own goal first. The stable
// sort keeps rows of equal depth in table order, so the cut is the same on each run. Taking the
// minimum stops resize from padding a short table with default rows.
std::vector<FieldPosition> Deepest(std::vector<FieldPosition> rows, std::size_t count) {
    std::stable_sort(rows.begin(), rows.end(), [](const FieldPosition& a, const FieldPosition& b) {
        return a.VerticalPlacement < b.VerticalPlacement;
    });
    rows.resize(std::min(count, rows.size()));
    return rows;
}

std::vector<FieldPosition> Outfield(const std::vector<FieldPosition>& rows) {
    std::vector<FieldPosition> result;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(result),
                 [](const FieldPosition& r) { return r.Position != Positions::GK; });
    return result;
}

// With this direction a side's own goal is at x = 0 and the goal it attacks at x = 100, for both
// sides. Attackers and defenders are thus each seen from their own end.
Engine::Vector3 Point(const FieldPosition& row) {
    return FieldPositionUtility::PositionToVector3(TOWARD_POSITIVE_X, FIELD_X, FIELD_Y, row);
}

class PositionTablesContent : public Halvex::Tests::ContentFixture {};

TEST_F(PositionTablesContent, EveryTableHoldsExactlyOneNamedRowPerPositionOnThePitch) {
    const auto& formal = Load<FormalPositioning>();
    const auto& kickOff = Load<KickOffPositioning>();
    const auto& starter = Load<KickOffPositioning_Starter>();
    const auto& attackers = Load<AttackerCornerPositioning>();
    const auto& defenders = Load<DefenderCornerPositioning>();
    ExpectQuietLog();
    const Table tables[] = {
        {"FormalPositioning", &formal.FieldPositions,
         [&](Positions p) -> const FieldPosition& { return formal.GetPosition(p); }},
        {"KickOffPositioning", &kickOff.FieldPositions,
         [&](Positions p) -> const FieldPosition& { return kickOff.GetPosition(p); }},
        {"KickOffPositioning_Starter", &starter.FieldPositions,
         [&](Positions p) -> const FieldPosition& { return starter.GetPosition(p); }},
        {"AttackerCornerPositioning", &attackers.FieldPositions,
         [&](Positions p) -> const FieldPosition& { return attackers.GetPosition(p); }},
        {"DefenderCornerPositioning", &defenders.FieldPositions,
         [&](Positions p) -> const FieldPosition& { return defenders.GetPosition(p); }},
    };
    for (const Table& table : tables) {
        SCOPED_TRACE(table.name);
        // The size and the lookups together prove one row per position: if a position appeared
        // twice in a table of the right size, another would have no row and its lookup would
        // throw.
        EXPECT_EQ(Halvex::Data::ALL_POSITIONS.size(), table.rows->size());
        for (const FieldPosition& row : *table.rows) {
            EXPECT_EQ(Engine::EnumName(row.Position), row.Name);
            EXPECT_GE(row.HorizontalPlacement, 0.0f);
            EXPECT_LE(row.HorizontalPlacement, 1.0f);
            EXPECT_GE(row.VerticalPlacement, 0.0f);
            EXPECT_LE(row.VerticalPlacement, 1.0f);
        }
        for (Positions position : Halvex::Data::ALL_POSITIONS) {
            EXPECT_NO_THROW(table.lookup(position)) << Engine::EnumName(position);
        }
    }
}

TEST_F(PositionTablesContent, TheFormalShapeKeepsLeftOnTheLeftAndTheKeeperDeepest) {
    const auto& formal = Load<FormalPositioning>();
    for (const FieldPosition& row : formal.FieldPositions) {
        const std::string& name = row.Name;
        const bool left = name == "LB" || name == "LMF" || name == "LW" || name.ends_with("_L");
        const bool right = name == "RB" || name == "RMF" || name == "RW" || name.ends_with("_R");
        if (left) {
            // Placement grows toward the left, so 0.5 is the middle of the pitch and left-sided
            // names lie above it. A name that matches neither list must be exactly central.
            EXPECT_GT(row.HorizontalPlacement, 0.5f) << name;
        } else if (right) {
            EXPECT_LT(row.HorizontalPlacement, 0.5f) << name;
        } else {
            EXPECT_FLOAT_EQ(0.5f, row.HorizontalPlacement) << name;
        }
        // The keeper is left out because the comparison is strict and he would fail against
        // himself.
        if (row.Position != Positions::GK) {
            EXPECT_GT(row.VerticalPlacement, formal.GetPosition(Positions::GK).VerticalPlacement) << name;
        }
    }
    // Defenders behind midfielders behind forwards.
    EXPECT_LT(formal.GetPosition(Positions::CB).VerticalPlacement,
              formal.GetPosition(Positions::DMF).VerticalPlacement);
    EXPECT_LT(formal.GetPosition(Positions::DMF).VerticalPlacement,
              formal.GetPosition(Positions::CM).VerticalPlacement);
    EXPECT_LT(formal.GetPosition(Positions::CM).VerticalPlacement,
              formal.GetPosition(Positions::AMF).VerticalPlacement);
    EXPECT_LT(formal.GetPosition(Positions::AMF).VerticalPlacement,
              formal.GetPosition(Positions::ST).VerticalPlacement);
}

TEST_F(PositionTablesContent, KickOffShapesStandInTheOwnHalfWithTheKeeperDeepest) {
    // Spots go out by depth, so only the eleven deepest rows of each table are used.
    const auto waiting = Deepest(Load<KickOffPositioning>().FieldPositions, 11);
    const auto kicking = Deepest(Load<KickOffPositioning_Starter>().FieldPositions, 11);
    for (const auto* shape : {&waiting, &kicking}) {
        // Must hold before front() is used and before the minimum is taken further down, as
        // neither is defined for an empty list.
        ASSERT_EQ(11u, shape->size());
        EXPECT_EQ(Positions::GK, shape->front().Position) << "the deepest player is the keeper";
        for (const FieldPosition& row : *shape) {
            EXPECT_LT(Point(row).x, 50.0f) << row.Name;
        }
    }
    for (const FieldPosition& row : waiting) {
        // Distance is measured from the spot: a player at (40, 0, 30) is 10 away and passes, one
        // at (42, 0, 30) is 8 away and fails.
        EXPECT_GE(Engine::Distance(Point(row), CENTRE_SPOT), CENTRE_CIRCLE_RADIUS)
            << row.Name << ": the side that does not kick off keeps out of the centre circle";
    }
    // Only the closest player of the kicking side matters here; the others may stand anywhere in
    // their own half.
    const float nearest = std::ranges::min(kicking | std::views::transform([](const FieldPosition& row) {
                                               return Engine::Distance(Point(row), CENTRE_SPOT);
                                           }));
    EXPECT_LT(nearest, 3.0f) << "a player of the kicking side stands at the ball";
}

TEST_F(PositionTablesContent, CornerSetUpsPackTheBoxesAndPlaceTheKeepers) {
    const auto& attackers = Load<AttackerCornerPositioning>().FieldPositions;
    const auto& defenders = Load<DefenderCornerPositioning>().FieldPositions;
    // Nine attackers besides the taker and ten defenders need spots.
    ASSERT_GE(Outfield(attackers).size(), 9u);
    ASSERT_GE(Outfield(defenders).size(), 10u);

    // The box is taken as 16.5 deep and 20.2 to each side of the middle, so z runs from 9.8 to
    // 50.2. For the goal at 100 a player must have x of at least 83.5, for the goal at 0 at most
    // 16.5.
    const auto inBox = [](const Engine::Vector3& p, float goalX) {
        return std::abs(p.x - goalX) <= 16.5f && std::abs(p.z - 30.0f) <= 20.2f;
    };
    // The spots nearest the goal they attack go to the five tallest: they must be in the box.
    auto attack = Outfield(attackers);
    // Descending order, the reverse of Deepest, puts the rows closest to the opposing goal first.
    std::stable_sort(attack.begin(), attack.end(), [](const FieldPosition& a, const FieldPosition& b) {
        return a.VerticalPlacement > b.VerticalPlacement;
    });
    // Indexing five rows is valid because at least nine outfield rows were asserted above.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(inBox(Point(attack[i]), 100.0f)) << attack[i].Name;
    }
    for (const FieldPosition& row : Outfield(defenders)) {
        EXPECT_TRUE(inBox(Point(row), 0.0f)) << row.Name << ": defenders defend their own box";
    }
    // Finds the row by its Position and returns a copy. The table must contain a keeper, since the
    // result of the search is dereferenced without a check.
    const auto keeperOf = [](const std::vector<FieldPosition>& rows) {
        return *std::ranges::find(rows, Positions::GK, &FieldPosition::Position);
    };
    EXPECT_LT(Point(keeperOf(defenders)).x, 2.0f) << "the defending keeper stands on his line";
    EXPECT_LT(Point(keeperOf(attackers)).x, 20.0f) << "the attacking keeper stays near his own goal";
}

} // namespace
