#pragma once
/// A view onto content larger than itself: the content rect moves inside the viewport (which a
/// mask clips), by dragging anywhere on the view, by the wheel, or by the scroll bars.
///
/// Bounds are compared in the viewport's local units. Movement past the content's edges is
/// free (`Unrestricted`), stopped at once (`Clamped`), or allowed with a rubber band that
/// springs back over `Elasticity` seconds once let go (`Elastic`). After a drag the content
/// glides on with inertia, slowing by `DecelerationRate` per second. The wheel moves the content
/// by notches × `ScrollSensitivity` units; the sensitivity's sign flips the direction. The bars'
/// size is the shown share of the content, their value the scroll position (0 at the left or
/// bottom). Time: unscaled, so a paused game still scrolls (late update).

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/gui/EventHandlers.h"
#include "engine/gui/Rect.h"

namespace Engine::Gui {

class RectTransform;
class Scrollbar;

class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    /// With the normalized position (x, y), whenever the content moved.
    CallbackList<Vector2> onValueChanged;

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content);
    /// The viewport (its own rect when none is set).
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport);

    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }

    MovementType Movement() const { return movement_; }
    void SetMovement(MovementType type) { movement_ = type; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float seconds);
    bool Inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate);
    float ScrollSensitivity() const { return scrollSensitivity_; }
    /// Any finite value; a negative one scrolls the other way.
    void SetScrollSensitivity(float sensitivity);

    Scrollbar* HorizontalScrollbar() const;
    Scrollbar* VerticalScrollbar() const;
    /// The view follows the bar's value and drives its size and value.
    void SetHorizontalScrollbar(Scrollbar* bar);
    void SetVerticalScrollbar(Scrollbar* bar);

    Vector2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vector2(0.0f); }
    bool IsDragging() const { return dragging_; }

    /// 0 shows the content's left (bottom) edge, 1 its right (top) edge.
    float HorizontalNormalizedPosition() const;
    float VerticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float t);
    void SetVerticalNormalizedPosition(float t);

    /// The content's and the view's rects in the viewport's local units.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    void OnInitializePotentialDrag(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    void OnScroll(PointerEvent& event) override;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    /// How far the content must move (viewport units) to be back inside its limits after moving
    /// by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 anchored);
    void SetNormalizedPosition(float t, int axis);
    float NormalizedPosition(int axis) const;
    void UpdateScrollbars(Vector2 offset);
    void OnHorizontalBar(float value) { SetNormalizedPosition(value, 0); }
    void OnVerticalBar(float value) { SetNormalizedPosition(value, 1); }
    void Listen(Scrollbar* bar, bool horizontal, bool on);
    /// A pointer position in the viewport's local units.
    Vector2 LocalPoint(Vector2 screen) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Ref<Scrollbar> horizontalBar_;
    Ref<Scrollbar> verticalBar_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movement_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1.0f;

    Vector2 velocity_{0.0f};
    bool dragging_ = false;
    Vector2 pointerStart_{0.0f};
    Vector2 contentStart_{0.0f};
    Vector2 previousPosition_{0.0f};
    bool hasPrevious_ = false;
};

} // namespace Engine::Gui
