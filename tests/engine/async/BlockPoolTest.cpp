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

// Stocking tops a class up to the count asked (never takes blocks away, never touches another
// class), and the stocked blocks are what the next allocations of that class get.
TEST(BlockPool, ReserveTopsOneClassUpToItsCount) {
    // A class no other test of this program uses, so its list starts as this test leaves it.
    const std::size_t size = 3000;
    const std::size_t neighbour = size + BlockPool::GRAIN;
    const std::size_t before = BlockPool::FreeCount(size);
    const std::size_t neighbourBefore = BlockPool::FreeCount(neighbour);
    const struct {
        std::size_t ask;
        std::size_t waiting;
    } cases[] = {{before + 3, before + 3}, {before + 1, before + 3}, {before + 5, before + 5}};
    for (const auto& c : cases) {
        BlockPool::Reserve(size, c.ask);
        EXPECT_EQ(c.waiting, BlockPool::FreeCount(size)) << "asked for " << c.ask;
        EXPECT_EQ(c.waiting, BlockPool::FreeCount(size - 1)) << "one class for every size in it";
    }
    EXPECT_EQ(neighbourBefore, BlockPool::FreeCount(neighbour));

    std::vector<Block> taken;
    for (std::size_t i = 0; i < before + 5; ++i) {
        taken.push_back(Block{BlockPool::Allocate(size), size, static_cast<unsigned char>(i + 1)});
        Fill(taken.back());
    }
    EXPECT_EQ(0u, BlockPool::FreeCount(size)) << "the stocked blocks serve the allocations";
    std::set<void*> addresses;
    for (const Block& b : taken) {
        EXPECT_TRUE(Intact(b));
        EXPECT_TRUE(addresses.insert(b.p).second) << "one block given out twice";
        BlockPool::Free(b.p, b.size);
    }

    BlockPool::Reserve(BlockPool::LARGEST + 1, 4);
    EXPECT_EQ(0u, BlockPool::FreeCount(BlockPool::LARGEST + 1)) << "a size the pool does not keep";
}

} // namespace
} // namespace Halvex::Tests
