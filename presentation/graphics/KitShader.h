#pragma once
/// The shader of the kits in a match ("Halvex/Kit"): it colours a kit mask (KitMasks.h) with
/// the kit's two colours and the player's boot and sock-band colours, lit like the other
/// surfaces. Properties: _MainTex (the mask), _FirstColor, _SecondColor, _BootColor,
/// _SockAccessoriesColor (its alpha is how much the band takes it; 0 keeps the kit's band),
/// _TextColor (the lettering colour of the kit, read by the player's body), _Color (a tint)
/// and _Specular.

#include "engine/core/MathTypes.h"
#include "engine/render/Image.h"

#include <string_view>

namespace Halvex::Graphics {

inline constexpr std::string_view KIT_SHADER = "Halvex/Kit";

namespace KitProperties {
inline constexpr const char* FIRST_COLOR = "_FirstColor";
inline constexpr const char* SECOND_COLOR = "_SecondColor";
inline constexpr const char* BOOT_COLOR = "_BootColor";
inline constexpr const char* SOCK_ACCESSORIES_COLOR = "_SockAccessoriesColor";
inline constexpr const char* TEXT_COLOR = "_TextColor";
} // namespace KitProperties

/// Registers KIT_SHADER (once; later calls do nothing).
void RegisterKitShader();

/// The colours of a kit as the shader mixes them.
struct KitColorSet {
    Engine::Color first{1, 1, 1, 1};
    Engine::Color second{1, 1, 1, 1};
    Engine::Color boots{0.06f, 0.06f, 0.07f, 1};
    /// Alpha 0: the band keeps the kit's colours.
    Engine::Color sockAccessories{0, 0, 0, 0};
};

/// One mask texel coloured as the shader colours it (without light).
Engine::Color ColorKitTexel(const Engine::Color32& mask, const KitColorSet& colors);

/// The whole mask coloured, for pictures of a kit drawn without the shader (the interface's).
Engine::Image ColorKitMask(const Engine::Image& mask, const KitColorSet& colors);

} // namespace Halvex::Graphics
