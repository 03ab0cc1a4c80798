#pragma once
/// The rectangle of a UI element, laid out against its parent's rectangle.
///
/// Units: the parent's local units. Under a screen-space canvas these are reference units of a
/// 1920 × 1080 screen (the canvas scales them to pixels); the world position of such an
/// element is in screen pixels, origin bottom-left.
///
/// The rect's size is (parent size × (anchorMax − anchorMin)) + sizeDelta; its pivot sits at
/// the anchors' reference point (lerp of the anchors by the pivot) plus the anchored position.
/// Every setter places the object's transform (local x and y; z, rotation and scale stay the
/// caller's) and the rect transforms below it at once, and marks the canvas's layout and
/// drawing dirty. An object with a rect transform under one without keeps the plain rules:
/// a missing parent rect counts as a zero-sized rect at the parent's origin.

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/gui/Rect.h"

#include <array>
#include <cstdint>

namespace Engine::Gui {

class Canvas;

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform : public Component {
public:
    /// Anchors as shares of the parent's rect (0, 0 bottom-left; 1, 1 top-right).
    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    /// The point the rect turns and scales about, as a share of its own size.
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(const Vector2& v);
    /// Offset of the pivot from the anchors' reference point, parent units.
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& v);
    /// Size beyond the anchors' span, parent units (the size itself when the anchors meet).
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v);

    /// The rect in its own local units, relative to the pivot (x = −pivot.x × width).
    Rect GetRect() const;
    Vector2 Size() const { return size_; }
    /// Sets the size along one axis keeping the anchors (sizeDelta follows).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Pins the rect to one edge of its parent: anchors on that edge, `inset` from it, `size` long.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
    /// Stretches the rect over its whole parent (anchors 0..1, no size delta, centred).
    void Stretch();

    /// World position of the pivot (screen pixels under a screen-space canvas).
    Vector3 WorldPosition() const;
    /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> WorldCorners() const;
    /// A world point in this rect's local units (the z of the plane the rect lies in ignored).
    Vector2 WorldToLocal(const Vector3& world) const;
    Vector3 LocalToWorld(const Vector2& local) const;
    /// Whether a world point (pixels under a screen-space canvas) lies inside the rect.
    bool ContainsWorldPoint(const Vector3& world) const;

    /// The parent's rect transform, or null.
    RectTransform* ParentRect() const;
    /// The nearest canvas up the hierarchy (this object included), inactive included; or null.
    Canvas* GetCanvas() const;
    /// Grows with every change of this rect (anchors, pivot, position, size).
    std::uint64_t Version() const { return version_; }

    /// Places this object and every rect below again from the current values (after a
    /// parent change, for instance).
    void Refresh();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Canvas;
    /// Recomputes size and local position; recurses into children when the size or pivot moved.
    void Apply(bool force);
    /// `movesChildren`: the children move even if the size stays (a pivot change).
    void Changed(bool movesChildren = false);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0.0f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 size_{100.0f, 100.0f};
    std::uint64_t version_ = 1;
};

} // namespace Engine::Gui
