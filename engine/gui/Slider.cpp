/*
 * Keeps one number between two limits and turns it into anchors for the fill and handle rects, or
 * turns a pointer position back into that number. Setters and drags pass through Set, which limits
 * the value, stores it, redraws and then notifies if asked. A press fixes grabOffset_, and the
 * drags that follow subtract it, so OnDrag relies on the preceding OnPointerDown. Between pointer
 * and value stands a share from 0 to 1, which is flipped for the two reversed directions.
 */
#include "engine/gui/Slider.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/gui/PointerEvent.h"
#include "engine/gui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine::Gui {

void Slider::OnCreate() {
    onValueChanged.SetOwner(&GetObject());
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v) || v == min_) {
        return;
    }
    min_ = v;
    Set(value_, true);
    // Needed even after Set: when the value survives the new limit, Set returns early, yet its
    // share of the range has changed. A value of 5 in 0..10 moves from 0.5 to 0 when the minimum
    // becomes 5.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v) || v == max_) {
        return;
    }
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    if (on == wholeNumbers_) {
        return;
    }
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // The limits may be stored in either order, and std::clamp requires low ≤ high.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    float clamped = std::clamp(v, lo, hi);
    if (wholeNumbers_) {
        // std::round takes halves away from zero: a step of +0.5 from 2 reaches 3, never
        // stalls on an even neighbour.
        clamped = std::round(clamped);
    }
    return clamped;
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    // A NaN would pass through the clamp and compare unequal to everything, so it has to be
    // stopped before it is stored.
    if (!std::isfinite(v)) {
        Log::Warning("[Slider] Refused a value of {0} on {1}", v, GetObject().Name());
        return;
    }
    const float next = ClampValue(v);
    if (next == value_) {
        return;
    }
    // Stored and drawn before the callbacks run, so a listener that reads Value() sees the new
    // number.
    value_ = next;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

float Slider::NormalizedValue() const {
    if (min_ == max_) {
        return 0.0f;
    }
    // Also holds with swapped limits: min 10, max 0 and value 2.5 give −7.5 / −10 = 0.75. The
    // equality test above prevents a division by zero.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    if (!std::isfinite(t)) {
        return;
    }
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

int Slider::AxisIndex() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void Slider::UpdateVisuals() {
    const int axis = AxisIndex();
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 amin(0.0f);
        Vector2 amax(1.0f);
        if (Reversed()) {
            // The fill grows from the far end: a share of 0.25 spans 0.75..1 instead of 0..0.25.
            amin[axis] = 1.0f - t;
        } else {
            amax[axis] = t;
        }
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 amin(0.0f);
        Vector2 amax(1.0f);
        const float at = Reversed() ? 1.0f - t : t;
        // Equal anchors along the axis pin the handle to a point, while across the axis it keeps
        // spanning 0..1.
        amin[axis] = at;
        amax[axis] = at;
        handle->SetAnchors(amin, amax);
    }
}

// Prefers a parent because the anchors are fractions of the parent's rect, and because the handle
// and fill themselves move with the value.
RectTransform* Slider::ClickRect() const {
    if (RectTransform* handle = handleRect.Get()) {
        if (RectTransform* parent = handle->ParentRect()) {
            return parent;
        }
    }
    if (RectTransform* fill = fillRect.Get()) {
        if (RectTransform* parent = fill->ParentRect()) {
            return parent;
        }
    }
    return GetRectTransform();
}

void Slider::UpdateDrag(const PointerEvent& event) {
    RectTransform* area = ClickRect();
    if (area == nullptr) {
        return;
    }
    const int axis = AxisIndex();
    const Rect r = area->GetRect();
    const float length = axis == 0 ? r.width : r.height;
    if (length <= 0.0f) {
        return;
    }
    const Vector2 local = area->WorldToLocal(Vector3(event.position.x, event.position.y, 0.0f)) - grabOffset_;
    // Measured from the rect's low edge: with a minimum of −100, a length of 200 and a local
    // position of 50, the share is 0.75, or 0.25 when reversed.
    float t = (local[axis] - r.Min()[axis]) / length;
    if (Reversed()) {
        t = 1.0f - t;
    }
    SetNormalizedValue(t);
}

void Slider::OnInitializePotentialDrag(PointerEvent& event) {
    // The slider follows the pointer from the first pixel.
    event.useDragThreshold = false;
}

void Slider::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (event.button != PointerButton::Left || !IsInteractable()) {
        return;
    }
    // Cleared on each accepted press, so an offset from an earlier handle grab cannot shift a
    // click on the track.
    grabOffset_ = Vector2(0.0f);
    RectTransform* handle = handleRect.Get();
    const Vector3 world(event.position.x, event.position.y, 0.0f);
    if (handle != nullptr && handle->ContainsWorldPoint(world)) {
        // Grabbed the handle: keep the offset from its centre so it does not jump.
        RectTransform* area = ClickRect();
        if (area != nullptr) {
            const Vector2 atPointer = area->WorldToLocal(world);
            // Both points are expressed in the space UpdateDrag measures in, so their difference
            // can be subtracted there directly.
            const Vector2 atHandle = area->WorldToLocal(handle->LocalToWorld(handle->GetRect().Center()));
            grabOffset_ = atPointer - atHandle;
        }
        return;
    }
    UpdateDrag(event);
}

void Slider::OnDrag(PointerEvent& event) {
    if (event.button != PointerButton::Left || !IsInteractable()) {
        return;
    }
    UpdateDrag(event);
}

} // namespace Engine::Gui
