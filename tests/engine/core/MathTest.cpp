#include "engine/core/Math.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();
constexpr float INF_F = std::numeric_limits<float>::infinity();

::testing::AssertionResult Near(const Vector3& expected, const Vector3& actual, float tolerance = 1e-5f) {
    if (Engine::IsFinite(actual) && Engine::Distance(expected, actual) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << "), got (" << actual.x
           << ", " << actual.y << ", " << actual.z << ")";
}

/// Same rotation: q and −q turn every vector alike.
::testing::AssertionResult SameRotation(const Quaternion& expected, const Quaternion& actual,
                                        float toleranceDegrees = 1e-2f) {
    if (Engine::IsFinite(actual) && Engine::AngleBetween(expected, actual) <= toleranceDegrees) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "rotations differ by " << Engine::AngleBetween(expected, actual) << " degrees";
}

// ---- Conventions -------------------------------------------------------------------------

TEST(MathConventions, TurningAboutYFollowsTheLeftHandedRule) {
    // (x cos θ + z sin θ, y, −x sin θ + z cos θ)
    const float angles[] = {90.0f, -90.0f, 30.0f, 180.0f, 275.0f};
    const Vector3 vectors[] = {{1, 2, 3}, {0, 0, 1}, {-4, 0.5f, 2}};
    for (float degrees : angles) {
        const float c = std::cos(degrees * Engine::DEG_TO_RAD);
        const float s = std::sin(degrees * Engine::DEG_TO_RAD);
        for (const Vector3& v : vectors) {
            const Vector3 expected(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
            EXPECT_TRUE(
                Near(expected, Engine::Rotate(Engine::AngleAxis(degrees, Vector3(0, 1, 0)), v), 1e-4f))
                << degrees;
            EXPECT_TRUE(Near(expected, Engine::Rotate(Engine::Euler(0, degrees, 0), v), 1e-4f)) << degrees;
        }
    }
    // +90 about y: (x, y, z) → (z, y, −x); forward turns to the right.
    EXPECT_TRUE(Near(Vector3(3, 2, -1), Engine::Rotate(Engine::Euler(0, 90, 0), Vector3(1, 2, 3))));
}

TEST(MathConventions, EulerRotatesAboutZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        // z first sends +x to +y, which the yaw then leaves alone (y first would give −z).
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
        // x first sends +z to −y (positive pitch looks down), which the yaw leaves alone.
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
        // z then x: +x → +y → +z under +90 pitch; the yaw then turns +z to +x.
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
        {{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}},
        {{-90, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.expected, Engine::Rotate(Engine::Euler(c.euler), c.input)))
            << c.euler.x << ", " << c.euler.y << ", " << c.euler.z;
    }
}

// ---- Vectors -----------------------------------------------------------------------------

TEST(MathVectors, NormalizedIsZeroAtAndBelowTheThreshold) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}}, {{0, 0, 0}, {0, 0, 0}},     {{1e-5f, 0, 0}, {0, 0, 0}},
        {{0, -9e-6f, 0}, {0, 0, 0}},  {{2e-5f, 0, 0}, {1, 0, 0}}, {{0, 0, -7}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.expected, Engine::Normalized(c.input))) << c.input.x << ", " << c.input.y;
    }
    const Vector2 flat = Engine::Normalized(Vector2(0, 1e-5f));
    EXPECT_EQ(Vector2(0, 0), flat);
    EXPECT_FLOAT_EQ(1.0f, Engine::Magnitude(Engine::Normalized(Vector2(-3, 4))));
}

TEST(MathVectors, AngleIsUnsignedDegreesAndZeroForDegenerateVectors) {
    struct Case {
        Vector3 a;
        Vector3 b;
        float expected;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 1}, 90},
        {{1, 0, 0}, {-1, 0, 0}, 180},
        {{1, 0, 0}, {1, 1, 0}, 45},
        {{0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f}, 0}, // dot over lengths may round past 1
        {{0, 0, 0}, {1, 0, 0}, 0},
        {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 0},  // |a|²·|b|² = 1e-32 < 1e-30
        {{1e-7f, 0, 0}, {0, 1e-7f, 0}, 90}, // 1e-28 is still a direction
    };
    for (const Case& c : cases) {
        const float angle = Engine::Angle(c.a, c.b);
        EXPECT_NEAR(c.expected, angle, 1e-3f) << c.a.x << " vs " << c.b.y;
    }
    EXPECT_NEAR(135.0f, Engine::Angle(Vector2(1, 0), Vector2(-1, -1)), 1e-3f);
    EXPECT_EQ(0.0f, Engine::Angle(Vector2(0, 0), Vector2(0, 1)));
}

TEST(MathVectors, SignedAngleIsClockwiseFromAboveAndOppositeIsPlus180) {
    struct Case {
        Vector3 from;
        Vector3 to;
        Vector3 up;
        float expected;
    };
    const Vector3 up(0, 1, 0);
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, up, 90}, // forward to right: clockwise seen from above
        {{0, 0, 1}, {-1, 0, 0}, up, -90}, {{1, 0, 0}, {0, 0, 1}, up, -90},
        {{0, 0, 1}, {1, 0, 1}, up, 45},   {{0, 0, 1}, {0, 0, -1}, up, 180}, // opposite: sign(0) = +1
        {{1, 0, 0}, {-1, 0, 0}, up, 180}, {{1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, 180},
        {{0, 0, 1}, {0, 0, 5}, up, 0},    {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, -90},
        {{0, 0, 0}, {1, 0, 0}, up, 0},    {{2, 0, 0}, {0, 0, -3}, up, 90}, // lengths do not matter
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.expected, Engine::SignedAngle(c.from, c.to, c.up), 1e-3f)
            << "(" << c.from.x << "," << c.from.z << ") → (" << c.to.x << "," << c.to.z << ")";
    }
}

TEST(MathVectors, CrossFollowsTheGivenFormula) {
    EXPECT_EQ(Vector3(0, 1, 0), Engine::Cross(Vector3(0, 0, 1), Vector3(1, 0, 0)));
    EXPECT_EQ(Vector3(-3, 6, -3), Engine::Cross(Vector3(1, 2, 3), Vector3(4, 5, 6)));
}

TEST(MathVectors, ClampMagnitudeAndMoveTowardsNeverOvershoot) {
    EXPECT_TRUE(Near(Vector3(3, 4, 0) * 0.4f, Engine::ClampMagnitude(Vector3(3, 4, 0), 2)));
    EXPECT_EQ(Vector3(1, 0, 0), Engine::ClampMagnitude(Vector3(1, 0, 0), 2));
    EXPECT_EQ(Vector2(0, 0), Engine::ClampMagnitude(Vector2(0, 0), 0));
    EXPECT_TRUE(Near(Vector3(0, 0, 1), Engine::MoveTowards(Vector3(0, 0, 0), Vector3(0, 0, 10), 1)));
    EXPECT_EQ(Vector3(0, 0, 10), Engine::MoveTowards(Vector3(0, 0, 9.5f), Vector3(0, 0, 10), 1));
    EXPECT_EQ(Vector3(2, 2, 2), Engine::MoveTowards(Vector3(2, 2, 2), Vector3(2, 2, 2), 0));
}

// ---- Scalars -----------------------------------------------------------------------------

TEST(MathScalars, RoundHalfEvenSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float input;
        float expected;
    };
    const Case cases[] = {
        {0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f}, {-0.5f, -0.0f},      {12.5f, 12.0f}, {13.5f, 14.0f},
        {-1.5f, -2.0f}, {-2.5f, -2.0f}, {2.6f, 3.0f}, {0.49999997f, 0.0f}, {-7.0f, -7.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Engine::RoundHalfEven(c.input)) << c.input;
        EXPECT_EQ(static_cast<int>(c.expected), Engine::RoundToIntHalfEven(c.input)) << c.input;
    }
    EXPECT_TRUE(std::signbit(Engine::RoundHalfEven(-0.5f)));
}

TEST(MathScalars, RoundToIntSaturatesOutsideTheIntRange) {
    EXPECT_EQ(INT_MAX, Engine::RoundToIntHalfEven(3e9f));
    EXPECT_EQ(INT_MIN, Engine::RoundToIntHalfEven(-3e9f));
    EXPECT_EQ(INT_MAX, Engine::RoundToIntHalfEven(INF_F));
    EXPECT_EQ(INT_MIN, Engine::RoundToIntHalfEven(-2147483648.0f));
    EXPECT_EQ(0, Engine::RoundToIntHalfEven(NAN_F));
}

TEST(MathScalars, InterpolationAndWrapping) {
    struct Case {
        const char* what;
        float actual;
        float expected;
    };
    const Case cases[] = {
        {"Lerp clamps above", Engine::Lerp(2, 4, 1.5f), 4},
        {"Lerp clamps below", Engine::Lerp(2, 4, -1), 2},
        {"Lerp inside", Engine::Lerp(2, 4, 0.25f), 2.5f},
        {"LerpUnclamped", Engine::LerpUnclamped(2, 4, 1.5f), 5},
        {"InverseLerp", Engine::InverseLerp(10, 20, 15), 0.5f},
        {"InverseLerp clamps", Engine::InverseLerp(10, 20, 30), 1},
        {"InverseLerp inverted", Engine::InverseLerp(20, 10, 12), 0.8f},
        {"InverseLerp empty range", Engine::InverseLerp(5, 5, 5), 0},
        {"Clamp01", Engine::Clamp01(-0.1f), 0},
        {"Clamp", Engine::Clamp(7.0f, 1.0f, 3.0f), 3},
        {"MoveTowards", Engine::MoveTowards(0, 10, 3), 3},
        {"MoveTowards arrives", Engine::MoveTowards(9, 10, 3), 10},
        {"MoveTowards down", Engine::MoveTowards(0, -10, 3), -3},
        {"Repeat", Engine::Repeat(370, 360), 10},
        {"Repeat negative", Engine::Repeat(-90, 360), 270},
        {"DeltaAngle wraps forward", Engine::DeltaAngle(350, 10), 20},
        {"DeltaAngle wraps back", Engine::DeltaAngle(10, 350), -20},
        {"DeltaAngle half turn", Engine::DeltaAngle(0, 180), 180},
        {"DeltaAngle beyond a turn", Engine::DeltaAngle(0, 725), 5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.expected, c.actual, 1e-4f) << c.what;
    }
    EXPECT_EQ(3, Engine::Clamp(9, 0, 3));
    EXPECT_EQ(Vector3(1, 2, 3), Engine::Lerp(Vector3(0, 0, 0), Vector3(1, 2, 3), 4));
    EXPECT_TRUE(Engine::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Engine::Approximately(1.0f, 1.001f));
}

TEST(MathScalars, IsFiniteRejectsAnyNaNOrInfiniteComponent) {
    EXPECT_TRUE(Engine::IsFinite(1.0f));
    EXPECT_FALSE(Engine::IsFinite(NAN_F));
    EXPECT_FALSE(Engine::IsFinite(-INF_F));
    EXPECT_TRUE(Engine::IsFinite(Vector3(1, 2, 3)));
    EXPECT_FALSE(Engine::IsFinite(Vector3(1, NAN_F, 3)));
    EXPECT_FALSE(Engine::IsFinite(Vector3(1, 2, INF_F)));
    EXPECT_FALSE(Engine::IsFinite(Vector2(INF_F, 0)));
    EXPECT_TRUE(Engine::IsFinite(Engine::IDENTITY_ROTATION));
    EXPECT_FALSE(Engine::IsFinite(Quaternion(NAN_F, 0, 0, 0)));
    EXPECT_FALSE(Engine::IsFinite(Quaternion(1, 0, 0, INF_F)));
}

// ---- Rotations ---------------------------------------------------------------------------

TEST(MathRotations, ToEulerRoundTripsIntoZeroTo360) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{10, 20, 30}, {10, 20, 30}},   {{-10, -20, -30}, {350, 340, 330}},
        {{45, 270, 0}, {45, 270, 0}}, {{300, 359, 1}, {300, 359, 1}}, {{0, 720 + 15, 0}, {0, 15, 0}},
        {{89, 10, 20}, {89, 10, 20}}, {{120, 0, 0}, {60, 180, 180}}, // pitch beyond 90 reads as the
                                                                     // equivalent set
    };
    for (const Case& c : cases) {
        const Vector3 euler = Engine::ToEuler(Engine::Euler(c.input));
        EXPECT_TRUE(Near(c.expected, euler, 2e-3f)) << c.input.x << ", " << c.input.y << ", " << c.input.z;
    }
}

TEST(MathRotations, ToEulerAtPitch90FoldsRollIntoYaw) {
    const Vector3 inputs[] = {{90, 30, 20}, {-90, 30, 20}, {90, 0, 0}, {270, 200, 45}};
    for (const Vector3& input : inputs) {
        const Quaternion q = Engine::Euler(input);
        const Vector3 euler = Engine::ToEuler(q);
        EXPECT_EQ(0.0f, euler.z) << input.x << ", " << input.y << ", " << input.z;
        EXPECT_NEAR(std::fmod(input.x + 360.0f, 360.0f), euler.x, 1e-3f);
        EXPECT_TRUE(SameRotation(q, Engine::Euler(euler)));
    }
}

TEST(MathRotations, ToEulerOfAnyRotationRebuildsIt) {
    // A sweep over all three angles, gimbal neighbourhoods included.
    for (float x = -180.0f; x <= 180.0f; x += 22.5f) {
        for (float y = -180.0f; y <= 180.0f; y += 45.0f) {
            for (float z = -180.0f; z <= 180.0f; z += 60.0f) {
                const Quaternion q = Engine::Euler(x, y, z);
                const Vector3 euler = Engine::ToEuler(q);
                for (float angle : {euler.x, euler.y, euler.z}) {
                    ASSERT_GE(angle, 0.0f);
                    ASSERT_LT(angle, 360.0f);
                }
                ASSERT_TRUE(SameRotation(q, Engine::Euler(euler))) << x << ", " << y << ", " << z;
            }
        }
    }
    EXPECT_TRUE(SameRotation(Engine::Euler(89.99f, 40, 70),
                             Engine::Euler(Engine::ToEuler(Engine::Euler(89.99f, 40, 70)))));
}

TEST(MathRotations, LookRotationTurnsForwardAndKeepsUpward) {
    const Vector3 up(0, 1, 0);
    const Vector3 forwards[] = {{0, 0, 1},  {1, 0, 0},        {0, 0, -1},
                                {3, 1, -2}, {0.1f, -5, 0.2f}, {-1, 0.5f, 1}};
    for (const Vector3& forward : forwards) {
        const Quaternion q = Engine::LookRotation(forward, up);
        ASSERT_TRUE(Engine::IsFinite(q));
        EXPECT_TRUE(Near(Engine::Normalized(forward), Engine::Forward(q)));
        EXPECT_TRUE(Near(Engine::Normalized(Engine::Cross(up, forward)), Engine::Right(q)));
        EXPECT_GT(Engine::Dot(Engine::Up(q), up), 0.0f);
        EXPECT_NEAR(0.0f, Engine::Dot(Engine::Up(q), Engine::Forward(q)), 1e-5f);
    }
    EXPECT_TRUE(SameRotation(Engine::Euler(0, 90, 0), Engine::LookRotation(Vector3(1, 0, 0))));
    EXPECT_TRUE(
        SameRotation(Engine::Euler(0, 0, 90), Engine::LookRotation(Vector3(0, 0, 1), Vector3(-1, 0, 0))));
}

TEST(MathRotations, LookRotationEdgeCasesNeverGiveNaN) {
    struct Case {
        const char* what;
        Vector3 forward;
        Vector3 up;
        Vector3 expectedForward;
        Vector3 expectedUp;
    };
    const Vector3 up(0, 1, 0);
    const Case cases[] = {
        {"zero forward", {0, 0, 0}, up, {0, 0, 1}, {0, 1, 0}},
        {"forward below the threshold", {1e-6f, 0, 0}, up, {0, 0, 1}, {0, 1, 0}},
        {"NaN forward", {NAN_F, 0, 1}, up, {0, 0, 1}, {0, 1, 0}},
        {"infinite forward", {INF_F, 0, 0}, up, {0, 0, 1}, {0, 1, 0}},
        {"forward along up (looking up)", {0, 3, 0}, up, {0, 1, 0}, {0, 0, -1}},
        {"forward against up (looking down)", {0, -1, 0}, up, {0, -1, 0}, {0, 0, 1}},
        {"forward along a z up", {0, 0, 2}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}},
        {"zero up means world up", {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"NaN up means world up", {1, 0, 0}, {NAN_F, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Engine::LookRotation(c.forward, c.up);
        ASSERT_TRUE(Engine::IsFinite(q)) << c.what;
        EXPECT_NEAR(1.0f, std::sqrt(Engine::Dot(q, q)), 1e-5f) << c.what;
        EXPECT_TRUE(Near(c.expectedForward, Engine::Forward(q))) << c.what;
        EXPECT_TRUE(Near(c.expectedUp, Engine::Up(q))) << c.what;
    }
}

TEST(MathRotations, SlerpAndNlerpClampTAndTakeTheShortArc) {
    const Quaternion a = Engine::IDENTITY_ROTATION;
    const Quaternion b = Engine::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Engine::Euler(0, 45, 0), Engine::Slerp(a, b, 0.5f)));
    EXPECT_TRUE(SameRotation(Engine::Euler(0, 22.5f, 0), Engine::Slerp(a, b, 0.25f)));
    EXPECT_TRUE(SameRotation(b, Engine::Slerp(a, b, 3)));
    EXPECT_TRUE(SameRotation(a, Engine::Slerp(a, b, -1)));
    // −b is the same rotation; the path must still be the 90° one, not the 270° one.
    EXPECT_TRUE(SameRotation(Engine::Euler(0, 45, 0), Engine::Slerp(a, -b, 0.5f)));
    EXPECT_TRUE(SameRotation(Engine::Euler(0, 45, 0), Engine::Nlerp(a, -b, 0.5f)));
    EXPECT_TRUE(SameRotation(b, Engine::Nlerp(a, b, 2)));
    const Quaternion tiny = Engine::Euler(0, 0.01f, 0);
    EXPECT_TRUE(Engine::IsFinite(Engine::Slerp(a, tiny, 0.5f)));
    EXPECT_TRUE(SameRotation(Engine::Euler(0, -170, 0),
                             Engine::Slerp(Engine::Euler(0, 170, 0), Engine::Euler(0, -150, 0), 0.5f)));
}

TEST(MathRotations, AngleBetweenIgnoresSignAndTinyDifferences) {
    struct Case {
        Quaternion a;
        Quaternion b;
        float expected;
    };
    const Quaternion q = Engine::Euler(10, 20, 30);
    const Case cases[] = {
        {Engine::IDENTITY_ROTATION, Engine::Euler(0, 90, 0), 90},
        {Engine::IDENTITY_ROTATION, Engine::Euler(0, 180, 0), 180},
        {q, -q, 0},
        {q, q, 0},
        {Engine::IDENTITY_ROTATION, Engine::Euler(0.1f, 0, 0), 0}, // |dot| > 0.999999
        {Engine::IDENTITY_ROTATION, Engine::Euler(1, 0, 0), 1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.expected, Engine::AngleBetween(c.a, c.b), 2e-2f);
    }
}

TEST(MathRotations, InverseUndoesARotation) {
    const Quaternion q = Engine::Euler(30, -70, 15);
    const Vector3 v(1, -2, 5);
    EXPECT_TRUE(Near(v, Engine::Rotate(Engine::Inverse(q), Engine::Rotate(q, v)), 1e-4f));
    EXPECT_TRUE(SameRotation(Engine::IDENTITY_ROTATION, Engine::AngleAxis(45, Vector3(0, 0, 0))));
}

TEST(MathMatrices, TrsScalesThenRotatesThenTranslates) {
    const Vector3 position(10, 0, -5);
    const Quaternion rotation = Engine::Euler(0, 90, 0);
    const Vector3 scale(2, 3, 4);
    const Engine::Matrix4 m = Engine::TRS(position, rotation, scale);
    // (1, 1, 1) scaled to (2, 3, 4), turned to (4, 3, −2), moved to (14, 3, −7).
    EXPECT_TRUE(Near(Vector3(14, 3, -7), Engine::MultiplyPoint(m, Vector3(1, 1, 1)), 1e-4f));
    EXPECT_TRUE(Near(Vector3(4, 3, -2), Engine::MultiplyVector(m, Vector3(1, 1, 1)), 1e-4f));
    EXPECT_TRUE(Near(position, Engine::MultiplyPoint(m, Vector3(0, 0, 0))));
}

} // namespace
