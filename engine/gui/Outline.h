#pragma once
/// Four copies of the graphic's triangles drawn under it, moved by ±x and ±y of the effect
/// distance and tinted: an outline around text and icons.

#include "engine/gui/Shadow.h"

namespace Engine::Gui {

class Outline : public Shadow {
public:
    void ModifyMesh(UiMesh& mesh) const override;
};

} // namespace Engine::Gui
