#pragma once
/// A bar with a handle whose length shows how much of the content the view shows (`Size`,
/// 0..1) and whose place shows where the view is (`Value`, 0..1). Dragging the handle, or
/// pressing on the track beside it (one page towards the pointer), changes the value; every
/// change invokes `onValueChanged`. A scroll view drives both numbers of its bars and follows
/// their value.

#include "engine/core/CallbackList.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/gui/Selectable.h"

namespace Engine::Gui {

class RectTransform;

class Scrollbar : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    CallbackList<float> onValueChanged;
    /// Placed by anchors inside its parent rect (the track).
    Ref<RectTransform> handleRect;

    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction);
    bool IsHorizontal() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft; }

    float Value() const { return value_; }
    /// Clamped to 0..1 (stepped with `NumberOfSteps` above 1); notifies when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float Size() const { return size_; }
    void SetSize(float size);
    /// 0 or 1: any value; above 1: the value snaps to that many evenly spaced steps.
    int NumberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int steps);

    void OnPointerDown(PointerEvent& event) override;
    void OnInitializePotentialDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;

protected:
    void OnCreate() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    RectTransform* Track() const;
    /// The handle's lower corner along the axis, as a value, for a pointer at `screen`.
    float ValueAt(Vector2 screen) const;

    Direction direction_ = Direction::LeftToRight;
    float value_ = 0.0f;
    float size_ = 0.2f;
    int steps_ = 0;
    /// Pointer offset from the handle's lower corner at the press, track units.
    float grab_ = 0.0f;
    bool grabbedHandle_ = false;
};

} // namespace Engine::Gui
