#pragma once
/// The pattern masks of the kits, by the resource path the team database names them with
/// ("Kits/Patterns/Stripes"). The masks are generated textures registered by reference key;
/// this hands out one shared texture per mask while anything holds it.
///
/// Mask channels (see KitShader.h): one minus red is the share of the kit's second colour over
/// its first, one minus green the boots' share, one minus blue the sock band's; alpha is the
/// cloth's brightness. A white texel is the first colour, so a kit without a mask is plain.

#include <memory>
#include <string_view>

namespace Engine {
class Texture;
}
namespace Halvex::Database {
class KitEntry;
}

namespace Halvex::Graphics {

/// The mask of `path`, shared while held; null (with a warning once per path) when no mask
/// has that path, and null for an empty path.
std::shared_ptr<Engine::Texture> KitMaskTexture(std::string_view path);

/// Where the picture masks of the kits are registered: KIT_PREVIEW_FOLDER + the pattern's name.
/// A picture mask is a shirt seen from the front, its channels those of the kit masks but for
/// alpha, which is the picture's coverage.
inline constexpr std::string_view KIT_PREVIEW_FOLDER = "Kits/Previews/";

/// The menus' picture of `kit`: the shirt of its preview pattern (its PreviewTexture, else its
/// KitMaterial) in its two colours, drawn into a new texture (the interface draws a material by
/// its main texture only). Null when no picture mask has that pattern.
std::shared_ptr<Engine::Texture> KitPreviewTexture(const Database::KitEntry& kit);

} // namespace Halvex::Graphics
