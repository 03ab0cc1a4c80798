#pragma once
/// The pointer half of the UI event system: it reads "Point", "Click", "RightClick",
/// "MiddleClick", "ScrollWheel" and "Cancel" from the input system's always-on copy of the
/// "UI" map (so pointers work whatever map the players use, the match map included), queues
/// what they report, and in phase 1, after the players' actions, turns the queue into pointer
/// notifications in the order the changes came.
///
/// Per pointer (the mouse, and each finger of a touchscreen): enter and exit as the object
/// under it changes (a finger enters at its press and exits at its release); down on the
/// nearest down handler (or click handler) at the press; up on that handler at the release,
/// and click when the click handler under the release is the one pressed; the drag handler
/// found at the press gets begin drag once the pointer has moved the drag threshold, then drag
/// with every move, and end drag at the release; the wheel scrolls the nearest scroll handler.
/// A press also clears the selection unless it lands on the selected object.

#include "engine/core/MathTypes.h"
#include "engine/gui/PointerEvent.h"
#include "engine/input/InputActionEvent.h"

#include <array>
#include <string_view>
#include <vector>

namespace Engine {
class InputAction;
class InputSystem;
class Object;
} // namespace Engine

namespace Engine::Gui {

class EventSystem;

class PointerInputModule {
public:
    PointerInputModule(EventSystem& system, InputSystem* input, std::string_view mapName);
    ~PointerInputModule();
    PointerInputModule(const PointerInputModule&) = delete;
    PointerInputModule& operator=(const PointerInputModule&) = delete;

    /// Whether it found the map and its pointer actions.
    bool IsReadingInput() const { return !subscriptions_.empty(); }

    // The feed (the actions' callbacks use it; so may a platform without the input map).
    void QueueMove(int pointerId, bool touch, Vector2 position);
    void QueuePress(int pointerId, bool touch, PointerButton button, bool down);
    void QueueScroll(int pointerId, Vector2 notches);
    void QueueCancel();

    /// Turns the queue into notifications (phase 1; the event system hooks it in).
    void Process();

    /// The record of a pointer's button, or null when that pointer has not been seen.
    const PointerEvent* Record(int pointerId, PointerButton button = PointerButton::Left) const;
    /// The object under the pointer as last entered.
    Object* Hovered(int pointerId) const;

private:
    struct Queued {
        enum class Kind { Move, Press, Scroll, Cancel };
        Kind kind;
        int pointerId;
        bool touch;
        PointerButton button;
        bool down;
        Vector2 value;
    };
    struct Pointer {
        int id = PointerEvent::MOUSE_ID;
        bool touch = false;
        bool positionKnown = false;
        Vector2 position{0.0f};
        std::array<PointerEvent, 3> buttons;
        std::array<bool, 3> pressed{false, false, false};
    };
    struct Subscription {
        InputAction* action;
        InputActionCallback callback;
    };

    void Subscribe(InputAction* action, void (PointerInputModule::*handler)(const InputCallbackContext&));
    void OnPoint(const InputCallbackContext& context);
    void OnClick(const InputCallbackContext& context);
    void OnRightClick(const InputCallbackContext& context);
    void OnMiddleClick(const InputCallbackContext& context);
    void OnScrollWheel(const InputCallbackContext& context);
    void OnCancel(const InputCallbackContext& context);
    void QueuePressFrom(const InputCallbackContext& context, PointerButton button);

    Pointer& PointerFor(int id, bool touch);
    void Move(Pointer& pointer, Vector2 position);
    void Press(Pointer& pointer, PointerButton button, bool down);
    void Scroll(Pointer& pointer, Vector2 notches);
    void Cancel();

    Object* RaycastFor(Pointer& pointer, PointerEvent& record);
    void ProcessPress(PointerEvent& record, Object* current);
    void ProcessRelease(PointerEvent& record, Object* current);
    void ProcessDrag(PointerEvent& record);
    void EnterAndExit(PointerEvent& record, Object* entered);
    /// The hover of the left record, shared by the other buttons' records.
    void ShareHover(Pointer& pointer);

    EventSystem& system_;
    std::vector<Subscription> subscriptions_;
    std::vector<Queued> queue_;
    std::vector<Pointer> pointers_;
    bool processing_ = false;
};

} // namespace Engine::Gui
