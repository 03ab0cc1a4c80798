#pragma once
/// The base of the layout groups: places the active children of its object's rect (those
/// with a rect transform that do not ignore layout) inside its padding, and offers the totals
/// of their size hints as its own hints (so groups nest and fitters can size to them).
/// Units: the object's local UI units.

#include "engine/core/Component.h"
#include "engine/gui/LayoutElement.h"
#include "engine/gui/Rect.h"
#include "engine/gui/RectTransform.h"

#include <vector>

namespace Engine::Gui {

/// Space kept free inside a group's rect, UI units.
struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
    friend bool operator==(const Padding&, const Padding&) = default;
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    Padding GetPadding() const { return padding_; }
    void SetPadding(const Padding& padding);
    /// Where the children sit when they take less room than the group has.
    TextAnchor ChildAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor alignment);

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMin_[0]; }
    float PreferredWidth() const override { return totalPreferred_[0]; }
    float FlexibleWidth() const override { return totalFlexible_[0]; }
    float MinHeight() const override { return totalMin_[1]; }
    float PreferredHeight() const override { return totalPreferred_[1]; }
    float FlexibleHeight() const override { return totalFlexible_[1]; }

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    /// The canvas lays out again.
    void SetDirty();
    RectTransform& OwnRect() const;
    const std::vector<RectTransform*>& Children() const { return children_; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    /// Offset from the start edge (left, or top) for content `requiredSpace` long on `axis`.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    /// Places `child` `pos` from the start edge (left or top), `size` long (or its own size).
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

private:
    void CollectChildren();

    Padding padding_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> children_;
    float totalMin_[2] = {0.0f, 0.0f};
    float totalPreferred_[2] = {0.0f, 0.0f};
    float totalFlexible_[2] = {0.0f, 0.0f};
};

/// A row (horizontal) or a column (vertical) of children with spacing between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    /// UI units between neighbours.
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing);
    /// The group sets the children's width / height from their hints (default true).
    bool ChildControlWidth() const { return controlWidth_; }
    bool ChildControlHeight() const { return controlHeight_; }
    void SetChildControlWidth(bool on);
    void SetChildControlHeight(bool on);
    /// Extra room goes to every child (as if each had a flexible size of at least 1).
    bool ChildForceExpandWidth() const { return expandWidth_; }
    bool ChildForceExpandHeight() const { return expandHeight_; }
    void SetChildForceExpandWidth(bool on);
    void SetChildForceExpandHeight(bool on);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void ChildSizes(const RectTransform& child, int axis, bool control, bool expand, float& min, float& preferred,
                    float& flexible) const;

    float spacing_ = 0.0f;
    bool controlWidth_ = true;
    bool controlHeight_ = true;
    bool expandWidth_ = true;
    bool expandHeight_ = true;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

/// Children top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

} // namespace Engine::Gui
