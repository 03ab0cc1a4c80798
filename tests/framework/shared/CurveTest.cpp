/*
 * Checks a curve made of time and value points. The points end up sorted by time, and evaluation
 * blends linearly between neighbours and holds the end values outside the range. The parameterised
 * cases pair a curve and a time with the expected value; a separate test covers the order of the
 * stored points, their validity flag and a curve without points.
 */
#include "framework/shared/Curve.h"

#include <gtest/gtest.h>
#include <vector>

namespace Halvex::Tests {
namespace {

using Shared::Curve;

struct CurveCase {
    const char* name;
    std::vector<Curve::Point> points;
    float time;
    float expected;
};

class CurveEvaluate : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveEvaluate, IsLinearBetweenPointsAndConstantBeyondTheEnds) {
    const CurveCase& c = GetParam();
    EXPECT_FLOAT_EQ(c.expected, Curve(c.points).Evaluate(c.time));
}

// Ten units of value per unit of time, so time 5 gives 50 and, for the same points in reverse
// order, 2.5 gives 25.
const std::vector<Curve::Point> RAMP = {{0.0f, 0.0f}, {10.0f, 100.0f}};
const std::vector<Curve::Point> RAMP_UNSORTED = {{10.0f, 100.0f}, {0.0f, 0.0f}};
const std::vector<Curve::Point> SINGLE = {{3.0f, 7.0f}};
// Two points at time 1: the first of them counts, the last point of the curve holds after it.
const std::vector<Curve::Point> STEP_INSIDE = {{0.0f, 0.0f}, {1.0f, 10.0f}, {1.0f, 20.0f}, {2.0f, 30.0f}};
// Here the tie is the end of the curve: time 1 gives 10 from the first tied point, while time 3
// lies past the end and takes 20 from the last one.
const std::vector<Curve::Point> STEP_AT_END = {{0.0f, 0.0f}, {1.0f, 10.0f}, {1.0f, 20.0f}};
const std::vector<Curve::Point> DESCENDING = {{-2.0f, 4.0f}, {0.0f, 0.0f}, {2.0f, 4.0f}};

// After the inner tie the segment starts at the first tied point: time 1.5 lies halfway from 10 to
// 30 and gives 20, where the second tied point would give 25.
INSTANTIATE_TEST_SUITE_P(Cases, CurveEvaluate,
                         ::testing::Values(CurveCase{"midway", RAMP, 5.0f, 50.0f},
                                           CurveCase{"before the first point", RAMP, -3.0f, 0.0f},
                                           CurveCase{"after the last point", RAMP, 12.0f, 100.0f},
                                           CurveCase{"on the last point", RAMP, 10.0f, 100.0f},
                                           CurveCase{"on the first point", RAMP, 0.0f, 0.0f},
                                           CurveCase{"given out of order", RAMP_UNSORTED, 2.5f, 25.0f},
                                           CurveCase{"single point before", SINGLE, -1.0f, 7.0f},
                                           CurveCase{"single point on", SINGLE, 3.0f, 7.0f},
                                           CurveCase{"single point after", SINGLE, 50.0f, 7.0f},
                                           CurveCase{"tie: left of it", STEP_INSIDE, 0.5f, 5.0f},
                                           CurveCase{"tie: on it", STEP_INSIDE, 1.0f, 10.0f},
                                           CurveCase{"tie: right of it", STEP_INSIDE, 1.5f, 20.0f},
                                           CurveCase{"tie at the end: on it", STEP_AT_END, 1.0f, 10.0f},
                                           CurveCase{"tie at the end: after it", STEP_AT_END, 3.0f, 20.0f},
                                           CurveCase{"negative times", DESCENDING, -1.0f, 2.0f},
                                           CurveCase{"falling segment", DESCENDING, 1.5f, 3.0f}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must differ within the suite, so a new case needs a name that
                             // stays unique after the replacement.
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

TEST(Curve, SortsStablyAndGivesZeroWithoutPoints) {
    // Both points at time 2 keep the order given, value 1 before value 2; the tie rule above
    // depends on it.
    Curve curve({{2.0f, 1.0f}, {1.0f, 5.0f}, {2.0f, 2.0f}, {0.0f, 3.0f}});
    ASSERT_EQ(4u, curve.Points().size());
    EXPECT_EQ(Curve::Point(0.0f, 3.0f), curve.Points()[0]);
    EXPECT_EQ(Curve::Point(1.0f, 5.0f), curve.Points()[1]);
    EXPECT_EQ(Curve::Point(2.0f, 1.0f), curve.Points()[2]);
    EXPECT_EQ(Curve::Point(2.0f, 2.0f), curve.Points()[3]);
    EXPECT_TRUE(curve.Points()[0].IsValid);
    EXPECT_FALSE(Curve::Point().IsValid);

    EXPECT_EQ(0.0f, Curve({}).Evaluate(4.0f));
}

} // namespace
} // namespace Halvex::Tests
