/*
 * Stores layout hints set by hand and asks the canvas for a new layout pass only when a value
 * really changes.
 */
#include "engine/gui/LayoutElement.h"

#include "engine/core/Object.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransform.h"

#include <cmath>

namespace Engine::Gui {

// A non-finite value is dropped and the old hint stays. Negative values are accepted, so -1
// withdraws a hint.
void LayoutElement::Set(float& field, float v) {
    if (std::isfinite(v) && v != field) {
        field = v;
        Changed();
    }
}

void LayoutElement::SetIgnoreLayout(bool on) {
    if (on != ignoreLayout_) {
        ignoreLayout_ = on;
        Changed();
    }
}

void LayoutElement::SetMinWidth(float v) {
    Set(minWidth_, v);
}
void LayoutElement::SetPreferredWidth(float v) {
    Set(preferredWidth_, v);
}
void LayoutElement::SetFlexibleWidth(float v) {
    Set(flexibleWidth_, v);
}
void LayoutElement::SetMinHeight(float v) {
    Set(minHeight_, v);
}
void LayoutElement::SetPreferredHeight(float v) {
    Set(preferredHeight_, v);
}
void LayoutElement::SetFlexibleHeight(float v) {
    Set(flexibleHeight_, v);
}
void LayoutElement::SetLayoutPriority(int p) {
    if (p != priority_) {
        priority_ = p;
        Changed();
    }
}

// Also runs on enable and disable, since either changes which hints count. Without a RectTransform
// or a canvas there is no layout to mark, so it does nothing.
void LayoutElement::Changed() {
    if (RectTransform* rt = GetObject().GetComponent<RectTransform>()) {
        if (Canvas* c = rt->GetCanvas()) {
            c->MarkLayoutDirty();
        }
    }
}

} // namespace Engine::Gui
