#pragma once
/// Storage for coroutine frames (routines and tasks). A match starts and ends routines all the
/// time (tweens, timers, restarts); their frames come in a handful of sizes, so a freed frame
/// waits on a list of its size class for the next routine of that size instead of going back
/// to the heap. Lists are per thread; a frame larger than the biggest class uses the heap.

#include <cstddef>

namespace Engine::Detail {

struct FramePool {
    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;
};

} // namespace Engine::Detail
