#include "engine/render/GpuResource.h"

#include <cstddef>

namespace Engine::Detail {

namespace {

// Resources can outlive the queue at process exit (statics are torn down in any order), so
// the queue says when it is gone and later reports are dropped.
bool queueAlive = false;

/// Resources going in one frame: a few, a few dozen when a scene's objects go. The queue and
/// the renderer's list it is traded with each get this room, so that a frame of play that
/// lets a mesh go allocates nothing; more still fit.
constexpr std::size_t GONE_ROOM = 256;

struct GoneQueue {
    std::vector<GpuResourceId> ids;
    GoneQueue() {
        ids.reserve(GONE_ROOM);
        queueAlive = true;
    }
    ~GoneQueue() { queueAlive = false; }
};

GoneQueue& Queue() {
    static GoneQueue queue;
    return queue;
}

GpuResourceId counter = 0;

} // namespace

GpuResourceId GpuResources::NewId() {
    Queue(); // made before any resource, so it is torn down after them where possible
    return ++counter;
}

void GpuResources::Gone(GpuResourceId id) {
    if (queueAlive) {
        Queue().ids.push_back(id);
    }
}

void GpuResources::TakeGone(std::vector<GpuResourceId>& gone) {
    gone.clear();
    gone.reserve(GONE_ROOM);
    gone.swap(Queue().ids);
}

} // namespace Engine::Detail
