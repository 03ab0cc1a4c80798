#pragma once
/// Clips everything below its object to its rect (rectangular, axis-aligned in screen pixels:
/// the bounds of the rect's corners). Masks nest: a graphic shows where every mask above it
/// overlaps. Scroll views put one on their viewport. The object's own graphics are not clipped.

#include "engine/core/Component.h"

namespace Engine::Gui {

class Mask : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine::Gui
