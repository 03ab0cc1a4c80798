/*
 * Tests weighted random picking by comparing observed frequencies with those the selection rule
 * predicts. A draw from 0 up to one less than the total rate picks the first item whose running
 * sum reaches it. Because the draw starts at 0, the first of several items gains one chance and
 * the last loses one.
 */
#include "framework/shared/Dropper.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace Halvex::Tests {
namespace {

struct Option : Shared::IDroppable {
    explicit Option(int rate) : rate(rate) {}
    int Rate() const override { return rate; }
    int rate;
};

struct FrequencyCase {
    std::vector<int> rates;
    std::vector<double> expected; // the at-least rule: first (rate+1)/total, last (rate-1)/total
};

TEST(Dropper, PicksWithTheAtLeastFrequenciesOverASeededSource) {
    // Rates 0, 5, 5 have running sums 0, 5, 10: draw 0 picks the first, 1 to 5 the second, 6 to 9
    // the third, hence 0.1, 0.5, 0.4.
    const std::vector<FrequencyCase> cases = {
        {{0, 5, 5}, {0.1, 0.5, 0.4}},
        {{2, 3, 5}, {0.3, 0.3, 0.4}},
        {{1, 1}, {1.0, 0.0}},
        {{4}, {1.0}},
    };
    constexpr int DRAWS = 200000;
    for (const FrequencyCase& c : cases) {
        std::vector<Option> options;
        for (int r : c.rates) {
            options.emplace_back(r);
        }
        // Addresses are taken only once `options` is full, since growth could move the elements
        // and break both the pointers and the index computed from them below.
        std::vector<Option*> items;
        for (Option& o : options) {
            items.push_back(&o);
        }
        Shared::Dropper<Option> dropper(items);
        Engine::Random::Seed(11);
        std::vector<int> hits(options.size(), 0);
        for (int i = 0; i < DRAWS; ++i) {
            Option* picked = dropper.Select();
            ASSERT_NE(nullptr, picked);
            ++hits[static_cast<size_t>(picked - options.data())];
        }
        for (size_t i = 0; i < options.size(); ++i) {
            EXPECT_NEAR(c.expected[i], hits[i] / double(DRAWS), 0.006)
                << "item " << i << " of rates " << ::testing::PrintToString(c.rates);
        }
    }
}

TEST(Dropper, NoItemsPickNothingAndTheTotalIsTakenAtConstruction) {
    EXPECT_EQ(nullptr, Shared::Dropper<Option>(std::vector<Option*>{}).Select());

    Option zero(0);
    Shared::Dropper<Option> allZero(std::vector<Option*>{&zero});
    EXPECT_EQ(&zero, allZero.Select()) << "total 0 draws 0, which the first item reaches";

    Option a(3), b(3);
    Shared::Dropper<Option> dropper(std::vector<Option*>{&a, &b});
    // The total stays 6 while both running sums become 0, so only a draw of 0 still picks an item.
    a.rate = 0;
    b.rate = 0;
    Engine::Random::Seed(3);
    int none = 0;
    for (int i = 0; i < 100; ++i) {
        none += dropper.Select() == nullptr ? 1 : 0;
    }
    EXPECT_GT(none, 0) << "rates lowered since construction leave draws no running sum reaches";
}

} // namespace
} // namespace Halvex::Tests
