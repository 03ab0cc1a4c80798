/*
 * Marks the vertices of the graphic beside the effect dirty, if there is one.
 */
#include "engine/gui/MeshEffect.h"

#include "engine/core/Object.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Graphic.h"

namespace Engine::Gui {

void MeshEffect::Redraw() {
    if (Graphic* g = GetObject().GetComponent<Graphic>()) {
        g->SetVerticesDirty();
    }
}

} // namespace Engine::Gui
