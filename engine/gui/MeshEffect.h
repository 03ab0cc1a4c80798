#pragma once
/// A change to the triangles of the graphic on the same object (shadow, outline), applied in
/// component order when the canvas rebuilds its draw list.

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/gui/UiMesh.h"

namespace Engine::Gui {

class MeshEffect : public Component {
public:
    /// Edits `mesh` (local units of the graphic's rect).
    virtual void ModifyMesh(UiMesh& mesh) const = 0;

protected:
    void OnEnable() override { Redraw(); }
    void OnDisable() override { Redraw(); }
    /// The canvas redraws (call after a visible change).
    void Redraw();
};

} // namespace Engine::Gui
