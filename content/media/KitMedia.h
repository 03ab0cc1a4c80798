#pragma once
/// Kits: colours and a pattern, drawn into a kit texture that the player's kit material maps
/// onto shirt, sleeves, shorts, socks and boots.
///
/// The kit texture is an atlas (texture coordinates, v up):
///   shirt  u 0..0.5,  v 0.5..1      shorts u 0.5..0.75, v 0.5..1      socks u 0.75..1, v 0.5..1
///   boots  u 0..0.25, v 0..0.25     collar and cuffs (trim colour) u 0.25..0.5, v 0..0.25

#include "engine/core/MathTypes.h"
#include "engine/render/Image.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Material;
class Texture;
} // namespace Engine

namespace Halvex::Content {

enum class KitPattern { Plain, Stripes, Hoops, Halves, Sash, Pinstripes, Quarters, Chevron };

struct KitDesc {
    Engine::Color shirt{0.8f, 0.1f, 0.12f, 1};
    /// Stripes, hoops, the other half, the sash, collar and cuffs.
    Engine::Color trim{1, 1, 1, 1};
    Engine::Color shorts{1, 1, 1, 1};
    Engine::Color socks{0.8f, 0.1f, 0.12f, 1};
    /// Shirt numbers and names.
    Engine::Color lettering{1, 1, 1, 1};
    KitPattern pattern = KitPattern::Plain;
};

/// Where each part of the body samples the kit texture: (u, v, width, height).
namespace KitAtlas {
inline const Engine::Vector4 SHIRT{0.0f, 0.5f, 0.5f, 0.5f};
inline const Engine::Vector4 SHORTS{0.5f, 0.5f, 0.25f, 0.5f};
inline const Engine::Vector4 SOCKS{0.75f, 0.5f, 0.25f, 0.5f};
inline const Engine::Vector4 BOOTS{0.0f, 0.0f, 0.25f, 0.25f};
inline const Engine::Vector4 TRIM{0.25f, 0.0f, 0.25f, 0.25f};
} // namespace KitAtlas

/// The pattern of a kit's pattern mask path ("Kits/Patterns/" + the pattern's name, as the team
/// database writes it); Plain for an empty or unknown one.
KitPattern KitPatternFromMask(std::string_view mask);

/// The name of a pattern ("Hoops").
std::string_view KitPatternName(KitPattern pattern);

/// Where the kit masks are registered: KIT_MASK_FOLDER + the pattern's name, as the team
/// database names a kit's pattern; the officials' kit under REFEREE_KIT_MASK.
inline constexpr std::string_view KIT_MASK_FOLDER = "Kits/Patterns/";
inline constexpr const char* REFEREE_KIT_MASK = "Kits/Patterns/Referee";
std::string KitMaskPath(KitPattern pattern);

/// How the colours fall on the kit: a team's shorts take its second colour, the officials'
/// their shirt colour.
enum class KitCut { Team, Officials };

/// The 256 × 256 mask of a kit (channels as presentation/graphics/KitMasks.h gives them): the
/// pattern on the shirt, collar and cuffs, the shorts by `cut`, the sock band and the boots
/// with their flash, each part where KitAtlas puts it.
Engine::Image MakeKitMask(KitPattern pattern, KitCut cut);

/// The picture mask of a shirt in `pattern`, `size` × `size` (see
/// presentation/graphics/KitMasks.h: alpha is the coverage), registered under
/// Graphics::KIT_PREVIEW_FOLDER + the pattern's name at KIT_PREVIEW_SIZE.
Engine::Image MakeKitPreviewMask(KitPattern pattern, int size);
inline constexpr int KIT_PREVIEW_SIZE = 256;

/// The officials' kit material by reference key (the in-game kit asset's RefereeMaterial).
inline constexpr const char* REFEREE_MATERIAL = "Materials/Referee";

/// Registers the mask and the picture mask of every pattern, the officials' mask and
/// REFEREE_MATERIAL by reference key.
void RegisterKitMasks();

/// A 256 × 256 kit texture in the colours of `kit` (the showcase's kits).
std::shared_ptr<Engine::Texture> MakeKitTexture(const KitDesc& kit, const std::string& name);
/// A lit material with the kit texture as its main texture.
std::shared_ptr<Engine::Material> MakeKitMaterial(const KitDesc& kit, const std::string& name);

} // namespace Halvex::Content
