#pragma once
/// Bullet takes its memory through an allocation hook of its own (malloc by default). Its
/// bodies, shapes and broadphase proxies come and go whenever a collider is switched on or off
/// or a body turns kinematic in play, so the hook is pointed at the engine's block pool: a block
/// Bullet frees waits for the next one of its size, and the heap is touched only when a size
/// class runs dry (or for blocks past the pool's largest class).

#include <cstddef>

namespace Engine::Physics::Detail {

/// Points Bullet's allocator at the block pool. It must run before Bullet allocates anything
/// (every simulation calls it first); calling it again changes nothing.
void UsePooledBulletMemory();

/// The hook's two halves: a block of at least `size` bytes, aligned as malloc aligns, and its
/// return to the pool (null is ignored).
void* AllocatePooled(std::size_t size);
void FreePooled(void* memory);

} // namespace Engine::Physics::Detail
