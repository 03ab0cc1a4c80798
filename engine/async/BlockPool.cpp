#include "engine/async/BlockPool.h"

#include <array>
#include <new>

namespace Engine::Detail {

namespace {
constexpr std::size_t GRAIN = BlockPool::GRAIN;
constexpr std::size_t CLASSES = BlockPool::LARGEST / GRAIN;

struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    std::array<FreeBlock*, CLASSES> heads{};
    ~FreeLists();
};

// Blocks freed after the lists (a routine ending during thread exit) go straight back to the
// heap; a plain flag outlives the lists, as it has no destructor.
thread_local bool listsGone = false;
thread_local FreeLists lists;

FreeLists::~FreeLists() {
    listsGone = true;
    for (FreeBlock*& head : heads) {
        while (head != nullptr) {
            FreeBlock* next = head->next;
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

void* BlockPool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c == 0 || listsGone) {
        return ::operator new(size);
    }
    FreeBlock*& head = lists.heads[c - 1];
    if (head != nullptr) {
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
    return ::operator new(c * GRAIN);
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c == 0 || listsGone) {
        ::operator delete(block);
        return;
    }
    FreeBlock* f = static_cast<FreeBlock*>(block);
    f->next = lists.heads[c - 1];
    lists.heads[c - 1] = f;
}

void BlockPool::Reserve(std::size_t size, std::size_t count) {
    const std::size_t c = ClassOf(size);
    if (c == 0 || listsGone) {
        return;
    }
    for (std::size_t waiting = FreeCount(size); waiting < count; ++waiting) {
        Free(::operator new(c * GRAIN), c * GRAIN);
    }
}

std::size_t BlockPool::FreeCount(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c == 0 || listsGone) {
        return 0;
    }
    std::size_t n = 0;
    for (const FreeBlock* b = lists.heads[c - 1]; b != nullptr; b = b->next) {
        ++n;
    }
    return n;
}

} // namespace Engine::Detail
