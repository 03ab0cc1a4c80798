// The broad phase that skips the work of an update that changes nothing: given the same calls,
// it must end each step in the state Bullet's own ends in (the stage lists the tree's sets are
// fed from, the update count, the pairs and their order), or the next steps pair differently.

#include "engine/physics/Simulation.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Engine::Physics::Detail::Broadphase;

/// What of a broad phase the coming steps depend on, as text.
std::string StateOf(btDbvtBroadphase& bp) {
    std::string out = "calls " + std::to_string(bp.m_updates_call) + " done " + std::to_string(bp.m_updates_done) +
                      " leaves " + std::to_string(bp.m_sets[0].m_leaves) + "/" + std::to_string(bp.m_sets[1].m_leaves);
    for (int stage = 0; stage <= btDbvtBroadphase::STAGECOUNT; ++stage) {
        out += " | stage " + std::to_string(stage) + ":";
        for (const btDbvtProxy* p = bp.m_stageRoots[stage]; p != nullptr; p = p->links[1]) {
            out += " " + std::to_string(p->m_uniqueId) + " [" + std::to_string(p->m_aabbMin.x()) + " " +
                   std::to_string(p->m_aabbMax.x()) + "]";
        }
    }
    btBroadphasePairArray& pairs = bp.getOverlappingPairCache()->getOverlappingPairArray();
    out += " | pairs:";
    for (int i = 0; i < pairs.size(); ++i) {
        out += " " + std::to_string(pairs[i].m_pProxy0->m_uniqueId) + "-" + std::to_string(pairs[i].m_pProxy1->m_uniqueId);
    }
    return out;
}

/// Boxes of 1 m along x, some moving, some given their bounds again each step, one left alone
/// for a while (so it moves to the fixed set) and then given its bounds again.
template <class Phase> std::vector<std::string> Play() {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    Phase bp;
    std::vector<btBroadphaseProxy*> proxies;
    auto box = [](float x) { return std::pair{btVector3(x, 0, 0), btVector3(x + 1, 1, 1)}; };
    for (int i = 0; i < 6; ++i) {
        auto [min, max] = box(1.5f * static_cast<float>(i));
        proxies.push_back(bp.createProxy(min, max, BOX_SHAPE_PROXYTYPE, nullptr, btBroadphaseProxy::DefaultFilter,
                                         btBroadphaseProxy::AllFilter, &dispatcher));
    }
    std::vector<std::string> states;
    for (int step = 0; step < 12; ++step) {
        for (int i = 0; i < 6; ++i) {
            const bool alone = i == 5 && step >= 2 && step < 7;
            if (alone) {
                continue;
            }
            // Proxies 0 and 1 walk toward each other and apart; the rest stand.
            float x = 1.5f * static_cast<float>(i);
            if (i < 2) {
                x += (i == 0 ? 0.08f : -0.08f) * static_cast<float>(step < 6 ? step : 12 - step);
            }
            auto [min, max] = box(x);
            bp.setAabb(proxies[static_cast<size_t>(i)], min, max, &dispatcher);
            if (i == 3) {
                // Given again within the step, as a query's sync and the step both do.
                bp.setAabb(proxies[3], min, max, &dispatcher);
            }
        }
        bp.calculateOverlappingPairs(&dispatcher);
        states.push_back(StateOf(bp));
    }
    for (btBroadphaseProxy* p : proxies) {
        bp.destroyProxy(p, &dispatcher);
    }
    return states;
}

TEST(BroadphaseTest, AnUpdateWithinTheLeafLeavesBulletsState) {
    // The leaves' margin is Bullet's process-wide setting: with Bullet's 5 cm the walkers leave
    // their leaves every step, with the game's 30 cm they mostly stay inside.
    const btScalar kept = gDbvtMargin;
    for (const btScalar margin : {btScalar(0.05), Engine::Physics::Detail::BROADPHASE_MARGIN}) {
        SCOPED_TRACE(margin);
        gDbvtMargin = margin;
        const std::vector<std::string> bullet = Play<btDbvtBroadphase>();
        const std::vector<std::string> ours = Play<Broadphase>();
        ASSERT_EQ(bullet.size(), ours.size());
        for (size_t i = 0; i < bullet.size(); ++i) {
            EXPECT_EQ(bullet[i], ours[i]) << "after step " << i;
        }
        // The scene does what it is for: the lone proxy reaches the fixed set, a pair is made.
        EXPECT_NE(bullet[5].find("stage 2: 6 ["), std::string::npos) << bullet[5];
        EXPECT_NE(bullet[5].find("pairs: 1-2"), std::string::npos) << bullet[5];
    }
    gDbvtMargin = kept;
}

} // namespace
} // namespace Halvex::Tests
