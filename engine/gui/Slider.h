#pragma once
/// A value between a minimum and a maximum, set by dragging along its track or clicking on it.
///
/// The value is always clamped to [min, max]; a whole-number slider then rounds it to the
/// nearest whole number, halves away from zero (2.5 → 3, −2.5 → −3). Every change of the value
/// invokes `onValueChanged` with the new value. The fill rect stretches from the start to the
/// value and the handle sits at the value (both along the direction); pointer positions are read
/// against the handle's parent rect (else the fill's parent, else the slider's own rect).

#include "engine/core/CallbackList.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/gui/Selectable.h"

namespace Engine::Gui {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    CallbackList<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction);

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    /// The value is clamped (and rounded) again, with the notification when it moves.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);

    float Value() const { return value_; }
    /// Clamps (and rounds) `v`; notifies when the stored value changes. Non-finite values are
    /// refused.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// 0 at the minimum, 1 at the maximum (0 when they meet).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    /// What `SetValue(v)` would store.
    float ClampValue(float v) const;

    void OnPointerDown(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnInitializePotentialDrag(PointerEvent& event) override;

protected:
    void OnCreate() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    RectTransform* ClickRect() const;
    void UpdateDrag(const PointerEvent& event);
    int AxisIndex() const;
    bool Reversed() const;

    Direction direction_ = Direction::LeftToRight;
    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    /// Where on the handle the press landed, so grabbing the handle does not make it jump.
    Vector2 grabOffset_{0.0f};
};

} // namespace Engine::Gui
