/*
 * Checks the random source at two levels: seeded tests pin the real generator's sequence, and
 * rigged tests feed chosen 32-bit draws to see how each helper maps them to a result. The rigged
 * fixture also counts draws, because how many a call takes, and in which order, decides what every
 * later call returns for a given seed. Generator tests set the seed first, since its state is
 * shared by the whole process.
 */
#include "engine/core/Random.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using Engine::Random;

/// Hands out the given 32-bit draws in order, then repeats the last one; counts the draws.
class RiggedSource {
public:
    // The list must hold at least one draw, as the last one is what gets repeated.
    explicit RiggedSource(std::vector<std::uint32_t> draws) : draws_(std::move(draws)) {}

    std::uint32_t operator()() {
        // The index stops at the last entry while next_ goes on counting, so Drawn gives the
        // number of calls even beyond the end of the list.
        const std::uint32_t value = draws_[std::min(next_, draws_.size() - 1)];
        ++next_;
        return value;
    }
    std::size_t Drawn() const { return next_; }

private:
    std::vector<std::uint32_t> draws_;
    std::size_t next_ = 0;
};

/// Rigs the engine source for one test and counts its draws.
class RandomRigged : public ::testing::Test {
protected:
    // May be called again within a test: emplace ends the previous scope before it starts the new
    // one, and the count begins at zero. The source is held by shared pointer, so the installed
    // callable and Drawn look at the same counter.
    void Rig(std::vector<std::uint32_t> draws) {
        source_ = std::make_shared<RiggedSource>(std::move(draws));
        scope_.emplace([source = source_] { return (*source)(); });
    }
    // Needs a Rig call first; until then there is no source to ask.
    std::size_t Drawn() const { return source_->Drawn(); }

private:
    std::shared_ptr<RiggedSource> source_;
    // Ends with the fixture, so the rigged draws don't reach into the next test.
    std::optional<Random::ScopedTestSource> scope_;
};

constexpr std::uint32_t ALL_BITS = 0xFFFFFFFFu;

TEST(Random, IsThePublishedPcg32Sequence) {
    // PCG32 with state seed 42 on stream 54: the reference generator's published output.
    Random::Seed(42);
    const std::uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                      0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (std::uint32_t bits : expected) {
        EXPECT_EQ(bits, Random::NextBits());
    }
}

TEST(Random, AFixedSeedGivesAFixedSequenceOfMappedDraws) {
    Random::Seed(7);
    // Braced initialisers are evaluated from left to right, so the order of the draws is fixed.
    // With the same seed these are the fractions below times 100, rounded down: 0.6419 gives 64
    // and 0.0998 gives 9.
    const int ints[] = {Random::Range(0, 100), Random::Range(0, 100), Random::Range(0, 100),
                        Random::Range(0, 100)};
    EXPECT_EQ((std::array{64, 42, 9, 71}), std::to_array(ints));
    Random::Seed(7);
    const float values[] = {Random::Value(), Random::Value(), Random::Value(), Random::Value()};
    EXPECT_EQ((std::array{0.641917825f, 0.422645539f, 0.0997889116f, 0.716406703f}), std::to_array(values));

    Random::Seed(123);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) {
        first.push_back(Random::Range(-1000, 1000));
    }
    Random::Seed(123);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(first[static_cast<std::size_t>(i)], Random::Range(-1000, 1000)) << i;
    }
    Random::Seed(124);
    // Even a neighbouring seed must differ from the very first value on.
    EXPECT_NE(first[0], Random::Range(-1000, 1000));
}

// The draw is scaled to the width of the range and the fraction dropped: 0x80000000 is half, so 0
// to 10 gives 5, and the largest draw stays just below 10 and gives 9. From INT_MIN to INT_MAX the
// width is 2^32 - 1, which doesn't fit in an int.
TEST_F(RandomRigged, IntRangeExcludesTheUpperBound) {
    struct Case {
        std::uint32_t bits;
        int a;
        int b;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 10, 0},
        {ALL_BITS, 0, 10, 9},
        {0x80000000u, 0, 10, 5},
        {ALL_BITS, -5, -2, -3},
        {0, -5, -2, -5},
        {ALL_BITS, 0, 1, 0},
        {ALL_BITS, INT_MIN, INT_MAX, INT_MAX - 1},
        {0, INT_MIN, INT_MAX, INT_MIN},
    };
    for (const Case& c : cases) {
        Rig({c.bits});
        EXPECT_EQ(c.expected, Random::Range(c.a, c.b)) << c.a << ".." << c.b << " bits " << c.bits;
        EXPECT_EQ(1u, Drawn());
    }
}

TEST_F(RandomRigged, EmptyOrInvertedIntRangeGivesTheLowerArgumentWithoutDrawing) {
    Rig({ALL_BITS});
    EXPECT_EQ(0, Random::Range(0, 0));
    EXPECT_EQ(5, Random::Range(5, 3));
    EXPECT_EQ(-2, Random::Range(-2, -7));
    // Such a call leaves the sequence where it was, so an empty range doesn't shift later results.
    EXPECT_EQ(0u, Drawn());
}

// The top 24 bits are divided by 2^24 - 1, so the largest draw gives exactly 1 and the upper end
// can be reached, unlike with ints. For 0x80000000 that is 8388608 / 16777215, hence 8388608 on a
// range of 16777215.
TEST_F(RandomRigged, FloatRangeReachesBothEnds) {
    struct Case {
        std::uint32_t bits;
        float a;
        float b;
        float expected;
    };
    const Case cases[] = {
        {0, -1.0f, 1.0f, -1.0f},
        {ALL_BITS, -1.0f, 1.0f, 1.0f},
        {0x000000FFu, 2.0f, 3.0f, 2.0f}, // only the top 24 bits count
        {0xFFFFFF00u, 2.0f, 3.0f, 3.0f},
        {0x80000000u, 0.0f, 16777215.0f, 8388608.0f},
        {ALL_BITS, 1.0f, -1.0f, -1.0f}, // inverted: the formula runs from a to b
        {0, 1.0f, -1.0f, 1.0f},
        {ALL_BITS, 4.0f, 4.0f, 4.0f},
        {ALL_BITS, 0.1f, 0.7f, 0.7f},
        // a + (b − a)·1 rounds to 1.42481995 here, past the end; the end is promised.
        {ALL_BITS, 151.853561f, 1.42482376f, 1.42482376f},
    };
    for (const Case& c : cases) {
        Rig({c.bits});
        // Compared exactly, without a tolerance, because the ends must be hit to the bit.
        EXPECT_EQ(c.expected, Random::Range(c.a, c.b)) << c.a << ".." << c.b << " bits " << c.bits;
    }
    Rig({0, ALL_BITS});
    EXPECT_EQ(0.0f, Random::Value());
    EXPECT_EQ(1.0f, Random::Value());
}

// Runs the real generator over many draws: floats may equal either end, also when the arguments
// are inverted, while the int must stay below its upper bound.
TEST(Random, FloatDrawsStayInsideTheirRange) {
    Random::Seed(99);
    for (int i = 0; i < 2000; ++i) {
        const float f = Random::Range(0.1f, 0.7f);
        ASSERT_GE(f, 0.1f);
        ASSERT_LE(f, 0.7f);
        const float g = Random::Range(3.0f, -2.0f);
        ASSERT_GE(g, -2.0f);
        ASSERT_LE(g, 3.0f);
        const int n = Random::Range(-3, 3);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 3);
    }
}

TEST_F(RandomRigged, FreshIdTakesTheHighHalfFirst) {
    Rig({0x01234567u, 0x89ABCDEFu});
    EXPECT_EQ(0x0123456789ABCDEFull, Random::FreshId());
    EXPECT_EQ(2u, Drawn());
}

// Each item takes two draws, the high half first, so five items take ten; ids are drawn once per
// item and not during comparisons. Items a and c tie on 5 and keep their order. Item e has the low
// half 0 but still comes last, as the whole 64 bits count.
TEST_F(RandomRigged, OrderByFreshIdsDrawsInElementOrderAndSortsStably) {
    // Ids (high, low): a = 5, b = 1, c = 5, d = 0, e = 2^32.
    Rig({0, 5, 0, 1, 0, 5, 0, 0, 1, 0});
    std::vector<std::string> items{"a", "b", "c", "d", "e"};
    Random::OrderByFreshIds(items);
    EXPECT_EQ((std::vector<std::string>{"d", "b", "a", "c", "e"}), items);
    EXPECT_EQ(10u, Drawn());
}

TEST_F(RandomRigged, ShuffleSwapsFromTheEnd) {
    struct Case {
        std::uint32_t bits;
        std::array<int, 4> expected;
    };
    const Case cases[] = {
        {0, {2, 3, 4, 1}},        // always index 0: swap(3,0), swap(2,0), swap(1,0)
        {ALL_BITS, {1, 2, 3, 4}}, // always the last allowed index: every swap is with itself
    };
    for (const Case& c : cases) {
        Rig({c.bits});
        std::array<int, 4> items{1, 2, 3, 4};
        Random::Shuffle(std::span(items));
        EXPECT_EQ(c.expected, items);
        // Four items need three draws: position 0 has nothing left to swap with.
        EXPECT_EQ(3u, Drawn());
    }
}

// Starting from abcd, swapping 3 with 2 gives abdc, swapping 2 with 0 gives dbac, and the last
// swap is 1 with itself.
TEST_F(RandomRigged, ShuffleDrawsOneIndexPerPositionBelowIt) {
    // With the draws 1/2, 0, max: i = 3 picks Range(0, 4) = 2, i = 2 picks 0, i = 1 picks 1.
    Rig({0x80000000u, 0, ALL_BITS});
    std::vector<char> items{'a', 'b', 'c', 'd'};
    Random::Shuffle(items);
    EXPECT_EQ((std::vector<char>{'d', 'b', 'a', 'c'}), items);
}

// Draws taken from a rigged source must not advance the real generator: after the inner scope it
// goes on with its second value, as if the 17 had never been asked for.
TEST(Random, ScopedTestSourceLeavesTheGeneratorWhereItWas) {
    Random::Seed(5);
    const std::uint32_t first = Random::NextBits();
    const std::uint32_t second = Random::NextBits();
    Random::Seed(5);
    EXPECT_EQ(first, Random::NextBits());
    {
        Random::ScopedTestSource rig([] { return 17u; });
        EXPECT_EQ(17u, Random::NextBits());
    }
    EXPECT_EQ(second, Random::NextBits());
}

TEST(Random, GeometricDrawsLieOnOrInTheUnitShapes) {
    Random::Seed(11);
    for (int i = 0; i < 500; ++i) {
        // The small margins in both checks allow for float rounding in the points and their
        // lengths.
        ASSERT_LE(Engine::Magnitude(Random::InsideUnitCircle()), 1.0f + 1e-6f);
        ASSERT_NEAR(1.0f, Engine::Magnitude(Random::OnUnitSphere()), 1e-5f);
    }
}

} // namespace
