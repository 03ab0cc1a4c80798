/*
 * Finds which graphics lie under a screen point and keeps the one selected object. The constructor
 * hooks a pointer module into the world's input stage, so that module runs with the stage while
 * this system lives. A raycast walks each enabled screen-space canvas in drawing order, then sorts
 * the hits so that the front one comes first. Selection changes notify the old object, then the
 * new one, and cannot be nested.
 */
#include "engine/gui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gui/BindableControls.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventHandlers.h"
#include "engine/gui/ExecuteEvents.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/PointerInputModule.h"

#include <algorithm>
#include <cmath>

namespace Engine::Gui {

namespace {

EventSystem*& CurrentSlot() {
    static EventSystem* current = nullptr;
    return current;
}

// Carries the canvas's creation id beside the public result, because the sort needs it to separate
// canvases of equal sort order.
struct Hit {
    RaycastResult result;
    std::uint64_t canvasCreation = 0;
};

/// Collects the hits of `canvas`'s own graphics in drawing order; objects under another canvas
/// belong to that one.
void CollectHits(const Object& object, const Canvas& canvas, const Vector3& point, int& depth,
                 std::vector<Hit>& out) {
    if (!object.IsActiveInTree()) {
        return;
    }
    if (Graphic* graphic = object.GetComponent<Graphic>()) {
        // Counted before the hit test, so graphics that are missed or unhittable also take a
        // number and depth stays the position in drawing order.
        const int d = depth++;
        if (graphic->IsHittable() && graphic->ContainsPoint(point)) {
            Hit hit;
            hit.result.object = Ref<Object>(const_cast<Object*>(&object));
            hit.result.graphic = Ref<Graphic>(graphic);
            hit.result.sortOrder = canvas.SortOrder();
            hit.result.depth = d;
            hit.result.screenPosition = Vector2(point.x, point.y);
            hit.canvasCreation = canvas.CreationId();
            out.push_back(std::move(hit));
        }
    }
    for (int i = 0; i < object.ChildCount(); ++i) {
        const Object* child = object.Child(i);
        if (child->GetComponent<Canvas>() != nullptr) {
            continue; // drawn, and hit, as its own canvas
        }
        CollectHits(*child, canvas, point, depth, out);
    }
}

} // namespace

EventSystem::EventSystem(World& world, InputSystem* input) : world_(world) {
    RegisterBindableControls();
    previous_ = CurrentSlot();
    CurrentSlot() = this;
    // Built before the hook is added, since the hook's callback dereferences it.
    module_ = std::make_unique<PointerInputModule>(*this, input, UI_MAP);
    stageHook_ = world_.AddStageHook(World::Stage::Input, [this] { module_->Process(); });
}

EventSystem::~EventSystem() {
    // The callback captures this and uses the module, so it must be gone before the module is
    // reset.
    world_.RemoveStageHook(stageHook_);
    module_.reset();
    if (CurrentSlot() == this) {
        CurrentSlot() = previous_;
    }
}

EventSystem* EventSystem::Current() {
    return CurrentSlot();
}

void EventSystem::SetSelected(Object* object) {
    // Handlers run inside this call; one that selects something else is refused here, which keeps
    // the deselect and select notifications paired.
    if (selecting_) {
        Log::Error("[UI] Attempting to select {0} while already selecting an object",
                   object != nullptr ? object->Name() : std::string("nothing"));
        return;
    }
    if (object != nullptr && object->IsDestroyed()) {
        object = nullptr;
    }
    if (selected_.Get() == object) {
        return;
    }
    // Clears the flag on every way out, including an exception from a handler; otherwise all later
    // selections would be refused.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{selecting_};
    selecting_ = true;
    BaseEvent event;
    Object* old = selected_.Get();
    ExecuteEvents::Execute<IDeselectHandler>(old, event, &IDeselectHandler::OnDeselect);
    // Assigned between the two notifications: OnDeselect still sees the old selection, OnSelect
    // already sees the new one. Both share one event, so a Use() in the first is visible in the
    // second.
    selected_ = Ref<Object>(object);
    ExecuteEvents::Execute<ISelectHandler>(object, event, &ISelectHandler::OnSelect);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const {
    std::vector<Hit> hits;
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) {
        return {};
    }
    const Vector3 point(screen.x, screen.y, 0.0f);
    for (Canvas* canvas : world_.FindAll<Canvas>()) {
        if (!canvas->IsEnabledInTree() || !canvas->IsScreenSpace()) {
            continue;
        }
        int depth = 0;
        CollectHits(canvas->GetObject(), *canvas, point, depth, hits);
    }
    // Reverses drawing order, since what is drawn last lies on top. A hit on a canvas of order 5
    // precedes one of order 0 whatever their depths; at equal order the later-created canvas wins,
    // and within one canvas depth 7 precedes depth 3.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.result.sortOrder != b.result.sortOrder) {
            return a.result.sortOrder > b.result.sortOrder;
        }
        if (a.canvasCreation != b.canvasCreation) {
            return a.canvasCreation > b.canvasCreation;
        }
        return a.result.depth > b.result.depth;
    });
    std::vector<RaycastResult> out;
    out.reserve(hits.size());
    for (Hit& h : hits) {
        out.push_back(std::move(h.result));
    }
    return out;
}

// Collects and sorts every hit to take the first; a miss gives a default-constructed result.
RaycastResult EventSystem::Raycast(Vector2 screen) const {
    std::vector<RaycastResult> all = RaycastAll(screen);
    return all.empty() ? RaycastResult{} : all.front();
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    return module_->Hovered(pointerId) != nullptr;
}

void EventSystem::SetDragThreshold(float pixels) {
    // Zero is accepted; a refused value leaves the previous threshold in place.
    if (!std::isfinite(pixels) || pixels < 0.0f) {
        Log::Warning("[UI] Refused a drag threshold of {0}", pixels);
        return;
    }
    dragThreshold_ = pixels;
}

} // namespace Engine::Gui
