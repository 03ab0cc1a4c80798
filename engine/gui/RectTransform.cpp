/*
 * Resolves a UI rect's size and local position from its anchors, pivot, offset and size delta.
 * Property setters such as SetPivot store a changed value and call Changed, which raises the
 * version, runs Apply and marks the nearest canvas dirty. Apply reads the parent's already
 * resolved size_ and pivot_, so a parent must be placed before its children, the order its
 * recursion follows. The rect, corner and hit-test queries then work from size_ and the object's
 * transform.
 */
#include "engine/gui/RectTransform.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/gui/Canvas.h"

#include <cmath>

namespace Engine::Gui {

namespace {

// NaN compares unequal even to itself, so the setters' change test alone would accept it and Apply
// would carry it into the children.
bool Finite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

} // namespace

void RectTransform::SetAnchorMin(const Vector2& v) {
    if (Finite(v) && v != anchorMin_) {
        anchorMin_ = v;
        Changed();
    }
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    if (Finite(v) && v != anchorMax_) {
        anchorMax_ = v;
        Changed();
    }
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    if (Finite(min) && Finite(max) && (min != anchorMin_ || max != anchorMax_)) {
        anchorMin_ = min;
        anchorMax_ = max;
        Changed();
    }
}

void RectTransform::SetPivot(const Vector2& v) {
    if (Finite(v) && v != pivot_) {
        pivot_ = v;
        // Forced because the size stays equal while child positions are measured from this pivot.
        Changed(true);
    }
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    if (Finite(v) && v != anchoredPosition_) {
        anchoredPosition_ = v;
        Changed();
    }
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    if (Finite(v) && v != sizeDelta_) {
        sizeDelta_ = v;
        Changed();
    }
}

Rect RectTransform::GetRect() const {
    // The origin is the pivot: a width of 200 with pivot x 0.25 spans -50 to 150.
    return Rect{-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    RectTransform* parent = ParentRect();
    float parentSize = parent != nullptr ? parent->size_[i] : 0.0f;
    Vector2 delta = sizeDelta_;
    // Solves Apply's size formula for the delta: with a parent 400 wide and anchors 0.25 to 0.75,
    // a size of 300 stores 100.
    delta[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    int i = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    bool end = edge == RectEdge::Top || edge == RectEdge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Vector2 min = anchorMin_;
    Vector2 max = anchorMax_;
    min[i] = anchor;
    max[i] = anchor;
    Vector2 delta = sizeDelta_;
    delta[i] = size;
    Vector2 pos = anchoredPosition_;
    // The position places the pivot, not the edge. With inset 10, size 100 and pivot 0.5, the left
    // edge gives 60 and the right edge gives -60.
    pos[i] = end ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
    if (min == anchorMin_ && max == anchorMax_ && delta == sizeDelta_ && pos == anchoredPosition_) {
        return;
    }
    // All four values are stored before the single Changed call, so no layout runs on a
    // half-updated mix.
    anchorMin_ = min;
    anchorMax_ = max;
    sizeDelta_ = delta;
    anchoredPosition_ = pos;
    Changed();
}

void RectTransform::Stretch() {
    if (anchorMin_ == Vector2(0.0f) && anchorMax_ == Vector2(1.0f) && sizeDelta_ == Vector2(0.0f) &&
        anchoredPosition_ == Vector2(0.0f)) {
        return;
    }
    anchorMin_ = Vector2(0.0f);
    anchorMax_ = Vector2(1.0f);
    sizeDelta_ = Vector2(0.0f);
    anchoredPosition_ = Vector2(0.0f);
    Changed();
}

Vector3 RectTransform::WorldPosition() const {
    return GetTransform().Position();
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    Rect r = GetRect();
    return {LocalToWorld({r.x, r.y}), LocalToWorld({r.x, r.YMax()}), LocalToWorld({r.XMax(), r.YMax()}),
            LocalToWorld({r.XMax(), r.y})};
}

Vector2 RectTransform::WorldToLocal(const Vector3& world) const {
    Vector3 local = GetTransform().InverseTransformPoint(world);
    return Vector2(local.x, local.y);
}

Vector3 RectTransform::LocalToWorld(const Vector2& local) const {
    return GetTransform().TransformPoint(Vector3(local.x, local.y, 0.0f));
}

bool RectTransform::ContainsWorldPoint(const Vector3& world) const {
    return GetRect().Contains(WorldToLocal(world));
}

RectTransform* RectTransform::ParentRect() const {
    Object* parent = GetObject().Parent();
    return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    for (Object* o = &GetObject(); o != nullptr; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            return c;
        }
    }
    return nullptr;
}

void RectTransform::Refresh() {
    Apply(true);
}

void RectTransform::OnCreate() {
    Apply(true);
}

void RectTransform::OnEnable() {
    // A child coming or going changes the layout of the group above it.
    if (Canvas* c = GetCanvas()) {
        c->MarkLayoutDirty();
    }
}

void RectTransform::OnDisable() {
    if (Canvas* c = GetCanvas()) {
        c->MarkLayoutDirty();
    }
}

void RectTransform::Apply(bool force) {
    RectTransform* parent = ParentRect();
    Vector2 parentSize = parent != nullptr ? parent->size_ : Vector2(0.0f);
    Vector2 parentPivot = parent != nullptr ? parent->pivot_ : Vector2(0.0f);
    Vector2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    bool resized = size != size_;
    size_ = size;
    Canvas* own = GetObject().GetComponent<Canvas>();
    // A root canvas places itself on the screen; every other rect sits on its parent's.
    if (own == nullptr || !own->IsRootCanvas()) {
        Vector2 anchorPoint = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
        // Local positions start at the parent's pivot, so its bottom-left corner lies at -pivot ×
        // size. For a parent 400 wide with pivot 0.5, both anchors at 1 and offset -60, x is -200
        // + 400 - 60 = 140.
        Vector2 p = -parentPivot * parentSize + parentSize * anchorPoint + anchoredPosition_;
        Transform& t = GetTransform();
        Vector3 old = t.LocalPosition();
        if (old.x != p.x || old.y != p.y) {
            t.SetLocalPosition(Vector3(p.x, p.y, old.z));
        }
    }
    // A plain move ends here, since the children's local positions do not depend on it and the
    // transform hierarchy carries them along.
    if (!resized && !force) {
        return;
    }
    // Children hang on this rect's size and pivot.
    Object& o = GetObject();
    for (int i = 0; i < o.ChildCount(); ++i) {
        if (RectTransform* child = o.Child(i)->GetComponent<RectTransform>()) {
            // An unforced pass goes no deeper than a child whose size stays the same, such as one
            // whose anchors meet; a forced pass continues through its child rects.
            child->Apply(force);
        }
    }
}

void RectTransform::Changed(bool movesChildren) {
    ++version_;
    Apply(movesChildren);
    if (Canvas* c = GetCanvas()) {
        c->MarkLayoutDirty();
        c->MarkGraphicsDirty();
    }
}

} // namespace Engine::Gui
