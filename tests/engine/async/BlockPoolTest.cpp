#include "engine/async/BlockPool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace Halvex::Tests {
namespace {

using Engine::Detail::BlockPool;

struct Block {
    void* p;
    std::size_t size;
    unsigned char fill;
};

void Fill(const Block& b) {
    std::memset(b.p, b.fill, b.size);
}

bool Intact(const Block& b) {
    const auto* bytes = static_cast<const unsigned char*>(b.p);
    for (std::size_t i = 0; i < b.size; ++i) {
        if (bytes[i] != b.fill) {
            return false;
        }
    }
    return true;
}

// Recycled blocks must never be handed to two live owners: fill every live block, free some,
// take more of the same and other sizes, and every live block keeps its own bytes.
TEST(BlockPool, AReusedBlockBelongsToOneOwnerAtATime) {
    const std::size_t sizes[] = {1, 24, 64, 65, 200, 4096, 5000};
    std::vector<Block> live;
    unsigned char fill = 1;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t size : sizes) {
            for (int k = 0; k < 3; ++k) {
                live.push_back(Block{BlockPool::Allocate(size), size, fill++});
                Fill(live.back());
            }
        }
        // Free every other block, newest first, so the lists hold several blocks each.
        std::vector<Block> kept;
        for (std::size_t i = 0; i < live.size(); ++i) {
            if (i % 2 == 0) {
                BlockPool::Free(live[i].p, live[i].size);
            } else {
                kept.push_back(live[i]);
            }
        }
        live = kept;
        std::set<void*> addresses;
        for (const Block& b : live) {
            EXPECT_TRUE(Intact(b)) << "a block of " << b.size << " bytes was overwritten";
            EXPECT_TRUE(addresses.insert(b.p).second) << "one block given out twice";
            EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(b.p) % alignof(std::max_align_t));
        }
    }
    for (const Block& b : live) {
        BlockPool::Free(b.p, b.size);
    }
}

} // namespace
} // namespace Halvex::Tests
