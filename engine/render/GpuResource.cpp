#include "engine/render/GpuResource.h"

namespace Engine::Detail {

namespace {

// Resources can outlive the queue at process exit (statics are torn down in any order), so
// the queue says when it is gone and later reports are dropped.
bool queueAlive = false;

struct GoneQueue {
    std::vector<GpuResourceId> ids;
    GoneQueue() { queueAlive = true; }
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
    gone.swap(Queue().ids);
}

} // namespace Engine::Detail
