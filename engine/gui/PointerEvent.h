#pragma once
/// What the UI event system hands to pointer handlers: one record per pointer (the mouse, or
/// one finger of a touchscreen) and button, kept from the press to the release so that a
/// handler sees where the press began, what was pressed and what is being dragged.
///
/// Objects are handles: a record outlives objects destroyed during a drag and then reads them
/// as empty. Positions are screen pixels, origin bottom-left.

#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"

#include <vector>

namespace Engine {
class Object;
}

namespace Engine::Gui {

class Graphic;
class EventSystem;

enum class PointerButton { Left, Right, Middle };

/// The topmost graphic under a screen point.
struct RaycastResult {
    Ref<Object> object;
    Ref<Graphic> graphic;
    /// The canvas's sort order and the graphic's place in its draw order (higher: on top).
    int sortOrder = 0;
    int depth = 0;
    Vector2 screenPosition{0.0f};

    bool IsValid() const { return object.IsAlive(); }
};

class PointerEvent {
public:
    /// The mouse's id; fingers are 0–9.
    static constexpr int MOUSE_ID = -1;

    PointerEvent() = default;
    explicit PointerEvent(EventSystem* system) : system_(system) {}

    /// The event system that made the record (null for a record made without one).
    EventSystem* System() const { return system_; }

    int pointerId = MOUSE_ID;
    PointerButton button = PointerButton::Left;
    bool isTouch = false;

    Vector2 position{0.0f};
    /// The move since the last notification of this pointer.
    Vector2 delta{0.0f};
    Vector2 pressPosition{0.0f};
    /// Wheel notches this frame (x sideways, y away from the user).
    Vector2 scrollDelta{0.0f};

    /// The object the pointer is over (its topmost graphic's), and every object it has entered.
    Ref<Object> pointerEnter;
    std::vector<Ref<Object>> hovered;
    /// The handler that took the press (a pointer-down handler, or else a click handler), and
    /// the object under the pointer at the press.
    Ref<Object> pointerPress;
    Ref<Object> rawPointerPress;
    /// The drag handler found at the press, and whether dragging has begun.
    Ref<Object> pointerDrag;
    bool dragging = false;
    /// Cleared once a drag passes to another handler than the pressed one: no click then.
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0.0;

    RaycastResult currentRaycast;
    RaycastResult pressRaycast;

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
    bool IsScrolling() const { return scrollDelta.x != 0.0f || scrollDelta.y != 0.0f; }

    /// A handler that took the event marks it used (the scroll view's own scrolling, say).
    void Use() { used_ = true; }
    bool IsUsed() const { return used_; }
    void Reset() { used_ = false; }

private:
    EventSystem* system_ = nullptr;
    bool used_ = false;
};

} // namespace Engine::Gui
