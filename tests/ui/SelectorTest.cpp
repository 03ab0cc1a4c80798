/*
 * Checks the index arithmetic of a selector and the text made from squad position flags. Each row
 * of the selector table gets a new object, one action and a listener, and is judged by the
 * resulting index together with what the listener was told.
 */
#include "framework/data/Positions.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/Selector.h"
#include "ui/SquadPosition.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using UI::Selector;

class Selectors : public HeadlessWorld {};

TEST_F(Selectors, StepsWrapAndOutOfRangeIndexesSelectTheFirst) {
    // `max` is a count, not the highest index: with 3 the valid indexes are 0 to 2, so
    // SetSelected(3) falls back to 0. An empty `told` means that the action must not notify.
    struct Case {
        const char* what;
        int max;
        int start;
        void (*act)(Selector&);
        int expected;
        std::vector<int> told;
    } cases[] = {
        {"Next from the last wraps", 3, 2, [](Selector& s) { s.Next(); }, 0, {0}},
        {"Back from the first wraps", 3, 0, [](Selector& s) { s.Back(); }, 2, {2}},
        {"SetSelected past the end", 3, 1, [](Selector& s) { s.SetSelected(3); }, 0, {0}},
        {"SetSelected negative", 3, 1, [](Selector& s) { s.SetSelected(-1); }, 0, {0}},
        {"SetSelected in range", 3, 0, [](Selector& s) { s.SetSelected(2); }, 2, {2}},
        {"silent", 3, 0, [](Selector& s) { s.SetSelectedSilent(1); }, 1, {}},
        {"no choices: Back", 0, 0, [](Selector& s) { s.Back(); }, 0, {}},
        {"no choices: Next", 0, 0, [](Selector& s) { s.Next(); }, 0, {}},
        {"no choices: SetSelected", 0, 0, [](Selector& s) { s.SetSelected(-4); }, 0, {}},
    };
    for (const Case& c : cases) {
        Selector& s = Make(c.what).AddComponent<Selector>();
        s.Max = c.max;
        // Set silently and before the listener is attached, so that `told` holds nothing but the
        // effect of the action.
        s.SetSelectedSilent(c.start);
        std::vector<int> told;
        s.OnSelectionUpdate.AddListener([&told](int i) { told.push_back(i); });
        c.act(s);
        EXPECT_EQ(c.expected, s.CurrentSelected()) << c.what;
        EXPECT_EQ(c.told, told) << c.what;
        // A flag left on after SetSelectedSilent could swallow the next ordinary notification.
        EXPECT_FALSE(s.updateSilently) << c.what;
    }
}

TEST(SquadPositionText, NamesAllAndCombinations) {
    using Data::Positions;
    EXPECT_EQ("ALL", UI::SquadPosition::TextOf(Positions::ParametersCount));
    EXPECT_EQ("ST", UI::SquadPosition::TextOf(Positions::ST));
    // The names follow a fixed order, not the order of the operands: CB | GK reads "GK, CB".
    EXPECT_EQ("GK, CB", UI::SquadPosition::TextOf(Positions::CB | Positions::GK));
    // A value without a name is written as its number, and so is zero, which gives "0" and not an
    // empty text.
    EXPECT_EQ("1", UI::SquadPosition::TextOf(static_cast<Positions>(1)));
    EXPECT_EQ("0", UI::SquadPosition::TextOf(static_cast<Positions>(0)));
}

} // namespace
} // namespace Halvex::Tests
