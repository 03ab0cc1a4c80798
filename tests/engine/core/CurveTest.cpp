/*
 * Checks a curve of keyframes from four sides: evaluation at a time, the builders that turn points
 * into keys, value behaviour over shared key storage, and conversion to and from JSON. Keys are
 * sorted by time, and the segment between two neighbours is a cubic Hermite shaped by the left
 * key's out-tangent and the right key's in-tangent; an infinite tangent there turns it into a
 * step. Times outside the keys read the nearest end, and an empty curve reads 0. The JSON tests
 * evaluate the curves they read, so figures from the first test return there.
 */
#include "engine/core/KeyframeCurve.h"

#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Engine::Keyframe;
using Engine::KeyframeCurve;

constexpr float INF_F = std::numeric_limits<float>::infinity();

/// Straight segments through (t, t²) at t = 0..11: more keys than a short curve has.
KeyframeCurve ManyKeys() {
    std::vector<std::pair<float, float>> points;
    for (int t = 0; t <= 11; ++t) {
        points.emplace_back(static_cast<float>(t), static_cast<float>(t * t));
    }
    // Values of neighbouring keys differ by 2t + 1, so each segment has its own slope and a search
    // that lands one segment off gives a different result. At 10.5 the right segment runs from 100
    // to 121, which gives 110.5.
    return KeyframeCurve::Linear(points);
}

TEST(KeyframeCurve, EvaluatesHermiteSegmentsWithClampedEnds) {
    struct Case {
        const char* what;
        KeyframeCurve curve;
        float time;
        float expected;
    };
    // Keys of two numbers leave both tangents at 0, so only the value blend remains: at s = 0.25
    // it is 0.1875 − 0.03125 = 0.15625, times the rise of 100.
    const KeyframeCurve ease{{0, 0}, {1, 100}};
    // Time is first made relative to its segment: between keys at 1 and 3, time 2 is s = 0.5, and
    // halfway from 100 to 20 is 60. Tangents are slopes per unit of time, which is why they are
    // multiplied by the segment length. Of two keys at one time, the later one begins the next
    // segment, so 1.5 reads 10 and not a blend from 5.
    const Case cases[] = {
        {"zero tangents ease: midpoint", ease, 0.5f, 50.0f},
        {"zero tangents ease: 3s² − 2s³ at a quarter", ease, 0.25f, 15.625f},
        {"zero tangents ease: three quarters", ease, 0.75f, 84.375f},
        {"before the first key", ease, -3.0f, 0.0f},
        {"after the last key", ease, 7.0f, 100.0f},
        {"on a key", KeyframeCurve{{0, 0}, {1, 100}, {3, 20}}, 1.0f, 100.0f},
        {"second segment, scaled by its length", KeyframeCurve{{0, 0}, {1, 100}, {3, 20}}, 2.0f, 60.0f},
        {"unsorted keys are sorted", KeyframeCurve{{3, 20}, {0, 0}, {1, 100}}, 2.0f, 60.0f},
        {"no key", KeyframeCurve{}, 0.5f, 0.0f},
        {"single key before", KeyframeCurve{{2, 7}}, -1.0f, 7.0f},
        {"single key after", KeyframeCurve{{2, 7}}, 9.0f, 7.0f},
        // Slopes of 1 at both ends of a unit segment make a straight line.
        {"authored tangents: straight", KeyframeCurve{{0, 0, 0, 1}, {1, 1, 1, 0}}, 0.25f, 0.25f},
        // h10(½) = 1/8, times the segment length 2 and the out-tangent 2.
        {"authored out-tangent on a long segment", KeyframeCurve{{0, 0, 0, 2}, {2, 0, 0, 0}}, 1.0f, 0.5f},
        // h11(½) = −1/8, times the length 2 and the in-tangent 4.
        {"authored in-tangent", KeyframeCurve{{0, 0, 0, 0}, {2, 0, 4, 0}}, 1.0f, -1.0f},
        // The in-tangent of the first key and out-tangent of the last shape nothing.
        {"outer tangents unused", KeyframeCurve{{0, 0, 50, 0}, {1, 100, 0, -50}}, 0.5f, 50.0f},
        {"infinite out-tangent holds the value", KeyframeCurve{{0, 3, 0, INF_F}, {1, 9}}, 0.99f, 3.0f},
        {"infinite in-tangent holds the value", KeyframeCurve{{0, 3}, {1, 9, -INF_F, 0}}, 0.5f, 3.0f},
        {"step ends on the next key", KeyframeCurve{{0, 3, 0, INF_F}, {1, 9}}, 1.0f, 9.0f},
        {"keys at one time jump", KeyframeCurve{{0, 0}, {1, 5}, {1, 10}, {2, 10}}, 1.5f, 10.0f},
        {"NaN time reads the first key", ease, std::numeric_limits<float>::quiet_NaN(), 0.0f},
        // Long curves: the segment is searched for, not scanned.
        {"many keys: a late segment", ManyKeys(), 10.5f, 110.5f},
        {"many keys: an early segment", ManyKeys(), 1.25f, 1.75f},
        {"many keys: on a key", ManyKeys(), 7.0f, 49.0f},
        {"many keys at one time jump", KeyframeCurve::Linear({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {5, 9},
                                                               {6, 9}, {7, 9}, {8, 9}, {9, 9}}),
         5.5f, 9.0f},
    };
    for (const Case& c : cases) {
        // The comparison allows a few units in the last place, which covers the rounding of the
        // cubic.
        EXPECT_FLOAT_EQ(c.expected, c.curve.Evaluate(c.time)) << c.what;
    }
}

TEST(KeyframeCurve, BuildersGiveEaseOrStraightSegments) {
    const KeyframeCurve eased = KeyframeCurve::FromPoints({{0, 0}, {10, 1}});
    // Time 2.5 in a segment 10 long is s = 0.25, the quarter point of the ease again, here with a
    // rise of 1.
    EXPECT_FLOAT_EQ(0.15625f, eased.Evaluate(2.5f));
    EXPECT_EQ(0.0f, eased.Keys()[0].outTangent);

    // The middle key needs a different slope on each side, 10 coming in and −10 going out; one
    // shared tangent would bend both segments. At 2.9 the second one gives 10 − 10 · 1.9 = −9.
    const KeyframeCurve straight = KeyframeCurve::Linear({{0, 0}, {1, 10}, {3, -10}});
    const float times[] = {0.25f, 0.5f, 1.0f, 1.5f, 2.0f, 2.9f};
    const float expected[] = {2.5f, 5.0f, 10.0f, 5.0f, 0.0f, -9.0f};
    for (int i = 0; i < 6; ++i) {
        // The tolerance is absolute because one expected value is 0, where a comparison in last
        // places would accept next to no rounding error.
        EXPECT_NEAR(expected[i], straight.Evaluate(times[i]), 1e-5f) << times[i];
    }
    // The tangents facing outwards shape no segment, yet Linear fills them with the slope of the
    // adjoining one.
    EXPECT_EQ(10.0f, straight.Keys().front().inTangent);
    EXPECT_EQ(-10.0f, straight.Keys().back().outTangent);
    // A single point has no neighbour to take a slope from; the curve is constant, even at time 0
    // before its key at 2.
    EXPECT_FLOAT_EQ(4.0f, KeyframeCurve::Linear({{2, 4}}).Evaluate(0));
}

TEST(KeyframeCurve, StraightSegmentsFollowTheSortedPoints) {
    // Slopes have to be worked out after sorting. In the order given, the first pair would yield
    // (0 + 10) / (0 − 3), about −3.3, a slope that neither segment has.
    const KeyframeCurve straight = KeyframeCurve::Linear({{3, -10}, {0, 0}, {1, 10}});
    EXPECT_NEAR(5.0f, straight.Evaluate(0.5f), 1e-5f);
    EXPECT_NEAR(5.0f, straight.Evaluate(1.5f), 1e-5f);
    EXPECT_EQ(10.0f, straight.Keys().front().inTangent);
    EXPECT_EQ(-10.0f, straight.Keys().back().outTangent);
}

TEST(KeyframeCurve, CopiesShareTheKeysYetStayValuesAndCompareByKeys) {
    KeyframeCurve original{{0, 0}, {1, 100}};
    const KeyframeCurve copy = original;
    // Equal data pointers mean one shared block of keys. This holds up only while shared keys are
    // not edited in place: the assignment below has to give original other keys, or copy would
    // change with it.
    EXPECT_EQ(original.Keys().data(), copy.Keys().data()) << "a copy made in play takes no memory of its own";
    original = KeyframeCurve{{0, 50}};
    EXPECT_FLOAT_EQ(50.0f, copy.Evaluate(0.5f)) << "the copy keeps its keys when the original gets others";
    EXPECT_FLOAT_EQ(50.0f, original.Evaluate(0.5f));

    // Shared storage cannot decide equality, as these two were built apart and from a different
    // order; they match once sorted.
    EXPECT_EQ(copy, (KeyframeCurve{{1, 100}, {0, 0}})) << "curves made apart with the same keys are equal";
    EXPECT_NE(copy, original);
    EXPECT_EQ(KeyframeCurve{}, KeyframeCurve(std::vector<Keyframe>{}));
    EXPECT_TRUE(KeyframeCurve{}.Empty());
    EXPECT_TRUE(KeyframeCurve{}.Keys().empty());
    EXPECT_FALSE(copy.Empty());
}

TEST(KeyframeCurveJson, ReadsTheThreeForms) {
    struct Case {
        const char* text;
        float time;
        float expected;
    };
    // A bare array of pairs eases, "keys" lets each tangent be set, and "linear" gives straight
    // segments: from (0, 0) to (2, 10) the slope is 5, so 0.5 reads 2.5. A tangent left out of a
    // key object counts as 0. An empty list is accepted in either form shown and reads 0.
    const Case cases[] = {
        {R"([[0, 0], [1, 100]])", 0.25f, 15.625f},
        {R"({"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 100}]})", 0.25f, 15.625f},
        {R"({"keys": [{"time": 0, "value": 0, "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1}]})",
         0.25f, 0.25f},
        {R"({"keys": [{"time": 0, "value": 3, "outTangent": "Infinity"}, {"time": 1, "value": 9}]})", 0.5f,
         3.0f},
        {R"({"linear": [[0, 0], [2, 10]]})", 0.5f, 2.5f},
        {R"({"keys": []})", 0.5f, 0.0f},
        {R"([])", 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        const auto curve = nlohmann::json::parse(c.text).get<KeyframeCurve>();
        EXPECT_FLOAT_EQ(c.expected, curve.Evaluate(c.time)) << c.text;
    }
}

TEST(KeyframeCurveJson, WritesWhatItReads) {
    // JSON has no number for infinity and the library would dump one as null, so infinite tangents
    // travel as strings. Going through dump and parse shows that the text itself keeps them.
    const KeyframeCurve curve{{0, 1, 0, INF_F}, {0.5f, -2, -INF_F, 3.5f}, {2, 4, 0.25f, 0}};
    const nlohmann::json json = curve;
    EXPECT_EQ("Infinity", json["keys"][0]["outTangent"]);
    EXPECT_EQ(curve, nlohmann::json::parse(json.dump()).get<KeyframeCurve>());
}

TEST(KeyframeCurveJson, BadDataNamesTheFieldAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Where the fault lies inside the data, the message leads with its path, such as linear[0][1],
    // so it can be found in a long file. 1e300 is a valid double but beyond the float limit of
    // about 3.4e38; it is refused, since turning it into infinity would hide the mistake.
    const Case cases[] = {
        {R"({"keys": [{"time": 0}]})", "keys[0].value: expected a number, but the field is missing"},
        {R"({"keys": [{"time": "soon", "value": 1}]})",
         "keys[0].time: expected a number, got string \"soon\""},
        {R"({"keys": [{"time": 0, "value": 0}, {"time": 1, "value": true}]})",
         "keys[1].value: expected a number, got boolean true"},
        {R"({"keys": [{"time": 0, "value": 0, "intangent": 1}]})", "keys[0].intangent: unknown field"},
        {R"({"keys": [{"time": 0, "value": 0, "inTangent": "steep"}]})",
         "keys[0].inTangent: expected a number, \"Infinity\" or \"-Infinity\""},
        {R"({"keys": [{"time": 0, "value": 1e300}]})",
         "keys[0].value: expected a number within the float range"},
        {R"({"keys": [[0, 1]]})", "keys[0]: expected a key object"},
        {R"({"keys": {"time": 0}})", "keys: expected an array of key objects"},
        {R"([[0, 1], [2]])", "[1]: expected a [time, value] pair of two numbers, got array [2]"},
        {R"({"linear": [[0, "x"]]})", "linear[0][1]: expected a number, got string \"x\""},
        {R"({"linear": 3})", "linear: expected an array of [time, value] pairs"},
        {R"({})", "expected a \"keys\" or a \"linear\" field, got neither"},
        {R"({"keys": [], "linear": []})", "expected one of the two fields, got both"},
        {R"({"points": []})", "points: unknown field; expected one of \"keys\", \"linear\""},
        {R"(5)", "expected a curve"},
    };
    for (const Case& c : cases) {
        // The texts are well-formed JSON, so parse succeeds and the error under test comes from
        // get. A syntax error would throw the library's own exception type, which is not a
        // std::runtime_error and would escape this handler.
        try {
            (void)nlohmann::json::parse(c.text).get<KeyframeCurve>();
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::runtime_error& error) {
            // Searching for a substring lets the thrown text carry more around the expected words.
            EXPECT_NE(std::string::npos, std::string(error.what()).find(c.message))
                << c.text << "\n  message: " << error.what();
        }
    }
}

} // namespace
