/*
 * Turns drags, wheel steps, bar changes and leftover velocity into new anchored positions for the
 * content. Drag, wheel and glide go through SetContentPosition, while bar callbacks and the
 * normalized setters go through SetNormalizedPosition; both refresh the bars before they notify
 * listeners. Limits are measured anew from the current rects by ContentBounds and CalculateOffset,
 * so no bounds are cached. OnLateUpdate samples velocity while a drag lasts and spends it once the
 * drag ends. The bars are written without notifying, which keeps view and bar from calling each
 * other in a circle.
 */
#include "engine/gui/ScrollView.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/gui/PointerEvent.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Scrollbar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::Gui {

namespace {

/// A critically damped spring towards `target` reaching it in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // An elasticity of 0 is accepted by the setter, so this floor keeps the division below finite;
    // the spring then lands almost at once.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        // The output now equals the target, so this comes to zero and the spring ends at rest.
        velocity = (output - target) / std::max(dt, 1e-6f);
    }
    return output;
}

/// How far the content follows a pull of `overStretch` past its limit: less and less, never
/// past the view's size.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    // The fraction grows from 0 towards 1 with the pull, and the sign is put back at the end. A
    // pull of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43 units.
    return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0.0f ? -1.0f : 1.0f);
}

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

} // namespace

void ScrollView::OnCreate() {
    onValueChanged.SetOwner(&GetObject());
}

// Ends the drag and the glide, so that neither resumes when the view is enabled again.
void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2(0.0f);
}

void ScrollView::SetContent(RectTransform* content) {
    content_ = Ref<RectTransform>(content);
    // The stored position belongs to the former content; without this reset, a drag would read the
    // gap between the two contents as velocity.
    hasPrevious_ = false;
}

RectTransform* ScrollView::Viewport() const {
    if (RectTransform* v = viewport_.Get()) {
        return v;
    }
    return GetObject().GetComponent<RectTransform>();
}

void ScrollView::SetViewport(RectTransform* viewport) {
    viewport_ = Ref<RectTransform>(viewport);
}

void ScrollView::SetElasticity(float seconds) {
    if (std::isfinite(seconds) && seconds >= 0.0f) {
        elasticity_ = seconds;
    }
}

void ScrollView::SetDecelerationRate(float rate) {
    if (std::isfinite(rate) && rate >= 0.0f) {
        decelerationRate_ = rate;
    }
}

void ScrollView::SetScrollSensitivity(float sensitivity) {
    if (!std::isfinite(sensitivity)) {
        Log::Warning("[ScrollView] Refused a scroll sensitivity of {0} on {1}", sensitivity, GetObject().Name());
        return;
    }
    scrollSensitivity_ = sensitivity;
}

Scrollbar* ScrollView::HorizontalScrollbar() const {
    return horizontalBar_.Get();
}

Scrollbar* ScrollView::VerticalScrollbar() const {
    return verticalBar_.Get();
}

// Adding and removing build the same listener from this view and the axis's method, so a removal
// matches what was added earlier. A null bar is accepted, which lets the setters clear a bar or
// replace one that is gone.
void ScrollView::Listen(Scrollbar* bar, bool horizontal, bool on) {
    if (bar == nullptr) {
        return;
    }
    CallbackList<float>::Listener listener =
        horizontal ? CallbackList<float>::Listener(this, &ScrollView::OnHorizontalBar)
                   : CallbackList<float>::Listener(this, &ScrollView::OnVerticalBar);
    if (on) {
        bar->onValueChanged.AddListener(listener);
    } else {
        bar->onValueChanged.RemoveListener(listener);
    }
}

void ScrollView::SetHorizontalScrollbar(Scrollbar* bar) {
    // The old bar must be released before its reference is overwritten, or it would go on moving
    // this view. Setting the same bar twice also leaves just one listener.
    Listen(horizontalBar_.Get(), true, false);
    horizontalBar_ = Ref<Scrollbar>(bar);
    Listen(bar, true, true);
    UpdateScrollbars(Vector2(0.0f));
}

void ScrollView::SetVerticalScrollbar(Scrollbar* bar) {
    Listen(verticalBar_.Get(), false, false);
    verticalBar_ = Ref<Scrollbar>(bar);
    Listen(bar, false, true);
    UpdateScrollbars(Vector2(0.0f));
}

Rect ScrollView::ViewBounds() const {
    RectTransform* view = Viewport();
    return view != nullptr ? view->GetRect() : Rect{};
}

Rect ScrollView::ContentBounds() const {
    RectTransform* view = Viewport();
    RectTransform* content = content_.Get();
    if (view == nullptr || content == nullptr) {
        return Rect{};
    }
    // Starting from the opposite extremes makes the first corner replace both values.
    Vector2 lo(std::numeric_limits<float>::max());
    Vector2 hi(std::numeric_limits<float>::lowest());
    // All corners are taken into the viewport's space, so a scaled or rotated content is measured
    // by the upright box around it.
    for (const Vector3& corner : content->WorldCorners()) {
        const Vector2 p = view->WorldToLocal(corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Rect bounds = Rect::FromMinMax(lo, hi);
    // Content smaller than the view counts as the view's size about the content's pivot, so
    // short content rests where its pivot puts it instead of drifting to an edge.
    const Rect viewRect = view->GetRect();
    const Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float contentSize = axis == 0 ? bounds.width : bounds.height;
        const float viewSize = axis == 0 ? viewRect.width : viewRect.height;
        if (contentSize < viewSize) {
            // With content 60 high, a view of 100 and a pivot of 1, grow is 40: the bottom drops
            // by 40 and the top edge stays in place. A pivot of 0 would keep the bottom edge
            // instead.
            const float grow = viewSize - contentSize;
            if (axis == 0) {
                bounds.x -= grow * pivot.x;
                bounds.width = viewSize;
            } else {
                bounds.y -= grow * pivot.y;
                bounds.height = viewSize;
            }
        }
    }
    return bounds;
}

// Works on the bounds as they are now, so callers pass the difference from the current anchored
// position, not the position itself. The result is zero on an axis that is inside its limits or
// switched off.
Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0.0f);
    if (movement_ == MovementType::Unrestricted || content_.Get() == nullptr) {
        return offset;
    }
    const Rect view = ViewBounds();
    const Rect content = ContentBounds();
    const Vector2 lo = content.Min() + delta;
    const Vector2 hi = content.Max() + delta;
    if (horizontal_) {
        // ContentBounds is at least as large as the view, so a gap can open at only one edge per
        // axis. With a view of 0..100 and content of -50..150, a delta of 80 puts the left edge at
        // 30 and gives an offset of -30.
        if (lo.x > view.XMin()) {
            offset.x = view.XMin() - lo.x;
        } else if (hi.x < view.XMax()) {
            offset.x = view.XMax() - hi.x;
        }
    }
    if (vertical_) {
        if (hi.y < view.YMax()) {
            offset.y = view.YMax() - hi.y;
        } else if (lo.y > view.YMin()) {
            offset.y = view.YMin() - lo.y;
        }
    }
    return offset;
}

// The common way in for drag, wheel and glide. Non-finite positions are dropped, switched-off axes
// keep their present coordinate, and listeners hear nothing unless the position really differs.
void ScrollView::SetContentPosition(Vector2 anchored) {
    RectTransform* content = content_.Get();
    if (content == nullptr || !Finite(anchored)) {
        return;
    }
    Vector2 current = content->AnchoredPosition();
    if (!horizontal_) {
        anchored.x = current.x;
    }
    if (!vertical_) {
        anchored.y = current.y;
    }
    if (anchored != current) {
        content->SetAnchoredPosition(anchored);
        // Bars first, so listeners find them already matching the new position.
        UpdateScrollbars(Vector2(0.0f));
        onValueChanged.Invoke(Vector2(HorizontalNormalizedPosition(), VerticalNormalizedPosition()));
    }
}

float ScrollView::NormalizedPosition(int axis) const {
    const Rect view = ViewBounds();
    const Rect content = ContentBounds();
    const float viewSize = axis == 0 ? view.width : view.height;
    const float contentSize = axis == 0 ? content.width : content.height;
    const float viewMin = view.Min()[axis];
    const float contentMin = content.Min()[axis];
    // Nothing is hidden here, and the division below would be by zero; the answer is just one end
    // or the other.
    if (contentSize <= viewSize) {
        return viewMin > contentMin ? 1.0f : 0.0f;
    }
    // The share of the hidden length lying before the view's lower edge: for a view of 0..100 and
    // content of -50..150 it is 50 / 100, or 0.5. A stretched content can give values outside
    // 0..1.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

float ScrollView::HorizontalNormalizedPosition() const {
    return NormalizedPosition(0);
}

float ScrollView::VerticalNormalizedPosition() const {
    return NormalizedPosition(1);
}

// Inverse of NormalizedPosition. It writes the content directly, so the horizontal and vertical
// switches do not hold it back, and t is not clamped here.
void ScrollView::SetNormalizedPosition(float t, int axis) {
    RectTransform* content = content_.Get();
    if (content == nullptr || !std::isfinite(t)) {
        return;
    }
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    const float hidden = (axis == 0 ? bounds.width - view.width : bounds.height - view.height);
    // With a view of 0..100, content of -50..150 and t = 0.25, hidden is 100 and the lower edge
    // should lie at -25, so the content moves by 25.
    const float wantedMin = view.Min()[axis] - t * hidden;
    Vector2 anchored = content->AnchoredPosition();
    const float moved = wantedMin - bounds.Min()[axis];
    // Tiny differences from rounding are ignored, so they cause no write and no notification.
    if (std::fabs(moved) > 0.01f) {
        anchored[axis] += moved;
        content->SetAnchoredPosition(anchored);
        // A glide still running on this axis would carry the content away from the place just
        // asked for.
        velocity_[axis] = 0.0f;
        UpdateScrollbars(Vector2(0.0f));
        onValueChanged.Invoke(Vector2(HorizontalNormalizedPosition(), VerticalNormalizedPosition()));
    }
}

void ScrollView::SetHorizontalNormalizedPosition(float t) {
    SetNormalizedPosition(t, 0);
}

void ScrollView::SetVerticalNormalizedPosition(float t) {
    SetNormalizedPosition(t, 1);
}

// `offset` is how far the content is stretched past its limits, and it shortens the handle: a view
// of 100 over content of 200 shows 0.5, but 0.4 when stretched by 20. Callers that pass zero get
// the plain share.
void ScrollView::UpdateScrollbars(Vector2 offset) {
    if (content_.Get() == nullptr) {
        return;
    }
    const Rect view = ViewBounds();
    const Rect content = ContentBounds();
    if (Scrollbar* bar = horizontalBar_.Get()) {
        bar->SetSize(content.width > 0.0f ? (view.width - std::fabs(offset.x)) / content.width : 1.0f);
        bar->SetValueWithoutNotify(HorizontalNormalizedPosition());
    }
    if (Scrollbar* bar = verticalBar_.Get()) {
        bar->SetSize(content.height > 0.0f ? (view.height - std::fabs(offset.y)) / content.height : 1.0f);
        bar->SetValueWithoutNotify(VerticalNormalizedPosition());
    }
}

Vector2 ScrollView::LocalPoint(Vector2 screen) const {
    RectTransform* view = Viewport();
    // The screen position is used directly as a world point at depth 0.
    return view != nullptr ? view->WorldToLocal(Vector3(screen.x, screen.y, 0.0f)) : screen;
}

// A press stops a running glide even if no drag follows.
void ScrollView::OnInitializePotentialDrag(PointerEvent& event) {
    if (event.button == PointerButton::Left) {
        velocity_ = Vector2(0.0f);
    }
}

void ScrollView::OnBeginDrag(PointerEvent& event) {
    RectTransform* content = content_.Get();
    if (event.button != PointerButton::Left || content == nullptr || !IsEnabledInTree()) {
        return;
    }
    // From the press, so the content stays under the pointer once the threshold is passed.
    pointerStart_ = LocalPoint(event.pressPosition);
    // OnDrag works from this fixed start rather than adding up steps, so errors do not accumulate
    // over a long drag.
    contentStart_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollView::OnDrag(PointerEvent& event) {
    RectTransform* content = content_.Get();
    if (!dragging_ || event.button != PointerButton::Left || content == nullptr) {
        return;
    }
    const Vector2 pointerDelta = LocalPoint(event.position) - pointerStart_;
    Vector2 position = contentStart_ + pointerDelta;
    // Past the limits: clamped stops at them, elastic follows less and less.
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    // The position is now exactly at the limit. For elastic movement, part of the pull is then
    // given back: pulled 100 too far in a view of 200, the offset is -100 and the content ends
    // about 43 past the limit.
    position += offset;
    if (movement_ == MovementType::Elastic) {
        const Rect view = ViewBounds();
        if (offset.x != 0.0f) {
            position.x -= RubberDelta(offset.x, view.width);
        }
        if (offset.y != 0.0f) {
            position.y -= RubberDelta(offset.y, view.height);
        }
    }
    SetContentPosition(position);
}

// Velocity is left as it is, since OnLateUpdate turns it into the glide.
void ScrollView::OnEndDrag(PointerEvent& event) {
    if (event.button == PointerButton::Left) {
        dragging_ = false;
    }
}

void ScrollView::OnScroll(PointerEvent& event) {
    RectTransform* content = content_.Get();
    if (content == nullptr || !IsEnabledInTree()) {
        return;
    }
    Vector2 delta = event.scrollDelta;
    // Wheel away from the user shows what is above: the content moves down.
    delta.y = -delta.y;
    // A view that scrolls one way takes the stronger wheel axis, so a sideways wheel still works
    // on a vertical list: (3, -1) becomes (0, 3).
    if (vertical_ && !horizontal_) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) {
            delta.y = delta.x;
        }
        delta.x = 0.0f;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) {
            delta.x = delta.y;
        }
        delta.y = 0.0f;
    }
    Vector2 position = content->AnchoredPosition() + delta * scrollSensitivity_;
    // Only clamped movement is cut here. Elastic content may be wheeled past its edge, and
    // OnLateUpdate then springs it back.
    if (movement_ == MovementType::Clamped) {
        position += CalculateOffset(position - content->AnchoredPosition());
    }
    SetContentPosition(position);
}

// While no drag is held, each axis either springs back or glides; during a drag the velocity is
// measured instead. The bars are refreshed every time, which also picks up changes in the size of
// view or content.
void ScrollView::OnLateUpdate() {
    RectTransform* content = content_.Get();
    if (content == nullptr) {
        return;
    }
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2(0.0f));
    if (dt > 0.0f && !dragging_ && (offset != Vector2(0.0f) || velocity_ != Vector2(0.0f))) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movement_ == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity_, dt);
                // Slow remainders are cut to zero, here and in the glide, so movement comes to an
                // end instead of fading forever.
                if (std::fabs(speed) < 1.0f) {
                    speed = 0.0f;
                }
                velocity_[axis] = speed;
            } else if (inertia_) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is 135 after one second, however many frames that took. A rate of
                // 0 stops at once.
                velocity_[axis] *= std::pow(decelerationRate_, dt);
                if (std::fabs(velocity_[axis]) < 1.0f) {
                    velocity_[axis] = 0.0f;
                }
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movement_ == MovementType::Clamped) {
            position += CalculateOffset(position - content->AnchoredPosition());
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia_ && hasPrevious_ && dt > 0.0f) {
        const Vector2 now = (content->AnchoredPosition() - previousPosition_) / dt;
        // Blending smooths out uneven pointer steps: a frame of 0.02 s takes a fifth of the new
        // speed, and one of 0.1 s or longer takes all of it.
        velocity_ = glm::mix(velocity_, now, std::min(1.0f, dt * 10.0f));
    }
    // Stored after the sample above, which needs the position from the previous update.
    previousPosition_ = content->AnchoredPosition();
    hasPrevious_ = true;
    // Uses the stretch measured at the start of this update, replacing the unstretched size that
    // SetContentPosition may just have set.
    UpdateScrollbars(offset);
}

} // namespace Engine::Gui
