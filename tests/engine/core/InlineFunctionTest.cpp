// A callable kept in place: it runs what it was given, its captures live exactly as long as it
// holds them (through moves, resets and reassignments), and empty sources make empty callables.

#include "engine/core/InlineFunction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Halvex::Tests {
namespace {

using Small = Engine::InlineFunction<void(), 48>;

/// Counts its live instances, moved-from ones included: each must be ended exactly once.
struct Live {
    static inline int count = 0;
    Live() { ++count; }
    Live(const Live&) { ++count; }
    Live(Live&&) noexcept { ++count; }
    ~Live() { --count; }
};

TEST(InlineFunctionTest, CapturesLiveAsLongAsTheCallableThatHoldsThem) {
    auto held = std::make_shared<int>(0);
    {
        Small a = [live = Live()] {};
        Small b = std::move(a);
        Small c;
        c = std::move(b);
        EXPECT_EQ(1, Live::count) << "each move ends the instance it moved from";
    }
    EXPECT_EQ(0, Live::count);
    {
        Small first = [held] { ++*held; };
        EXPECT_EQ(2, held.use_count());
        Small second = std::move(first);
        EXPECT_FALSE(first) << "moved from: empty";
        EXPECT_EQ(2, held.use_count()) << "moved, not copied";
        second();
        EXPECT_EQ(1, *held);

        Small third;
        third = std::move(second);
        third();
        EXPECT_EQ(2, *held);
        EXPECT_EQ(2, held.use_count());

        // Assigning over a held callable ends the one it held.
        third = [] {};
        EXPECT_EQ(1, held.use_count());
        Small fourth = [held] {};
        fourth = nullptr;
        EXPECT_EQ(1, held.use_count());
        Small fifth = [held] {};
        fifth = std::move(fifth);
        EXPECT_EQ(2, held.use_count()) << "a self-move keeps the callable";
    }
    EXPECT_EQ(1, held.use_count());
}

TEST(InlineFunctionTest, RunsItsCallableWithArgumentsAndKeepsAMutableLambdasState) {
    Engine::InlineFunction<int(int), 32> counter = [calls = 0](int add) mutable { return (calls += 1) * 100 + add; };
    EXPECT_EQ(105, counter(5));
    EXPECT_EQ(207, counter(7));
    Engine::InlineFunction<int(int), 32> moved = std::move(counter);
    EXPECT_EQ(300, moved(0)) << "the state moves with it";

    // A callable holding a further callable and a string, as a restart's completion does.
    std::string seen;
    Engine::InlineFunction<void(), 48> inner = [&seen, name = std::string("a name too long for the string's own buffer")] {
        seen = name;
    };
    Engine::InlineFunction<void(), 80> outer = [inner = std::move(inner)]() mutable {
        Engine::InlineFunction<void(), 48> taken = std::move(inner);
        taken();
    };
    outer();
    EXPECT_EQ("a name too long for the string's own buffer", seen);
}

TEST(InlineFunctionTest, EmptySourcesMakeEmptyCallablesAndCallingOneThrows) {
    const std::function<void()> none;
    void (*nothing)() = nullptr;
    const Small cases[] = {Small(), Small(nullptr), Small(none), Small(nothing)};
    for (const Small& c : cases) {
        EXPECT_FALSE(c);
        EXPECT_THROW(c(), std::bad_function_call);
    }
    int calls = 0;
    const Small wrapped(std::function<void()>([&calls] { ++calls; }));
    ASSERT_TRUE(wrapped);
    wrapped();
    EXPECT_EQ(1, calls);
}

} // namespace
} // namespace Halvex::Tests
