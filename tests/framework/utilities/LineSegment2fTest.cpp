/*
 * Checks segment intersection in the ground plane, where x and z count and height is ignored. The
 * call reports whether the segments meet and fills in the point and the position along each one: 0
 * at its start, 1 at its end, both ends included. The positions are filled in for crossings that
 * lie outside the segments too, and become NaN when the segments are parallel.
 */
#include "framework/utilities/LineSegment2f.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Vector3;
using Halvex::Utilities::LineSegment2f;

struct IntersectCase {
    const char* name;
    LineSegment2f self;
    LineSegment2f other;
    bool hits;
    Vector3 point;
    // Position along `self`. In the first miss the lines meet at x and z of 1.5, which is 1.5
    // lengths along a segment that ends at 1, 1.
    float t;
    float u;
};

// Ground-plane coordinates are (x, z); y is the height, which only this segment's From gives.
const IntersectCase CASES[] = {
    {"crossing", {{0, 0.5f, 0}, {2, 0.5f, 2}}, {{0, 9, 2}, {2, -9, 0}}, true, {1, 0.5f, 1}, 0.5f, 0.5f},
    {"meeting at end points", {{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 0, 1}}, true, {1, 0, 0}, 1.0f, 0.0f},
    {"touching the other's end",
     {{0, 2, 0}, {2, 2, 0}},
     {{1, 0, -1}, {1, 0, 0}},
     true,
     {1, 2, 0},
     0.5f,
     1.0f},
    {"lines cross beyond this segment",
     {{0, 0, 0}, {1, 0, 1}},
     {{3, 0, 0}, {0, 0, 3}},
     false,
     {0, 0, 0},
     1.5f,
     0.5f},
    {"lines cross beyond the other",
     {{0, 0, 0}, {4, 0, 4}},
     {{3, 0, 0}, {2, 0, 1}},
     false,
     {0, 0, 0},
     0.375f,
     1.5f},
};

TEST(LineSegment2f, IntersectsInTheGroundPlaneWithEndsIncluded) {
    for (const IntersectCase& c : CASES) {
        SCOPED_TRACE(c.name);
        // Starts at a value no case expects, so a miss has to reset the point to zero to pass.
        Vector3 point(7, 7, 7);
        float t = -1.0f;
        float u = -1.0f;
        EXPECT_EQ(c.hits, c.self.TryIntersect(c.other, point, t, u));
        EXPECT_FLOAT_EQ(c.t, t);
        EXPECT_FLOAT_EQ(c.u, u);
        EXPECT_FLOAT_EQ(c.point.x, point.x);
        EXPECT_FLOAT_EQ(c.point.y, point.y);
        EXPECT_FLOAT_EQ(c.point.z, point.z);
    }
}

TEST(LineSegment2f, ParallelOrCollinearSegmentsGiveNotANumber) {
    const LineSegment2f base({0, 0, 0}, {2, 0, 0});
    const LineSegment2f others[] = {
        {{0, 0, 1}, {2, 0, 1}},  // parallel
        {{1, 0, 0}, {3, 0, 0}},  // collinear and overlapping
        {{3, 5, 0}, {1, -5, 0}}, // collinear, reversed, at other heights
        {{1, 0, 1}, {1, 4, 1}},  // no extent in the ground plane
    };
    for (const LineSegment2f& other : others) {
        Vector3 point(7, 7, 7);
        float t = 0.0f;
        float u = 0.0f;
        EXPECT_FALSE(base.TryIntersect(other, point, t, u));
        EXPECT_TRUE(std::isnan(t));
        EXPECT_TRUE(std::isnan(u));
        EXPECT_EQ(Vector3(0, 0, 0), point);
    }
}

TEST(LineSegment2f, DeltaAndCrossIgnoreTheHeight) {
    const LineSegment2f segment({1, 5, 2}, {4, -3, 6});
    EXPECT_EQ(Vector3(3, 0, 4), segment.Delta());
    // x of the first times z of the second, minus z times x: 3 * 2 - 4 * 1 = 2, with the large
    // heights left out.
    EXPECT_FLOAT_EQ(3.0f * 2.0f - 4.0f * 1.0f, LineSegment2f::Fake2DCross({3, 100, 4}, {1, -100, 2}));
}

} // namespace
} // namespace Halvex::Tests
