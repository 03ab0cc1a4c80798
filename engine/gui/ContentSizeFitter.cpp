/*
 * Resizes the object's own rect to the minimum or preferred size that LayoutUtility reports, one
 * axis per call. Changing a mode only marks the canvas layout dirty; the size is written when the
 * layout calls back into Fit().
 */
#include "engine/gui/ContentSizeFitter.h"

#include "engine/core/Object.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/LayoutRebuilder.h"
#include "engine/gui/RectTransform.h"

namespace Engine::Gui {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    if (mode != horizontal_) {
        horizontal_ = mode;
        SetDirty();
    }
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (mode != vertical_) {
        vertical_ = mode;
        SetDirty();
    }
}

void ContentSizeFitter::SetDirty() {
    if (RectTransform* rt = GetObject().GetComponent<RectTransform>()) {
        if (Canvas* c = rt->GetCanvas()) {
            c->MarkLayoutDirty();
        }
    }
}

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontal_ : vertical_;
    RectTransform* rt = GetObject().GetComponent<RectTransform>();
    // An unconstrained axis returns before any write, so the rect keeps the size it had.
    if (mode == FitMode::Unconstrained || rt == nullptr) {
        return;
    }
    Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
    float size = mode == FitMode::MinSize ? LayoutUtility::MinSize(*rt, a) : LayoutUtility::PreferredSize(*rt, a);
    rt->SetSizeWithCurrentAnchors(a, size);
}

} // namespace Engine::Gui
