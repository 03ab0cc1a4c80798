/*
 * Sorts lists of random keys with Engine::StableSort and compares the outcome with
 * std::stable_sort run on a copy of the same list. Each element carries its starting index as a
 * tag, so elements with equal keys can still be told apart.
 */
#include "engine/core/StableSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

struct Item {
    int key = 0;
    std::string tag; // the original position, so a tie out of order shows
};

TEST(StableSort, GivesTheOrderOfTheStandardStableSortForShortAndLongListsFullOfTies) {
    // The seed is fixed, so each run sorts the same lists and a failure can be repeated.
    std::mt19937 random(11);
    for (int n : {0, 1, 2, 31, 32, 33, 47, 64, 65, 100, 257, 1000}) {
        // With one key all elements tie, and the sort must leave the list as it was.
        for (int keys : {1, 3, 50}) {
            std::vector<Item> items;
            for (int i = 0; i < n; ++i) {
                items.push_back({static_cast<int>(random() % static_cast<unsigned>(keys)), std::to_string(i)});
            }
            std::vector<Item> expected = items;
            const auto less = [](const Item& a, const Item& b) { return a.key < b.key; };
            std::stable_sort(expected.begin(), expected.end(), less);
            Engine::StableSort(items.begin(), items.end(), less);
            SCOPED_TRACE(testing::Message() << n << " items, " << keys << " keys");
            ASSERT_EQ(expected.size(), items.size());
            for (std::size_t i = 0; i < items.size(); ++i) {
                ASSERT_EQ(expected[i].tag, items[i].tag) << "at " << i;
            }
        }
    }
}

} // namespace
} // namespace Halvex::Tests
