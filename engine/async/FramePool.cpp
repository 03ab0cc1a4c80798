#include "engine/async/FramePool.h"

#include <array>
#include <new>

namespace Engine::Detail {

namespace {
constexpr std::size_t GRAIN = 64;
constexpr std::size_t CLASSES = 64; // frames up to 4 KiB

struct FreeFrame {
    FreeFrame* next;
};

struct FreeLists {
    std::array<FreeFrame*, CLASSES> heads{};
    ~FreeLists();
};

// Frames destroyed after the lists (a routine ending during thread exit) go straight back to
// the heap; a plain flag outlives the lists, as it has no destructor.
thread_local bool listsGone = false;
thread_local FreeLists lists;

FreeLists::~FreeLists() {
    listsGone = true;
    for (FreeFrame*& head : heads) {
        while (head != nullptr) {
            FreeFrame* next = head->next;
            ::operator delete(static_cast<void*>(head));
            head = next;
        }
    }
}

/// The size class of `size` (1 for 1..64 bytes), or 0 when it is not pooled.
std::size_t ClassOf(std::size_t size) {
    const std::size_t c = (size + GRAIN - 1) / GRAIN;
    return c >= 1 && c <= CLASSES ? c : 0;
}
} // namespace

void* FramePool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c == 0 || listsGone) {
        return ::operator new(size);
    }
    FreeFrame*& head = lists.heads[c - 1];
    if (head != nullptr) {
        FreeFrame* frame = head;
        head = frame->next;
        return frame;
    }
    return ::operator new(c * GRAIN);
}

void FramePool::Free(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c == 0 || listsGone) {
        ::operator delete(frame);
        return;
    }
    FreeFrame* f = static_cast<FreeFrame*>(frame);
    f->next = lists.heads[c - 1];
    lists.heads[c - 1] = f;
}

} // namespace Engine::Detail
