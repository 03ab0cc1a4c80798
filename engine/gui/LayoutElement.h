#pragma once
/// Size hints of a UI element for the layout groups and fitters, in UI units along each axis:
/// minimum, preferred and flexible (a share of the space left once every preferred size is
/// met). A negative value says "no opinion"; among the components of one object the one with
/// the highest layout priority that has an opinion wins (the larger value on a tie).
///
/// `ILayoutElement` is what gives hints (images, texts, layout groups, LayoutElement);
/// `ILayoutController` is what places and sizes rects (groups, fitters); the layout pass asks
/// the first for inputs and the second to lay out (see LayoutRebuilder.h).

#include "engine/core/Component.h"

namespace Engine::Gui {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    /// Compute horizontal hints (children's are ready).
    virtual void CalculateLayoutInputHorizontal() {}
    /// Compute vertical hints (children's are ready; widths are laid out in the full pass).
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1.0f; }
    virtual float PreferredWidth() const { return -1.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return -1.0f; }
    virtual float PreferredHeight() const { return -1.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
    virtual int LayoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    /// True for controllers that size their own rect (fitters); they run before the groups
    /// of the same object.
    virtual bool ControlsSelf() const { return false; }
};

/// Hints set by hand, overriding the object's other elements (priority 1), or leaving the
/// object out of its parent's group altogether.
class LayoutElement : public Component, public ILayoutElement {
public:
    bool IgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool on);
    void SetMinWidth(float v);
    void SetPreferredWidth(float v);
    void SetFlexibleWidth(float v);
    void SetMinHeight(float v);
    void SetPreferredHeight(float v);
    void SetFlexibleHeight(float v);
    void SetLayoutPriority(int p);

    float MinWidth() const override { return minWidth_; }
    float PreferredWidth() const override { return preferredWidth_; }
    float FlexibleWidth() const override { return flexibleWidth_; }
    float MinHeight() const override { return minHeight_; }
    float PreferredHeight() const override { return preferredHeight_; }
    float FlexibleHeight() const override { return flexibleHeight_; }
    int LayoutPriority() const override { return priority_; }

protected:
    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }

private:
    void Set(float& field, float v);
    void Changed();

    bool ignoreLayout_ = false;
    float minWidth_ = -1.0f;
    float preferredWidth_ = -1.0f;
    float flexibleWidth_ = -1.0f;
    float minHeight_ = -1.0f;
    float preferredHeight_ = -1.0f;
    float flexibleHeight_ = -1.0f;
    int priority_ = 1;
};

} // namespace Engine::Gui
