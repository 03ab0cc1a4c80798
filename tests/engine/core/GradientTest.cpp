#include "engine/core/Gradient.h"

#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::Color;
using Engine::Gradient;
using Engine::GradientAlphaKey;
using Engine::GradientColorKey;
using Engine::GradientMode;

::testing::AssertionResult Near(const Color& expected, const Color& actual) {
    constexpr float TOLERANCE = 1e-5f;
    if (std::abs(expected.r - actual.r) <= TOLERANCE && std::abs(expected.g - actual.g) <= TOLERANCE &&
        std::abs(expected.b - actual.b) <= TOLERANCE && std::abs(expected.a - actual.a) <= TOLERANCE) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "expected (" << expected.r << ", " << expected.g << ", " << expected.b << ", " << expected.a
           << "), got (" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a << ")";
}

/// Red at 0.2, green at 0.6, blue at 1; alpha 0 at 0 and 1 at 0.5.
Gradient ThreeColours(GradientMode mode) {
    return Gradient({{{0, 0, 1}, 1.0f}, {{1, 0, 0}, 0.2f}, {{0, 1, 0}, 0.6f}}, {{0.0f, 0.0f}, {1.0f, 0.5f}},
                    mode);
}

TEST(Gradient, BlendsColourAndAlphaKeysSeparatelyWithClampedEnds) {
    struct Case {
        float t;
        Color expected;
    };
    const Gradient gradient = ThreeColours(GradientMode::Blend);
    const Case cases[] = {
        {-1.0f, {1, 0, 0, 0}},
        {0.0f, {1, 0, 0, 0}},
        {0.2f, {1, 0, 0, 0.4f}},
        {0.4f, {0.5f, 0.5f, 0, 0.8f}},
        {0.5f, {0.25f, 0.75f, 0, 1}},
        {0.8f, {0, 0.5f, 0.5f, 1}},
        {1.0f, {0, 0, 1, 1}},
        {3.0f, {0, 0, 1, 1}},
        {std::numeric_limits<float>::quiet_NaN(), {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.expected, gradient.Evaluate(c.t))) << c.t;
    }
}

TEST(Gradient, FixedModeHoldsEachKeyUntilTheNext) {
    struct Case {
        float t;
        Color expected;
    };
    const Gradient gradient = ThreeColours(GradientMode::Fixed);
    const Case cases[] = {
        {0.1f, {1, 0, 0, 0}},  {0.59f, {1, 0, 0, 1}}, {0.6f, {0, 1, 0, 1}},
        {0.99f, {0, 1, 0, 1}}, {1.0f, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.expected, gradient.Evaluate(c.t))) << c.t;
    }
}

TEST(Gradient, IndexOverSixSpansTheGradient) {
    const Gradient skins({{{0.9f, 0.8f, 0.7f}, 0.0f}, {{0.3f, 0.2f, 0.1f}, 1.0f}}, {});
    EXPECT_TRUE(Near(Color{0.9f, 0.8f, 0.7f, 1}, skins.Evaluate(0 / 6.0f)));
    EXPECT_TRUE(Near(Color{0.6f, 0.5f, 0.4f, 1}, skins.Evaluate(3 / 6.0f)));
    EXPECT_TRUE(Near(Color{0.3f, 0.2f, 0.1f, 1}, skins.Evaluate(6 / 6.0f)));
}

TEST(Gradient, WithoutKeysReadsOpaqueWhite) {
    EXPECT_EQ((Color{1, 1, 1, 1}), Gradient().Evaluate(0.3f));
    EXPECT_EQ((Color{1, 1, 1, 0.5f}), Gradient({}, {{0.5f, 0.0f}}).Evaluate(0.3f));
}

TEST(Gradient, RefusesMoreThanEightKeysOrTimesOutsideTheUnitRange) {
    const std::vector<GradientColorKey> nine(9, GradientColorKey{});
    EXPECT_THROW(Gradient(nine, {}), std::invalid_argument);
    EXPECT_THROW(Gradient({}, std::vector<GradientAlphaKey>(9)), std::invalid_argument);
    EXPECT_NO_THROW(Gradient(std::vector<GradientColorKey>(8), std::vector<GradientAlphaKey>(8)));
    EXPECT_THROW(Gradient({{{1, 1, 1}, 1.5f}}, {}), std::invalid_argument);
    EXPECT_THROW(Gradient({}, {{1, std::numeric_limits<float>::quiet_NaN()}}), std::invalid_argument);
}

TEST(GradientJson, ReadsAndWritesTheObjectForm) {
    const auto gradient = nlohmann::json::parse(R"({
        "mode": "Fixed",
        "colorKeys": [{"time": 0.6, "color": [0, 1, 0]}, {"time": 0.2, "color": [1, 0, 0]}, {"time": 1, "color": [0, 0, 1]}],
        "alphaKeys": [{"time": 0, "alpha": 0}, {"time": 0.5, "alpha": 1}]
    })")
                              .get<Gradient>();
    EXPECT_EQ(ThreeColours(GradientMode::Fixed), gradient);
    EXPECT_EQ(gradient, nlohmann::json::parse(nlohmann::json(gradient).dump()).get<Gradient>());
    EXPECT_EQ(GradientMode::Blend, nlohmann::json::parse(R"({"colorKeys": []})").get<Gradient>().Mode());
}

TEST(GradientJson, BadDataNamesTheFieldAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"mode": "Smooth"})", "mode: expected \"Blend\" or \"Fixed\", got string \"Smooth\""},
        {R"({"colorKeys": [{"time": 0, "color": [1, 0]}]})",
         "colorKeys[0].color: expected [r, g, b] with three numbers"},
        {R"({"colorKeys": [{"time": 0}]})",
         "colorKeys[0].color: expected [r, g, b] with three numbers, got null"},
        {R"({"colorKeys": [{"time": 0, "color": [1, "0", 0]}]})", "colorKeys[0].color[1]: expected a number"},
        {R"({"colorKeys": [{"time": 1.5, "color": [1, 0, 0]}]})",
         "colorKeys[0].time: expected a time in [0, 1]"},
        {R"({"alphaKeys": [{"time": 0}]})",
         "alphaKeys[0].alpha: expected a number, but the field is missing"},
        {R"({"alphaKeys": [{"time": 0, "alpha": 1, "colour": 2}]})", "alphaKeys[0].colour: unknown field"},
        {R"({"alphaKeys": [{}, {}, {}, {}, {}, {}, {}, {}, {}]})",
         "alphaKeys: expected at most 8 keys, got 9"},
        {R"({"colourKeys": []})", "colourKeys: unknown field"},
        {R"([1, 2])", "expected a gradient object"},
    };
    for (const Case& c : cases) {
        try {
            (void)nlohmann::json::parse(c.text).get<Gradient>();
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string::npos, std::string(error.what()).find(c.message))
                << c.text << "\n  message: " << error.what();
        }
    }
}

} // namespace
