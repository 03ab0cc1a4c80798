/*
 * Turns input actions into pointer notifications for UI objects. Action callbacks do nothing but
 * queue small records; Process later plays them back in arrival order, so handlers run from there
 * and not from inside the input system. A pointer has one record per button, and the left one also
 * carries the hover state, which is copied to the others. A move updates hover and then drags, a
 * press picks the press and drag handlers, and a release sends up, click and end of drag before
 * clearing them. Objects are kept in handles because handlers may destroy them midway.
 */
#include "engine/gui/PointerInputModule.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/gui/EventHandlers.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/ExecuteEvents.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Engine::Gui {

namespace {

/// The pointer a control belongs to: a finger of a touchscreen ("touch3/position" → 3), or
/// the mouse (pens share it).
int PointerIdOf(const InputControl& control, bool& touch) {
    // The caller gets the touch flag as well as the id, because PointerFor matches on both.
    touch = control.Device().IsLayout("Touchscreen");
    if (!touch) {
        return PointerEvent::MOUSE_ID;
    }
    const std::string& name = control.Name();
    // A prefix test: the number after the five letters is the finger, so "touch12" gives 12. Other
    // touchscreen controls count as finger 0.
    if (name.rfind("touch", 0) == 0) {
        return std::atoi(name.c_str() + 5);
    }
    return 0;
}

// The enum order is the array order: Left is 0, so buttons[0] is the left record throughout, and
// PointerFor casts the index back.
int Index(PointerButton button) {
    return static_cast<int>(button);
}

// Finds the nearest object that is, or contains, both. Two siblings give their parent, an object
// and its own descendant give the object, and a null argument or separate trees give null.
Object* FindCommonRoot(Object* a, Object* b) {
    for (Object* x = a; x != nullptr; x = x->Parent()) {
        for (Object* y = b; y != nullptr; y = y->Parent()) {
            if (x == y) {
                return x;
            }
        }
    }
    return nullptr;
}

} // namespace

PointerInputModule::PointerInputModule(EventSystem& system, InputSystem* input, std::string_view mapName)
    : system_(system) {
    // Without an input system or map the module has no subscriptions, but events can still be
    // queued directly.
    if (input == nullptr) {
        return;
    }
    InputActionMap* map = input->AlwaysOnMap(mapName);
    if (map == nullptr) {
        Log::Warning("[UI] The input asset has no \"{0}\" map: pointers do not reach the UI", mapName);
        return;
    }
    Subscribe(map->FindAction("Point"), &PointerInputModule::OnPoint);
    Subscribe(map->FindAction("Click"), &PointerInputModule::OnClick);
    Subscribe(map->FindAction("RightClick"), &PointerInputModule::OnRightClick);
    Subscribe(map->FindAction("MiddleClick"), &PointerInputModule::OnMiddleClick);
    Subscribe(map->FindAction("ScrollWheel"), &PointerInputModule::OnScrollWheel);
    Subscribe(map->FindAction("Cancel"), &PointerInputModule::OnCancel);
}

PointerInputModule::~PointerInputModule() {
    // The callbacks hold this module's address, so they must be removed before it goes. The
    // actions are reached through plain pointers and must still exist at this point.
    for (const Subscription& s : subscriptions_) {
        s.action->performed.Remove(s.callback);
    }
}

void PointerInputModule::Subscribe(InputAction* action,
                                   void (PointerInputModule::*handler)(const InputCallbackContext&)) {
    // An action absent from the map is skipped, and the others still work.
    if (action == nullptr) {
        return;
    }
    InputActionCallback callback =
        InputActionCallback::FromCallable([this, handler](const InputCallbackContext& c) { (this->*handler)(c); });
    action->performed.Add(callback);
    // The same callback value is kept, since the destructor needs it for the removal.
    subscriptions_.push_back(Subscription{action, callback});
}

// Reading the actions ----------------------------------------------------------------------------

void PointerInputModule::OnPoint(const InputCallbackContext& context) {
    bool touch = false;
    const int id = PointerIdOf(context.Control(), touch);
    QueueMove(id, touch, context.ReadValue<Vector2>());
}

// One callback serves both directions: a magnitude at or above the device's threshold queues a
// press, a lower one a release. Repeats are not filtered here; Press drops them.
void PointerInputModule::QueuePressFrom(const InputCallbackContext& context, PointerButton button) {
    bool touch = false;
    const int id = PointerIdOf(context.Control(), touch);
    const float threshold = context.Control().Device().PressThreshold();
    QueuePress(id, touch, button, context.Value().Magnitude() >= threshold);
}

void PointerInputModule::OnClick(const InputCallbackContext& context) {
    QueuePressFrom(context, PointerButton::Left);
}

void PointerInputModule::OnRightClick(const InputCallbackContext& context) {
    QueuePressFrom(context, PointerButton::Right);
}

void PointerInputModule::OnMiddleClick(const InputCallbackContext& context) {
    QueuePressFrom(context, PointerButton::Middle);
}

void PointerInputModule::OnScrollWheel(const InputCallbackContext& context) {
    bool touch = false;
    const int id = PointerIdOf(context.Control(), touch);
    QueueScroll(id, context.ReadValue<Vector2>());
}

void PointerInputModule::OnCancel(const InputCallbackContext& context) {
    // The falling side is ignored, so letting go of the key does not cancel a second time.
    if (context.Value().Magnitude() >= context.Control().Device().PressThreshold()) {
        QueueCancel();
    }
}

// The feed ----------------------------------------------------------------------------------------

void PointerInputModule::QueueMove(int pointerId, bool touch, Vector2 position) {
    // A NaN or infinite position is dropped before it can reach the stored position and the deltas
    // worked out from it.
    if (std::isfinite(position.x) && std::isfinite(position.y)) {
        queue_.push_back(Queued{Queued::Kind::Move, pointerId, touch, PointerButton::Left, false, position});
    }
}

void PointerInputModule::QueuePress(int pointerId, bool touch, PointerButton button, bool down) {
    queue_.push_back(Queued{Queued::Kind::Press, pointerId, touch, button, down, Vector2(0.0f)});
}

void PointerInputModule::QueueScroll(int pointerId, Vector2 notches) {
    // A wheel at rest reports zero, which would otherwise call scroll handlers for nothing.
    if (std::isfinite(notches.x) && std::isfinite(notches.y) && (notches.x != 0.0f || notches.y != 0.0f)) {
        queue_.push_back(Queued{Queued::Kind::Scroll, pointerId, false, PointerButton::Left, false, notches});
    }
}

void PointerInputModule::QueueCancel() {
    // The mouse id is a filler: Process deals with a cancel before it looks up a pointer.
    queue_.push_back(Queued{Queued::Kind::Cancel, PointerEvent::MOUSE_ID, false, PointerButton::Left, false, {}});
}

// A handler that calls this again returns at once, so events are not played inside one another.
void PointerInputModule::Process() {
    if (processing_) {
        return;
    }
    // Clears the flag on the way out, also when a handler throws; otherwise later calls would all
    // return early.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{processing_};
    processing_ = true;
    // Changes queued by handlers wait for the next frame.
    const std::vector<Queued> events = std::exchange(queue_, {});
    for (const Queued& e : events) {
        // Handled ahead of the lookup, so a cancel does not create a pointer.
        if (e.kind == Queued::Kind::Cancel) {
            Cancel();
            continue;
        }
        Pointer& pointer = PointerFor(e.pointerId, e.touch);
        switch (e.kind) {
        case Queued::Kind::Move:
            Move(pointer, e.value);
            break;
        case Queued::Kind::Press:
            Press(pointer, e.button, e.down);
            break;
        case Queued::Kind::Scroll:
            Scroll(pointer, e.value);
            break;
        case Queued::Kind::Cancel:
            break;
        }
    }
}

// Compares the id alone and returns the first match, or null for a pointer that has not been used
// yet.
const PointerEvent* PointerInputModule::Record(int pointerId, PointerButton button) const {
    for (const Pointer& p : pointers_) {
        if (p.id == pointerId) {
            return &p.buttons[static_cast<std::size_t>(Index(button))];
        }
    }
    return nullptr;
}

Object* PointerInputModule::Hovered(int pointerId) const {
    const PointerEvent* record = Record(pointerId);
    // The handle reads as empty once the hovered object is destroyed, so the result is then null.
    return record != nullptr ? record->pointerEnter.Get() : nullptr;
}

// Pointers ----------------------------------------------------------------------------------------

PointerInputModule::Pointer& PointerInputModule::PointerFor(int id, bool touch) {
    // A pointer is made at its first event and reused afterwards, which is how presses and hover
    // last from one call to the next.
    for (Pointer& p : pointers_) {
        if (p.id == id && p.touch == touch) {
            return p;
        }
    }
    Pointer made;
    made.id = id;
    made.touch = touch;
    // Gives a new pointer's records their identity once; later events change the state but not the
    // id, touch flag or button.
    for (std::size_t i = 0; i < made.buttons.size(); ++i) {
        PointerEvent& record = made.buttons[i];
        record = PointerEvent(&system_);
        record.pointerId = id;
        record.isTouch = touch;
        record.button = static_cast<PointerButton>(i);
    }
    pointers_.push_back(std::move(made));
    return pointers_.back();
}

// Uses the pointer's stored position, so a press without a move hits wherever the last move ended.
Object* PointerInputModule::RaycastFor(Pointer& pointer, PointerEvent& record) {
    record.currentRaycast = system_.Raycast(pointer.position);
    return record.currentRaycast.object.Get();
}

// Enter and exit are sent once, for the left record. Copying the result lets right and middle
// handlers see the same hover without a second round of notifications.
void PointerInputModule::ShareHover(Pointer& pointer) {
    const PointerEvent& left = pointer.buttons[0];
    for (std::size_t i = 1; i < pointer.buttons.size(); ++i) {
        pointer.buttons[i].pointerEnter = left.pointerEnter;
        pointer.buttons[i].hovered = left.hovered;
        pointer.buttons[i].currentRaycast = left.currentRaycast;
    }
}

void PointerInputModule::Move(Pointer& pointer, Vector2 position) {
    // The first known position has nothing to be compared with, so its delta is zero. After that,
    // going from (100, 50) to (104, 53) gives (4, 3).
    const Vector2 delta = pointer.positionKnown ? position - pointer.position : Vector2(0.0f);
    pointer.position = position;
    pointer.positionKnown = true;
    for (PointerEvent& record : pointer.buttons) {
        record.position = position;
        record.delta = delta;
    }
    const bool anyPressed = std::any_of(pointer.pressed.begin(), pointer.pressed.end(), [](bool b) { return b; });
    // The position has already been stored, so the press that follows lands in the right place.
    if (pointer.touch && !anyPressed) {
        return; // a finger that is not down points at nothing
    }
    PointerEvent& left = pointer.buttons[0];
    Object* current = RaycastFor(pointer, left);
    EnterAndExit(left, current);
    ShareHover(pointer);
    // Hover is brought up to date first, so drag handlers see the object now under the pointer.
    for (std::size_t i = 0; i < pointer.buttons.size(); ++i) {
        if (pointer.pressed[i]) {
            ProcessDrag(pointer.buttons[i]);
        }
    }
}

void PointerInputModule::Press(Pointer& pointer, PointerButton button, bool down) {
    const auto index = static_cast<std::size_t>(Index(button));
    // A repeated state is dropped, so a value that stays above the threshold does not press twice,
    // and a release without a press does nothing.
    if (pointer.pressed[index] == down) {
        return;
    }
    pointer.pressed[index] = down;
    PointerEvent& left = pointer.buttons[0];
    PointerEvent& record = pointer.buttons[index];
    Object* current = RaycastFor(pointer, left);
    // The raycast was stored in the left record, so the pressed button's record needs its own
    // copy.
    record.currentRaycast = left.currentRaycast;
    record.position = pointer.position;
    if (down) {
        // A lifted finger has no hover, as Move returns early for it, so it enters its target now,
        // before the press is sent.
        if (pointer.touch) {
            EnterAndExit(left, current);
            ShareHover(pointer);
        }
        ProcessPress(record, current);
        return;
    }
    // Up and click go out before the exit, so handlers are told of the release while the pointer
    // still counts as over them.
    ProcessRelease(record, current);
    const bool anyPressed = std::any_of(pointer.pressed.begin(), pointer.pressed.end(), [](bool b) { return b; });
    // The last lift ends a finger's hover completely, while a mouse goes on hovering over what
    // lies under it.
    if (pointer.touch && !anyPressed) {
        EnterAndExit(left, nullptr);
    } else {
        EnterAndExit(left, current);
    }
    ShareHover(pointer);
}

void PointerInputModule::Scroll(Pointer& pointer, Vector2 notches) {
    PointerEvent& left = pointer.buttons[0];
    Object* current = RaycastFor(pointer, left);
    left.scrollDelta = notches;
    left.Reset();
    Object* handler = ExecuteEvents::GetEventHandler<IScrollHandler>(current);
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(handler, left, &IScrollHandler::OnScroll);
    // The notches belong to this notification alone; left in place, they would make IsScrolling
    // true in later moves and presses.
    left.scrollDelta = Vector2(0.0f);
}

void PointerInputModule::Cancel() {
    BaseEvent event;
    // Goes to the selected object, whatever the pointers are over.
    ExecuteEvents::Execute<ICancelHandler>(system_.CurrentSelected(), event, &ICancelHandler::OnCancel);
}

// Clears what an earlier press left behind, then picks the handlers for this one. The press
// position stored here is the point from which the drag distance is measured.
void PointerInputModule::ProcessPress(PointerEvent& record, Object* current) {
    record.Reset();
    record.eligibleForClick = true;
    record.delta = Vector2(0.0f);
    record.dragging = false;
    record.useDragThreshold = true;
    record.pressPosition = record.position;
    record.pressRaycast = record.currentRaycast;

    // A press elsewhere ends the selection (an input field's edit ends when the user taps away).
    Object* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(current);
    // Done before the press is sent, so a handler that selects its object while being pressed
    // keeps that selection. A press on the object already selected leaves it alone.
    if (selectHandler != system_.CurrentSelected() && !system_.AlreadySelecting()) {
        system_.ClearSelected();
    }

    Object* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(current, record, &IPointerDownHandler::OnPointerDown);
    // With no pointer-down handler, a click handler becomes the pressed object, so ProcessRelease
    // can still match it.
    if (pressed == nullptr) {
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    }
    record.pointerPress = Ref<Object>(pressed);
    record.rawPointerPress = Ref<Object>(current);
    record.clickCount = 1;
    record.pointerDrag = Ref<Object>(ExecuteEvents::GetEventHandler<IDragHandler>(current));
    // A drag handler can turn off the threshold for this press here; the flag was set back to true
    // above.
    if (Object* drag = record.pointerDrag.Get()) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, record,
                                                                &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
}

void PointerInputModule::ProcessRelease(PointerEvent& record, Object* current) {
    // Sent first, wherever the pointer is now, so a pressed control is told of the release even
    // when no click follows.
    ExecuteEvents::Execute<IPointerUpHandler>(record.pointerPress.Get(), record, &IPointerUpHandler::OnPointerUp);
    Object* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    // Read again because the up handler may have destroyed the object, and the handle is then
    // empty. A click needs the same handler at press and release: pressing one button and letting
    // go over another clicks neither.
    Object* pressed = record.pointerPress.Get();
    if (pressed != nullptr && pressed == clickHandler && record.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, record, &IPointerClickHandler::OnPointerClick);
    }
    // The dragging flag is cleared after this call, so the handler still sees it set.
    if (record.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(record.pointerDrag.Get(), record, &IEndDragHandler::OnEndDrag);
    }
    record.eligibleForClick = false;
    record.pointerPress.Reset();
    record.rawPointerPress.Reset();
    record.dragging = false;
    record.pointerDrag.Reset();
}

// Called for moves while the button is down; nothing happens if the press found no drag handler.
void PointerInputModule::ProcessDrag(PointerEvent& record) {
    Object* drag = record.pointerDrag.Get();
    if (drag == nullptr) {
        return;
    }
    if (!record.dragging) {
        const Vector2 moved = record.position - record.pressPosition;
        const float threshold = system_.DragThreshold();
        // Compares squares, which avoids a square root: with threshold 10, a move of (6, 8) gives
        // 36 + 64 = 100 and starts the drag. Once begun, the distance is not tested again, so
        // moving back does not stop it.
        const bool far = !record.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= threshold * threshold;
        if (!far) {
            return;
        }
        // The flag is still false while this handler runs, and the first OnDrag follows in the
        // same call.
        ExecuteEvents::Execute<IBeginDragHandler>(drag, record, &IBeginDragHandler::OnBeginDrag);
        record.dragging = true;
    }
    // A drag taken by another handler than the pressed one ends the press: no click.
    if (Object* pressed = record.pointerPress.Get(); pressed != nullptr && pressed != record.pointerDrag.Get()) {
        // This is the case of a button inside a scroll view: when the view starts to drag, the
        // button is let go, and clearing the press keeps this from being sent again on the next
        // move.
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, record, &IPointerUpHandler::OnPointerUp);
        record.eligibleForClick = false;
        record.pointerPress.Reset();
        record.rawPointerPress.Reset();
    }
    // The handle is read again, since the handlers above may have destroyed the drag object.
    ExecuteEvents::Execute<IDragHandler>(record.pointerDrag.Get(), record, &IDragHandler::OnDrag);
}

// Sends exits and enters along the parent chain, so an object counts as hovered while the pointer
// is over one of its descendants.
void PointerInputModule::EnterAndExit(PointerEvent& record, Object* entered) {
    Object* old = record.pointerEnter.Get();
    if (entered == nullptr || old == nullptr) {
        // With no old or no new target, everything still listed is exited. That includes the
        // ancestors of an object destroyed under the pointer; they are entered again below if a
        // new target exists. The list is taken out first, so changes to the record do not disturb
        // the loop.
        const std::vector<Ref<Object>> hovered = std::exchange(record.hovered, {});
        for (const Ref<Object>& h : hovered) {
            ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), record, &IPointerExitHandler::OnPointerExit);
        }
        if (entered == nullptr) {
            record.pointerEnter.Reset();
            return;
        }
    }
    if (old == entered) {
        return;
    }
    // Objects above both targets are left alone. Moving from one button to its sibling in a panel
    // exits the first and enters the second, while the panel gets nothing.
    Object* common = FindCommonRoot(old, entered);
    // Exits run from the old target upwards, and stop at once if the new target is its descendant.
    for (Object* t = old; t != nullptr && t != common; t = t->Parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(t, record, &IPointerExitHandler::OnPointerExit);
        std::erase(record.hovered, Ref<Object>(t));
    }
    // Set between exits and enters, so enter handlers already find the new target in the record.
    record.pointerEnter = Ref<Object>(entered);
    for (Object* t = entered; t != nullptr && t != common; t = t->Parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(t, record, &IPointerEnterHandler::OnPointerEnter);
        record.hovered.push_back(Ref<Object>(t));
    }
}

} // namespace Engine::Gui
