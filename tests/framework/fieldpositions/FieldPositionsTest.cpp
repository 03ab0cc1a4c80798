/*
 * Covers the formation tables: rows that place a position by two fractions, the conversion of a
 * row into a point on the pitch, and the lookup of a row by position. A table builds its lookup
 * index on the first successful `GetPosition` and answers from that afterwards, so rows have to be
 * filled in and corrected before the first lookup. The last test loads a table from a resource and
 * clears the cached singleton before and after.
 */
#include "engine/core/EnumNames.h"
#include "framework/fieldpositions/FieldPositionTables.h"
#include "framework/fieldpositions/FieldPositionUtility.h"
#include "tests/engine/assets/AssetTestFiles.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

using namespace Halvex::MatchEngine::FieldPositions;
using Engine::Vector3;
using Halvex::Data::Positions;

// Builds a row from its position, which also sets the name, and then fills in the fractions across
// (`h`) and along (`v`) the pitch.
FieldPosition Row(Positions position, float h, float v) {
    FieldPosition row(position);
    row.HorizontalPlacement = h;
    row.VerticalPlacement = v;
    return row;
}

struct PointCase {
    Vector3 direction;
    float h;
    float v;
    Vector3 expected;
};

TEST(FieldPositionUtility, RowToPitchPointMirrorsOnlyForAGoalFacingNegativeX) {
    // On a pitch of 100 by 60, `v` scales x and `h` scales z: 0.25 and 0.5 give (25, 0, 30). For a
    // goal facing negative x both axes are mirrored: 0.1 and 0.2 give 100 - 10 = 90 and 60 - 12 =
    // 48.
    const PointCase cases[] = {
        {{1, 0, 0}, 0.5f, 0.25f, {25, 0, 30}},     {{-1, 0, 0}, 0.5f, 0.25f, {75, 0, 30}},
        {{0, 0, 1}, 0.2f, 0.1f, {10, 0, 12}},      // x = 0 counts as positive
        {{-0.0f, 0, -1}, 0.2f, 0.1f, {10, 0, 12}}, // so does −0
        {{-0.01f, 5, 5}, 0.2f, 0.1f, {90, 0, 48}}, // only the sign of x matters
        {{1, 0, 0}, 1.0f, 1.0f, {100, 0, 60}},     {{-1, 0, 0}, 0.0f, 0.0f, {100, 0, 60}},
    };
    for (const PointCase& c : cases) {
        const Vector3 p =
            FieldPositionUtility::PositionToVector3(c.direction, 100, 60, Row(Positions::CB, c.h, c.v));
        EXPECT_FLOAT_EQ(c.expected.x, p.x) << c.direction.x;
        // Holds also for the case whose direction has a height of 5, since that height must not
        // reach the point.
        EXPECT_EQ(0.0f, p.y);
        EXPECT_FLOAT_EQ(c.expected.z, p.z) << c.direction.x;
    }
}

TEST(FieldPosition, ConstructorsNameTheRowAfterItsPosition) {
    EXPECT_EQ("CB_R", FieldPosition(Positions::CB_R).Name);
    FieldPosition renamed = Row(Positions::ST_L, 0.7f, 0.8f);
    renamed.Name = "stale";
    // The copy takes its name from the position again, so the changed name is not carried over
    // while the two fractions are.
    const FieldPosition copy = FieldPosition::CopyOf(renamed);
    EXPECT_EQ("ST_L", copy.Name);
    EXPECT_EQ(0.7f, copy.HorizontalPlacement);
    EXPECT_EQ(0.8f, copy.VerticalPlacement);
}

TEST(BasePositionsData, ANewTableHoldsSeventeenRowsAtZero) {
    const FormalPositioning table;
    const Positions expected[] = {
        Positions::GK,    Positions::CB,    Positions::CB_R, Positions::CB_L, Positions::LB,  Positions::RB,
        Positions::CM,    Positions::CM_R,  Positions::CM_L, Positions::RMF,  Positions::LMF, Positions::AMF,
        Positions::AMF_R, Positions::AMF_L, Positions::ST,   Positions::ST_R, Positions::ST_L};
    // Stops the test on a wrong size, because the loop below reads 17 rows by index.
    ASSERT_EQ(17u, table.FieldPositions.size());
    for (std::size_t i = 0; i < 17; ++i) {
        EXPECT_EQ(expected[i], table.FieldPositions[i].Position);
        EXPECT_EQ(Engine::EnumName(expected[i]), table.FieldPositions[i].Name);
        EXPECT_EQ(0.0f, table.FieldPositions[i].VerticalPlacement);
    }
    EXPECT_TRUE(table.FixedLength);
}

TEST(BasePositionsData, TheIndexIsBuiltOnceSoLaterEditsAreNotSeen) {
    KickOffPositioning table;
    table.FieldPositions = {Row(Positions::GK, 0.5f, 0.02f), Row(Positions::ST, 0.45f, 0.48f)};
    // The first lookup builds the index from the two rows present at this moment.
    const FieldPosition& first = table.GetPosition(Positions::ST);
    EXPECT_EQ(0.48f, first.VerticalPlacement);
    EXPECT_EQ(first, table.GetPosition(Positions::ST));

    table.FieldPositions[1].VerticalPlacement = 0.1f;
    table.FieldPositions.push_back(Row(Positions::LW, 0.9f, 0.4f));
    // The index keeps its own copies of the rows. Neither the changed value nor the appended `LW`
    // row reaches it, and growing the row list cannot disturb it.
    EXPECT_EQ(0.48f, table.GetPosition(Positions::ST).VerticalPlacement);
    EXPECT_THROW(table.GetPosition(Positions::LW), std::out_of_range);
}

TEST(BasePositionsData, AMissingOrDoubledRowIsAClearErrorAndNoHalfIndexIsKept) {
    DefenderCornerPositioning table;
    table.FieldPositions = {Row(Positions::GK, 0.5f, 0.0f), Row(Positions::CB, 0.5f, 0.1f),
                            Row(Positions::GK, 0.4f, 0.05f)};
    const IFieldPositioning& asInterface = table;
    // The lookup asks for `CB`, which is not doubled, and must still fail because the whole index
    // is refused. The second attempt shows that nothing was kept from the first, since a partly
    // filled index could answer it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            asInterface.GetPosition(Positions::CB);
            ADD_FAILURE() << "no error for the doubled row";
        } catch (const std::logic_error& e) {
            // `std::out_of_range` is also a `std::logic_error`, so comparing the text is what
            // tells a doubled row from a missing one.
            EXPECT_EQ(std::string("DefenderCornerPositioning: position GK has more than one row"), e.what());
        }
    }
    // Fixed before any index was kept: the next lookup builds it from the corrected rows.
    table.FieldPositions.pop_back();
    EXPECT_EQ(0.1f, asInterface.GetPosition(Positions::CB).VerticalPlacement);
    EXPECT_EQ(2u, asInterface.GetFieldPositions().size());
    try {
        asInterface.GetPosition(Positions::RW);
        ADD_FAILURE() << "no error for the missing row";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string("DefenderCornerPositioning: no row for position RW"), e.what());
    }
}

TEST(BasePositionsData, EachTableLoadsFromItsOwnSingletonPath) {
    Halvex::Tests::TempResourceRoot root;
    root.Write("Singletons/KickOffPositioning_Starter", R"({"$type": "KickOffPositioning_Starter",
        "FixedLength": false,
        "FieldPositions": [{"Name": "GK", "Position": "GK", "HorizontalPlacement": 0.5, "VerticalPlacement": 0.03}]})");
    // Both singletons are dropped, so that `Current()` looks into the temporary root for each and
    // does not return a table loaded earlier.
    KickOffPositioning_Starter::ForgetCurrentForTests();
    KickOffPositioning::ForgetCurrentForTests();
    const KickOffPositioning_Starter* starter = KickOffPositioning_Starter::Current();
    ASSERT_NE(nullptr, starter);
    EXPECT_FALSE(starter->FixedLength);
    ASSERT_EQ(1u, starter->FieldPositions.size()) << "the file's rows replace the defaults";
    EXPECT_EQ(0.03f, starter->GetPosition(Positions::GK).VerticalPlacement);
    // Only the starter table has a file here, and the plain kick-off table must not pick up that
    // one.
    EXPECT_EQ(nullptr, KickOffPositioning::Current());
    KickOffPositioning_Starter::ForgetCurrentForTests();
}

} // namespace
