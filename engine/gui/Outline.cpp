/*
 * Passes the four diagonal offsets built from the effect distance to DrawUnder.
 */
#include "engine/gui/Outline.h"

namespace Engine::Gui {

void Outline::ModifyMesh(UiMesh& mesh) const {
    const Vector2 d = EffectDistance();
    const Vector2 offsets[] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    DrawUnder(mesh, offsets, 4);
}

} // namespace Engine::Gui
