/*
 * Keeps a value and a size in 0..1 and shows them by anchoring the handle inside its parent rect.
 * Presses and drags are turned into a value and pass through Set, which clamps, snaps, redraws and
 * notifies if asked. UpdateVisuals maps the value to a place and ValueAt maps a place back, so a
 * change to one must be matched in the other.
 */
#include "engine/gui/Scrollbar.h"

#include "engine/core/Object.h"
#include "engine/gui/PointerEvent.h"
#include "engine/gui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine::Gui {

void Scrollbar::OnCreate() {
    onValueChanged.SetOwner(&GetObject());
    UpdateVisuals();
}

void Scrollbar::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Scrollbar::SetValue(float v) {
    Set(v, true);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Scrollbar::Set(float v, bool notify) {
    if (!std::isfinite(v)) {
        return;
    }
    float next = std::clamp(v, 0.0f, 1.0f);
    if (steps_ > 1) {
        // Snaps to evenly spaced stops with both ends included: with 5 steps, 0.6 becomes
        // round(2.4) / 4 = 0.5.
        next = std::round(next * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    }
    // Compared after snapping, so a drag within one step neither redraws nor notifies.
    if (next == value_) {
        return;
    }
    value_ = next;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

void Scrollbar::SetSize(float size) {
    if (!std::isfinite(size)) {
        return;
    }
    const float next = std::clamp(size, 0.0f, 1.0f);
    if (next != size_) {
        size_ = next;
        UpdateVisuals();
    }
}

void Scrollbar::SetNumberOfSteps(int steps) {
    steps_ = std::max(0, steps);
    // Snaps the present value to the new steps, and listeners are told if that moves it.
    Set(value_, true);
}

RectTransform* Scrollbar::Track() const {
    RectTransform* handle = handleRect.Get();
    return handle != nullptr ? handle->ParentRect() : nullptr;
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (handle == nullptr) {
        return;
    }
    const int axis = IsHorizontal() ? 0 : 1;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    // The handle can travel only over the part it does not cover: value 0.5 with size 0.2 starts
    // at 0.4 and ends at 0.6. Reversed, value 0 starts at 0.8, against the far end.
    float start = value_ * (1.0f - size_);
    if (reversed) {
        start = 1.0f - start - size_;
    }
    Vector2 amin(0.0f);
    Vector2 amax(1.0f);
    amin[axis] = start;
    amax[axis] = start + size_;
    handle->SetAnchors(amin, amax);
}

float Scrollbar::ValueAt(Vector2 screen) const {
    RectTransform* track = Track();
    if (track == nullptr) {
        return value_;
    }
    const int axis = IsHorizontal() ? 0 : 1;
    const Rect r = track->GetRect();
    const float length = (axis == 0 ? r.width : r.height) * (1.0f - size_);
    // A handle that fills the track has nowhere to go, so the value stays and the division is
    // avoided.
    if (length <= 0.0f) {
        return value_;
    }
    const Vector2 local = track->WorldToLocal(Vector3(screen.x, screen.y, 0.0f));
    // On a track of 200 with size 0.2 the travel is 160; a pointer 90 from the start that grabbed
    // the handle at 10 gives 80 / 160 = 0.5. The result may leave 0..1, and Set clamps it.
    float t = (local[axis] - grab_ - r.Min()[axis]) / length;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    return reversed ? 1.0f - t : t;
}

void Scrollbar::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // Cleared before the early returns, so a press beside the handle cannot go on with an earlier
    // grab; OnDrag then ignores it.
    grabbedHandle_ = false;
    if (event.button != PointerButton::Left || !IsInteractable()) {
        return;
    }
    RectTransform* handle = handleRect.Get();
    RectTransform* track = Track();
    const Vector3 world(event.position.x, event.position.y, 0.0f);
    if (handle == nullptr || track == nullptr) {
        return;
    }
    const int axis = IsHorizontal() ? 0 : 1;
    if (handle->ContainsWorldPoint(world)) {
        const Vector2 atPointer = track->WorldToLocal(world);
        const Vector2 corner = track->WorldToLocal(handle->LocalToWorld(handle->GetRect().Min()));
        // Remembering where the handle was held keeps it from jumping to the pointer on the first
        // drag.
        grab_ = atPointer[axis] - corner[axis];
        grabbedHandle_ = true;
        return;
    }
    // Beside the handle: one page towards the pointer.
    const Vector2 atPointer = track->WorldToLocal(world);
    const Vector2 corner = track->WorldToLocal(handle->LocalToWorld(handle->GetRect().Min()));
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    // Reversed directions swap the meaning of the sides: with TopToBottom, a press below the
    // handle raises the value.
    const bool towardsStart = (atPointer[axis] < corner[axis]) != reversed;
    // A page is the visible share, so value 0.5 with size 0.2 goes to 0.7. A size of 0 would not
    // move at all, hence the fallback.
    const float page = size_ > 0.0f ? size_ : 0.1f;
    SetValue(value_ + (towardsStart ? -page : page));
}

void Scrollbar::OnInitializePotentialDrag(PointerEvent& event) {
    event.useDragThreshold = false;
}

void Scrollbar::OnDrag(PointerEvent& event) {
    if (event.button != PointerButton::Left || !IsInteractable() || !grabbedHandle_) {
        return;
    }
    SetValue(ValueAt(event.position));
}

} // namespace Engine::Gui
