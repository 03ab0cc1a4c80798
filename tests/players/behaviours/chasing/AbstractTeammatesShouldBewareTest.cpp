/*
 * Tests how defenders are paired with opponents to mark. Each home player is asked on his own
 * through ShouldIBeware, and Pairs gathers the answers in list order, so an index in the result is
 * a place in homePlayers. Pairing goes by rank: the deepest defender gets the most advanced
 * threat, the next deepest the next one, up to three pairs, with keepers left out on both sides.
 */
#include "players/behaviours/chasing/AbstractTeammatesShouldBeware.h"

#include "tests/players/behaviours/chasing/PitchFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Data::Positions;

// Behave is stubbed only to make the abstract class usable; the tests call the inherited
// ShouldIBeware directly.
class Marker : public Players::Behaviours::AbstractTeammatesShouldBeware {
public:
    bool Behave(bool) override { return false; }
};

class MarkingPairs : public PitchFixture {
protected:
    /// Pairs of the home players (in their list order) with `ignoreOffside`.
    std::vector<PlayerBase*> Pairs(bool ignoreOffside) {
        std::vector<PlayerBase*> pairs;
        for (PlayerBase* p : homePlayers) {
            Marker marker;
            const auto [marks, opponent] = Ready(marker, *p).ShouldIBeware(ignoreOffside);
            // The flag and the pointer must agree: a player marks exactly when he is given an
            // opponent.
            EXPECT_EQ(marks, opponent != nullptr);
            pairs.push_back(opponent);
        }
        return pairs;
    }
};

TEST_F(MarkingPairs, TheDeepestDefendersTakeTheMostAdvancedOpponentsThreeAtMost) {
    // Home defends x = 0: the keeper, then five outfield players listed out of depth order.
    Player(*home, {2, 0, 30}, Positions::GK);
    PlayerBase& d30 = Player(*home, {30, 0, 30});
    PlayerBase& d10 = Player(*home, {10, 0, 30});
    PlayerBase& d40 = Player(*home, {40, 0, 30});
    PlayerBase& d20 = Player(*home, {20, 0, 30});
    PlayerBase& d15 = Player(*home, {15, 0, 20});
    // Away attacks toward x = 0: the one at x = 10 is the most advanced.
    Player(*away, {98, 0, 30}, Positions::GK);
    PlayerBase& a25 = Player(*away, {25, 0, 30}, Positions::ST);
    PlayerBase& a10 = Player(*away, {10, 0, 30}, Positions::ST);
    PlayerBase& a40 = Player(*away, {40, 0, 30}, Positions::ST);
    PlayerBase& a15 = Player(*away, {15, 0, 30}, Positions::ST);

    // By depth the defenders at x 10, 15, 20, 30 and 40 have indexes 2, 5, 4, 1 and 3.
    const std::vector<PlayerBase*> pairs = Pairs(false);
    EXPECT_EQ(nullptr, pairs[0]) << "the keeper";
    EXPECT_EQ(&a10, pairs[2]) << "the deepest (x 10)";
    EXPECT_EQ(&a15, pairs[5]) << "the second (x 15)";
    EXPECT_EQ(&a25, pairs[4]) << "the third (x 20)";
    // The threat at x = 40 is still free here, so it is the limit of three that leaves him out,
    // not a lack of opponents.
    EXPECT_EQ(nullptr, pairs[1]) << "the fourth (x 30) gets none";
    EXPECT_EQ(nullptr, pairs[3]);
    (void)d30, (void)d10, (void)d40, (void)d20, (void)d15, (void)a40;

    // A threat standing offside is left out unless asked to ignore offside.
    a10.IsInOffside = true;
    const std::vector<PlayerBase*> onside = Pairs(false);
    EXPECT_EQ(&a15, onside[2]);
    EXPECT_EQ(&a25, onside[5]);
    // Rank decides, not nearness: the threat at x = 40 goes to the defender at x = 20, although
    // another stands right beside him at x = 40.
    EXPECT_EQ(&a40, onside[4]);
    EXPECT_EQ(&a10, Pairs(true)[2]);
}

TEST_F(MarkingPairs, FewerThreatsGiveFewerPairs) {
    PlayerBase& deep = Player(*home, {10, 0, 30});
    Player(*home, {20, 0, 30});
    PlayerBase& threat = Player(*away, {30, 0, 30}, Positions::ST);
    Player(*away, {95, 0, 30}, Positions::GK);
    // The away keeper is no threat, which leaves one opponent for two defenders.
    const std::vector<PlayerBase*> pairs = Pairs(false);
    EXPECT_EQ(&threat, pairs[0]);
    EXPECT_EQ(nullptr, pairs[1]);
    (void)deep;

    awayPlayers.clear();
    EXPECT_EQ((std::vector<PlayerBase*>{nullptr, nullptr}), Pairs(false)) << "no opponents";
}

} // namespace
} // namespace Halvex::Tests
