/*
 * Combines the opacity and input switches of nested groups by walking from an object up through
 * its parents on each query, with nothing cached. Setters that affect drawing, and enabling or
 * disabling, mark the canvases below for a redraw.
 */
#include "engine/gui/CanvasGroup.h"

#include "engine/core/Object.h"
#include "engine/gui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Engine::Gui {

void CanvasGroup::SetAlpha(float alpha) {
    // NaN would pass through clamp and compare unequal even to itself, so every call would mark
    // the canvases.
    if (!std::isfinite(alpha)) {
        return;
    }
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha != alpha_) {
        alpha_ = alpha;
        Changed();
    }
}

void CanvasGroup::SetInteractable(bool on) {
    interactable_ = on;
}

void CanvasGroup::SetBlocksRaycasts(bool on) {
    blocksRaycasts_ = on;
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
    if (on != ignoreParentGroups_) {
        ignoreParentGroups_ = on;
        Changed();
    }
}

CanvasGroup::Inherited CanvasGroup::For(const Object& object) {
    Inherited out;
    for (const Object* o = &object; o != nullptr; o = o->Parent()) {
        bool stop = false;
        for (int i = 0; i < o->ComponentCount(); ++i) {
            auto* g = dynamic_cast<CanvasGroup*>(o->ComponentAt(i));
            if (g == nullptr || g->IsDestroyed() || !g->IsEnabledInTree()) {
                continue;
            }
            out.alpha *= g->alpha_;
            out.interactable = out.interactable && g->interactable_;
            out.blocksRaycasts = out.blocksRaycasts && g->blocksRaycasts_;
            // Takes effect after the whole object is read, so groups beside this one still count.
            // Alpha 0.5 here under a parent's 0.5 gives 0.25, or 0.5 when this group ignores its
            // parents.
            stop = stop || g->ignoreParentGroups_;
        }
        if (stop) {
            break;
        }
    }
    return out;
}

void CanvasGroup::OnEnable() {
    Changed();
}

void CanvasGroup::OnDisable() {
    Changed();
}

void CanvasGroup::Changed() {
    Canvas::MarkGraphicsDirtyBelow(GetObject());
}

} // namespace Engine::Gui
