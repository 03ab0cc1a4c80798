#include "engine/physics/BulletMemory.h"

#include "engine/async/BlockPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstring>

namespace Engine::Physics::Detail {

namespace {
// Bullet frees by pointer alone, so each block starts with the size it was taken at; 16 bytes
// of header keep what follows as aligned as malloc's blocks.
constexpr std::size_t HEADER = 16;
} // namespace

void* AllocatePooled(std::size_t size) {
    const std::size_t total = size + HEADER;
    auto* block = static_cast<std::byte*>(Engine::Detail::BlockPool::Allocate(total));
    std::memcpy(block, &total, sizeof total);
    return block + HEADER;
}

void FreePooled(void* memory) {
    if (memory == nullptr) {
        return;
    }
    std::byte* block = static_cast<std::byte*>(memory) - HEADER;
    std::size_t total = 0;
    std::memcpy(&total, block, sizeof total);
    Engine::Detail::BlockPool::Free(block, total);
}

void UsePooledBulletMemory() {
    btAlignedAllocSetCustom(&AllocatePooled, &FreePooled);
}

} // namespace Engine::Physics::Detail
