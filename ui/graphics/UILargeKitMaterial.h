#pragma once

#include "ui/graphics/KitMaterial.h"

namespace Halvex::UI::Graphics {

/// The kit pictures of the pre-match screen ("Singletons/UILargeKitMaterial"): a kit image is
/// drawn by a copy of its material with the kit's picture as main texture.
class UILargeKitMaterial : public KitMaterial<UILargeKitMaterial> {};

} // namespace Halvex::UI::Graphics
