/*
 * Asks the canvas for a redraw when a mask is switched on or off, and does nothing if the object
 * has no rect or no canvas.
 */
#include "engine/gui/Mask.h"

#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransform.h"

#include "engine/core/Object.h"

namespace Engine::Gui {

namespace {

void Redraw(const Component& c) {
    if (RectTransform* rt = c.GetObject().GetComponent<RectTransform>()) {
        if (Canvas* canvas = rt->GetCanvas()) {
            canvas->MarkGraphicsDirty();
        }
    }
}

} // namespace

void Mask::OnEnable() {
    Redraw(*this);
}

void Mask::OnDisable() {
    Redraw(*this);
}

} // namespace Engine::Gui
