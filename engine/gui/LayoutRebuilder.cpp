/*
 * Runs the layout sweeps over a branch of objects and answers size queries about a single rect.
 * Input sweeps go from the leaves up, so a group finds its children's hints ready; layout sweeps
 * go from the root down, so a child is arranged after its parent has set its size. The groups'
 * input and layout code comes back here through LayoutUtility, which merges the hints of the live
 * elements on one object into one number.
 */
#include "engine/gui/LayoutRebuilder.h"

#include "engine/core/Object.h"
#include "engine/gui/LayoutElement.h"

#include <algorithm>

namespace Engine::Gui {

namespace {

// Accepts null, so the result of a failed cast can be passed straight in.
bool Live(const Component* c) {
    return c != nullptr && !c->IsDestroyed() && c->IsEnabled();
}

template <class F> void ForEachElement(const Object& o, F&& f) {
    for (int i = 0; i < o.ComponentCount(); ++i) {
        Component* c = o.ComponentAt(i);
        if (!Live(c)) {
            continue;
        }
        if (auto* e = dynamic_cast<ILayoutElement*>(c)) {
            f(*e);
        }
    }
}

/// Children first.
void InputSweep(Object& o, bool horizontal) {
    // An inactive object ends the descent, so its whole subtree is skipped.
    if (!o.IsActiveInTree()) {
        return;
    }
    for (int i = 0; i < o.ChildCount(); ++i) {
        InputSweep(*o.Child(i), horizontal);
    }
    ForEachElement(o, [horizontal](ILayoutElement& e) {
        if (horizontal) {
            e.CalculateLayoutInputHorizontal();
        } else {
            e.CalculateLayoutInputVertical();
        }
    });
}

/// Parents first; on one object the controllers of its own size before those of its children.
void LayoutSweep(Object& o, bool horizontal) {
    // An object without a rect transform also cuts off everything below it here, whereas the input
    // sweep passes through such objects.
    if (!o.IsActiveInTree() || o.GetComponent<RectTransform>() == nullptr) {
        return;
    }
    // Pass 0 runs the controllers that set the object's own size, pass 1 those that arrange its
    // children, which need that size to be final.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < o.ComponentCount(); ++i) {
            Component* c = o.ComponentAt(i);
            if (!Live(c)) {
                continue;
            }
            auto* ctl = dynamic_cast<ILayoutController*>(c);
            if (ctl == nullptr || ctl->ControlsSelf() != (pass == 0)) {
                continue;
            }
            if (horizontal) {
                ctl->SetLayoutHorizontal();
            } else {
                ctl->SetLayoutVertical();
            }
        }
    }
    for (int i = 0; i < o.ChildCount(); ++i) {
        LayoutSweep(*o.Child(i), horizontal);
    }
}

// A negative value means no opinion and is passed over. Among the rest the highest priority wins,
// and equal priorities take the larger value: 50 and 80 at priority 0 give 80, but a 30 at
// priority 1 beats both. The fallback is returned when no element has an opinion.
float Pick(const RectTransform& rect, float (ILayoutElement::*get)() const, float fallback) {
    float best = fallback;
    int bestPriority = -1000000;
    bool any = false;
    ForEachElement(rect.GetObject(), [&](ILayoutElement& e) {
        float v = (e.*get)();
        if (v < 0.0f) {
            return;
        }
        int p = e.LayoutPriority();
        if (!any || p > bestPriority || (p == bestPriority && v > best)) {
            best = v;
            bestPriority = p;
            any = true;
        }
    });
    return best;
}

} // namespace

void LayoutRebuilder::CalculateInputHorizontal(RectTransform& root) {
    InputSweep(root.GetObject(), true);
}

void LayoutRebuilder::CalculateInputVertical(RectTransform& root) {
    InputSweep(root.GetObject(), false);
}

void LayoutRebuilder::SetLayoutHorizontal(RectTransform& root) {
    LayoutSweep(root.GetObject(), true);
}

void LayoutRebuilder::SetLayoutVertical(RectTransform& root) {
    LayoutSweep(root.GetObject(), false);
}

// Heights are gathered after widths have been applied, so a height that depends on width is up to
// date.
void LayoutRebuilder::RebuildCanvasBranch(RectTransform& root) {
    CalculateInputHorizontal(root);
    SetLayoutHorizontal(root);
    CalculateInputVertical(root);
    SetLayoutVertical(root);
}

// Both inputs run before any layout, so heights are gathered while rects still have their earlier
// widths.
void RebuildLayout(RectTransform& rect) {
    LayoutRebuilder::CalculateInputHorizontal(rect);
    LayoutRebuilder::CalculateInputVertical(rect);
    LayoutRebuilder::SetLayoutHorizontal(rect);
    LayoutRebuilder::SetLayoutVertical(rect);
}

float LayoutUtility::MinSize(const RectTransform& rect, Axis axis) {
    return Pick(rect, axis == Axis::Horizontal ? &ILayoutElement::MinWidth : &ILayoutElement::MinHeight, 0.0f);
}

// Min and preferred may come from different elements, so preferred is raised to min: min 40 with
// preferred 25 gives 40.
float LayoutUtility::PreferredSize(const RectTransform& rect, Axis axis) {
    float pref =
        Pick(rect, axis == Axis::Horizontal ? &ILayoutElement::PreferredWidth : &ILayoutElement::PreferredHeight, 0.0f);
    return std::max(MinSize(rect, axis), pref);
}

float LayoutUtility::FlexibleSize(const RectTransform& rect, Axis axis) {
    return Pick(rect, axis == Axis::Horizontal ? &ILayoutElement::FlexibleWidth : &ILayoutElement::FlexibleHeight,
                0.0f);
}

// A disabled or destroyed element does not count, so the child then takes part in layout again.
bool LayoutUtility::Ignores(const RectTransform& rect) {
    for (int i = 0; i < rect.GetObject().ComponentCount(); ++i) {
        auto* e = dynamic_cast<LayoutElement*>(rect.GetObject().ComponentAt(i));
        if (Live(e) && e->IgnoreLayout()) {
            return true;
        }
    }
    return false;
}

} // namespace Engine::Gui
