/*
 * Hands out and retires the slots behind handles, keeping them in one function-local table and
 * mirroring its address and size into static fields that the inline liveness check reads.
 */
#include "engine/core/Handle.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine::Detail {

namespace {

using Slot = HandleTable::Slot;

struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 is "none" and never alive
    std::vector<std::uint32_t> free;
};

Table& TheTable() {
    static Table table;
    return table;
}

} // namespace

HandleId HandleTable::Allocate() {
    Table& t = TheTable();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].alive = true;
    // push_back may have moved the storage, so the view is renewed before the id leaves; a stale
    // pointer would break IsAlive.
    slots_ = t.slots.data();
    slotCount_ = static_cast<std::uint32_t>(t.slots.size());
    return HandleId{index, t.slots[index].generation};
}

void HandleTable::Release(HandleId id) {
    Table& t = TheTable();
    if (id.index == 0 || id.index >= t.slots.size()) {
        return;
    }
    Slot& s = t.slots[id.index];
    // A repeated release of one id stops here, so its index can't enter the free list twice.
    if (!s.alive || s.generation != id.generation) {
        return;
    }
    s.alive = false;
    // Slot 1 released at generation 1 is next handed out as {1, 2}, and an old {1, 1} stays empty.
    ++s.generation;
    ++releaseCount_;
    t.free.push_back(id.index);
}

HandleId HandleOfObject(const Object* object) {
    return object ? object->Handle() : HandleId{};
}
HandleId HandleOfComponent(const Component* component) {
    return component ? component->Handle() : HandleId{};
}

} // namespace Engine::Detail
