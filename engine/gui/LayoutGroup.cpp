/*
 * Lays out children in a row or a column, one axis at a time (0 is width, 1 is height). The
 * horizontal input call collects the children and totals their min, preferred and flexible widths;
 * the vertical one totals heights over the same list. The layout calls then read the stored totals
 * back and write positions and sizes into the children. The horizontal input must therefore run
 * before the other three, or they work on an outdated child list. Setters store a value and mark
 * the canvas for layout, without moving anything themselves.
 */
#include "engine/gui/LayoutGroup.h"

#include "engine/core/Object.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/LayoutRebuilder.h"

#include <algorithm>
#include <cmath>

namespace Engine::Gui {

// LayoutGroup ------------------------------------------------------------------------------------

void LayoutGroup::SetPadding(const Padding& padding) {
    // An equal value asks for no new layout pass.
    if (!(padding == padding_)) {
        padding_ = padding;
        SetDirty();
    }
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    if (alignment != alignment_) {
        alignment_ = alignment;
        SetDirty();
    }
}

// Does nothing when the object has no rect or the rect has no canvas.
void LayoutGroup::SetDirty() {
    if (RectTransform* rt = GetObject().GetComponent<RectTransform>()) {
        if (Canvas* c = rt->GetCanvas()) {
            c->MarkLayoutDirty();
        }
    }
}

// Adds a rect transform when the object lacks one, so even this const call can change the object's
// components. Callers can read the size without a null check.
RectTransform& LayoutGroup::OwnRect() const {
    RectTransform* rt = GetObject().GetComponent<RectTransform>();
    if (rt == nullptr) {
        rt = &GetObject().AddComponent<RectTransform>();
    }
    return *rt;
}

// Refilled in sibling order, which becomes the order along the row or column. The raw pointers
// stay until the next horizontal input, so a child must not be destroyed between that call and the
// layout calls that use the list.
void LayoutGroup::CollectChildren() {
    children_.clear();
    Object& o = GetObject();
    for (int i = 0; i < o.ChildCount(); ++i) {
        Object* child = o.Child(i);
        if (!child->IsActiveInTree()) {
            continue;
        }
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (rt != nullptr && !LayoutUtility::Ignores(*rt)) {
            children_.push_back(rt);
        }
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalShare(alignment_) : VerticalShareFromTop(alignment_);
}

// Spare room is split by the alignment share. In a rect 100 wide with padding 10 on both sides,
// content of 40 needs 60 and leaves 40, so a share of 0.5 starts it at 10 + 20 = 30. Content that
// is too long gives a negative surplus, which moves the start back past the padding unless the
// share is 0.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    float available = OwnRect().Size()[axis];
    float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, child.SizeDelta()[axis]);
}

// HorizontalOrVerticalLayoutGroup ----------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    // Infinity and NaN are refused, since spacing goes into the totals and positions along the row
    // or column and would spoil them.
    if (std::isfinite(spacing) && spacing != spacing_) {
        spacing_ = spacing;
        SetDirty();
    }
}

void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool on) {
    controlWidth_ = on;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool on) {
    controlHeight_ = on;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool on) {
    expandWidth_ = on;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool on) {
    expandHeight_ = on;
    SetDirty();
}

// A child the group does not control counts with its current size as both min and preferred, so it
// neither shrinks nor grows. Forced expansion applies to it all the same: its cell grows, and the
// child is then aligned inside that cell.
void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, bool control, bool expand,
                                                 float& min, float& preferred, float& flexible) const {
    if (!control) {
        min = child.SizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
        min = LayoutUtility::MinSize(child, a);
        preferred = LayoutUtility::PreferredSize(child, a);
        flexible = LayoutUtility::FlexibleSize(child, a);
    }
    if (expand) {
        flexible = std::max(flexible, 1.0f);
    }
}

// Along the row or column the children's sizes add up; across it the largest child decides.
// Padding is the starting value of min and preferred, so a group without children still asks for
// its padding.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const Padding p = GetPadding();
    const float combinedPadding = axis == 0 ? p.Horizontal() : p.Vertical();
    const bool control = axis == 0 ? controlWidth_ : controlHeight_;
    const bool expand = axis == 0 ? expandWidth_ : expandHeight_;
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // True when the axis runs across the children: the height of a row or the width of a column.
    const bool alongOther = isVertical != (axis == 1);
    for (RectTransform* child : Children()) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, control, expand, min, preferred, flexible);
        if (alongOther) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop added one spacing per child, but n children have n - 1 gaps. With padding 10 in
    // all, sizes 30 and 50 and spacing 5, the sum is 10 + 35 + 55 - 5 = 95.
    if (!alongOther && !Children().empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Keeps preferred from falling below min; the layout step divides by their difference.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Reads the totals CalcAlongAxis stored for this axis, and asks ChildSizes again with the same
// flags so that the parts match those totals.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const Padding p = GetPadding();
    const float size = OwnRect().Size()[axis];
    const bool control = axis == 0 ? controlWidth_ : controlHeight_;
    const bool expand = axis == 0 ? expandWidth_ : expandHeight_;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOther = isVertical != (axis == 1);
    if (alongOther) {
        const float inner = size - (axis == 0 ? p.Horizontal() : p.Vertical());
        for (RectTransform* child : Children()) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, control, expand, min, preferred, flexible);
            float required = std::clamp(inner, min, flexible > 0.0f ? size : preferred);
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its own size and is aligned in its cell: a child of 40 in a cell
                // of 100 with share 0.5 moves in by 30.
                float offsetInCell = (required - child->SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = axis == 0 ? p.left : p.top;
    float flexibleMultiplier = 0.0f;
    const float totalPreferred = axis == 0 ? PreferredWidth() : PreferredHeight();
    const float totalMin = axis == 0 ? MinWidth() : MinHeight();
    const float totalFlexible = axis == 0 ? FlexibleWidth() : FlexibleHeight();
    const float surplus = size - totalPreferred;
    // Room beyond the preferred total goes to the flexible children, or, if there are none, moves
    // the whole block by the alignment. With size 200, preferred 140 and total flexible 3, the
    // multiplier is 20, so a child with flexible 2 grows by 40.
    if (surplus > 0.0f) {
        if (totalFlexible == 0.0f) {
            pos = StartOffset(axis, totalPreferred - (axis == 0 ? p.Horizontal() : p.Vertical()));
        } else {
            flexibleMultiplier = surplus / totalFlexible;
        }
    }
    float minMaxLerp = 0.0f;
    // Below the preferred total, the children shrink together towards min: size 70 between min 50
    // and preferred 90 gives 0.5, half way for each child. Below the min total the factor stays 0,
    // so children keep their min and run past the end. The test avoids dividing by zero.
    if (totalMin != totalPreferred) {
        minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    }
    for (RectTransform* child : Children()) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, control, expand, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child cannot shift
        // its neighbours.
        pos += childSize + spacing_;
    }
}

// Horizontal and vertical ------------------------------------------------------------------------

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call must come first, because it fills the child list that CalcAlongAxis walks.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    // Reuses the child list gathered by the horizontal input.
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Collects the children before totalling, as in the row.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

} // namespace Engine::Gui
