// The physics library's memory comes from recycled blocks: a block it frees serves its next
// request of the same size, and the size kept with each block sends it back to its own class.

#include "engine/physics/BulletMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Halvex::Tests {
namespace {

using Engine::Physics::Detail::AllocatePooled;
using Engine::Physics::Detail::FreePooled;

TEST(BulletMemoryTest, AFreedBlockServesTheNextRequestOfItsSizeOnly) {
    struct Case {
        std::size_t freed;
        std::size_t next;
        bool same;
    };
    // Sizes of the kind Bullet asks for: a proxy or a shape, a body.
    const Case cases[] = {
        {96, 96, true}, {96, 90, true}, {500, 500, true}, {96, 500, false}, {500, 96, false},
    };
    for (const Case& c : cases) {
        void* first = AllocatePooled(c.freed);
        std::memset(first, 0xab, c.freed);
        FreePooled(first);
        void* second = AllocatePooled(c.next);
        std::memset(second, 0xcd, c.next);
        EXPECT_EQ(second == first, c.same) << c.freed << " then " << c.next;
        FreePooled(second);
    }
}

TEST(BulletMemoryTest, BlocksAreAlignedAsMallocsAndNullIsIgnored) {
    for (std::size_t size : {1u, 24u, 100u, 4000u, 10000u}) {
        void* block = AllocatePooled(size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
        FreePooled(block);
    }
    FreePooled(nullptr);
}

} // namespace
} // namespace Halvex::Tests
