/*
 * Exercises a fixed-size history that puts the newest member first and pushes the oldest out.
 * Pointers and object references are filtered when the members are read, so an empty or destroyed
 * one is left out though it has used a slot. Enumeration values have no empty state, so unfilled
 * slots are listed as the value zero.
 */
#include "framework/matchutilities/LimitedCollection.h"

#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>
#include <string>

namespace Halvex::Tests {
namespace {

using Halvex::MatchEngine::Utilities::LimitedCollection;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class Shown { PlayerToWatch = 0, Passes = 1, Shots = 2 };

TEST(LimitedCollection, KeepsTheNewestFirstAndDropsTheOldest) {
    const std::string a = "A", b = "B", c = "C", d = "D";
    LimitedCollection<const std::string*> recent(3);
    EXPECT_THAT(recent.Members(), IsEmpty());
    recent.Add(&a);
    EXPECT_THAT(recent.Members(), ElementsAre(&a)) << "empty slots are left out";
    recent.Add(&b);
    recent.Add(&c);
    recent.Add(&d);
    EXPECT_THAT(recent.Members(), ElementsAre(&d, &c, &b));
    recent.Add(nullptr); // an empty member takes a slot and pushes the oldest out
    EXPECT_THAT(recent.Members(), ElementsAre(&d, &c));
    recent.Clear();
    EXPECT_THAT(recent.Members(), IsEmpty());
}

TEST(LimitedCollection, ListsEveryEnumerationSlotWithNeverFilledSlotsAsZero) {
    LimitedCollection<Shown> shown(2);
    EXPECT_THAT(shown.Members(), ElementsAre(Shown::PlayerToWatch, Shown::PlayerToWatch));
    shown.Add(Shown::Shots);
    EXPECT_THAT(shown.Members(), ElementsAre(Shown::Shots, Shown::PlayerToWatch));
    shown.Add(Shown::Passes);
    // The two slots go from Passes, Shots to Shots, Passes: the older Shots falls off as the new
    // one enters.
    shown.Add(Shown::Shots);
    EXPECT_THAT(shown.Members(), ElementsAre(Shown::Shots, Shown::Passes));
    shown.Clear();
    EXPECT_THAT(shown.Members(), ElementsAre(Shown::PlayerToWatch, Shown::PlayerToWatch));
}

TEST(LimitedCollection, ACapacityOfZeroStaysEmpty) {
    LimitedCollection<Shown> none(0);
    none.Add(Shown::Shots);
    EXPECT_THAT(none.Members(), IsEmpty());
    EXPECT_THROW(LimitedCollection<Shown>(-1), std::invalid_argument);
}

class LimitedCollectionOfObjects : public HeadlessWorld {};

TEST_F(LimitedCollectionOfObjects, ADestroyedMemberCountsAsEmpty) {
    LimitedCollection<Engine::Ref<Engine::Object>> markers(3);
    Engine::Ref<Engine::Object> first(&Make("first"));
    Engine::Ref<Engine::Object> second(&Make("second"));
    markers.Add(first);
    markers.Add(second);
    // Nothing tells the collection about this; the reference stops counting because its object is
    // gone by the time the members are read.
    Engine::Destroy(first.Get());
    EXPECT_THAT(markers.Members(), ElementsAre(second));
}

} // namespace
} // namespace Halvex::Tests
