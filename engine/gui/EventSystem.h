#pragma once
/// The UI event system of a world: the selected object, the pointer raycasts, and the pointer
/// module that turns the "UI" map's pointer actions into pointer notifications in phase 1.
///
/// Raycasts go through every active screen-space canvas, topmost first (higher sort order,
/// then the canvas created later), and in a canvas through its graphics in drawing order (a
/// child above its parent, a later sibling above an earlier one): the first graphic that is
/// hittable (a raycast target under canvas groups that all block rays) and contains the point
/// (inside every mask above it) is the hit. World-space canvases take no pointer rays.
///
/// It has no keyboard or gamepad navigation or submit of its own: the focus system does that.
/// `EventSystem::Current()` is the most recently made system that is still alive. Make it after
/// the input system and destroy it before. Main thread only.

#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/gui/PointerEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class InputSystem;
class Object;
class World;
} // namespace Engine

namespace Engine::Gui {

class PointerInputModule;

class EventSystem {
public:
    /// Pixels a pressed pointer moves from the press before a drag begins.
    static constexpr float DRAG_THRESHOLD_PIXELS = 10.0f;
    /// The map the pointer module copies.
    static constexpr const char* UI_MAP = "UI";

    /// With an input system, the pointer module reads the always-on copy of its "UI" map;
    /// without one (or without that map, which is logged) pointers reach the UI only through
    /// `PointerModule()`'s feed.
    EventSystem(World& world, InputSystem* input);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* Current();
    World& GetWorld() const { return world_; }

    // Selection -------------------------------------------------------------------------------
    Object* CurrentSelected() const { return selected_.Get(); }
    /// Sends the deselect notification to the old object, then the select notification to the
    /// new one. A change asked for while one is under way is refused (and logged).
    void SetSelected(Object* object);
    void ClearSelected() { SetSelected(nullptr); }
    bool AlreadySelecting() const { return selecting_; }

    /// A fresh pointer record of this system (the mouse's, at the origin).
    PointerEvent MakePointerEvent() { return PointerEvent(this); }

    // Raycasts ---------------------------------------------------------------------------------
    /// Every hit under a screen point (pixels, origin bottom-left), topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screen) const;
    /// The topmost hit; invalid when nothing is hit.
    RaycastResult Raycast(Vector2 screen) const;
    /// Whether the pointer `pointerId` is over a hittable graphic now.
    bool IsPointerOverUI(int pointerId = PointerEvent::MOUSE_ID) const;

    float DragThreshold() const { return dragThreshold_; }
    /// Pixels; a value that is not finite or below 0 is refused.
    void SetDragThreshold(float pixels);

    PointerInputModule& PointerModule() const { return *module_; }

private:
    World& world_;
    std::unique_ptr<PointerInputModule> module_;
    Ref<Object> selected_;
    bool selecting_ = false;
    float dragThreshold_ = DRAG_THRESHOLD_PIXELS;
    int stageHook_ = -1;
    EventSystem* previous_ = nullptr;
};

} // namespace Engine::Gui
