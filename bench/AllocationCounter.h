#pragma once
// A counting global operator new for a benchmark executable, and the tally of the heap
// allocations made inside match frames once play has started. Include it in exactly one
// source file of the executable: it replaces the program's operator new and delete.

#include "engine/core/FrameProbe.h"
#include "match/MatchManager.h"
#include "match/MatchStatus.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace Bench {

inline std::atomic<std::uint64_t> allocationCount{0};

inline void* CountedAllocate(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

inline void* CountedAllocateAligned(std::size_t size, std::align_val_t align) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) {
        return p;
    }
    throw std::bad_alloc();
}

/// Allocations inside the frames from the first frame in which the match is playing on.
class PlayFrameAllocations {
public:
    /// At the start of a frame: play has started once the current match reads Playing.
    void FrameBegins() {
        const Halvex::MatchEngine::MatchManager* match = Halvex::MatchEngine::MatchManager::Current();
        inPlay_ = inPlay_ || (match != nullptr && Halvex::MatchEngine::HasFlag(
                                                      match->MatchFlags, Halvex::MatchEngine::MatchStatus::Playing));
        atStart_ = allocationCount.load(std::memory_order_relaxed);
    }
    void FrameEnds() {
        if (!inPlay_) {
            return;
        }
        const std::uint64_t n = allocationCount.load(std::memory_order_relaxed) - atStart_;
        ++frames_;
        allocations_ += n;
        most_ = n > most_ ? n : most_;
        none_ += n == 0 ? 1 : 0;
    }
    std::uint64_t Frames() const { return frames_; }
    std::uint64_t Allocations() const { return allocations_; }
    std::uint64_t Most() const { return most_; }
    std::uint64_t FramesWithNone() const { return none_; }
    double PerFrame() const { return frames_ > 0 ? static_cast<double>(allocations_) / static_cast<double>(frames_) : 0.0; }

private:
    bool inPlay_ = false;
    std::uint64_t atStart_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t allocations_ = 0;
    std::uint64_t most_ = 0;
    std::uint64_t none_ = 0;
};

} // namespace Bench

void* operator new(std::size_t size) {
    return Bench::CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return Bench::CountedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return Bench::CountedAllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return Bench::CountedAllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
