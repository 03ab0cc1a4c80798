// Short local lists keep their elements inside the object up to their bound and still take
// every element past it.

#include "engine/core/InlineVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

namespace Halvex::Tests {
namespace {

TEST(InlineVectorTest, StaysInsideUpToItsBoundAndKeepsEveryElementPastIt) {
    for (int count : {0, 1, 7, 8, 9, 40}) {
        Engine::InlineVector<std::pair<float, int>, 8> list;
        for (int i = 0; i < count; ++i) {
            list.emplace_back(static_cast<float>(i) * 0.5f, i);
        }
        EXPECT_EQ(list.Inline(), count <= 8) << count;
        ASSERT_EQ(list.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(list[static_cast<std::size_t>(i)].second, i) << count;
        }
    }
}

TEST(InlineVectorTest, RefilledAfterAClearHoldsOnlyTheNewItems) {
    Engine::InlineVector<std::string, 4> names;
    names.assign({"a", "b", "c"});
    names.clear();
    names.push_back("long enough to live outside the small-string buffer");
    names.push_back("d");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "long enough to live outside the small-string buffer");
    EXPECT_EQ(names[1], "d");
    EXPECT_TRUE(names.Inline());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names[0], "d");
}

} // namespace
} // namespace Halvex::Tests
