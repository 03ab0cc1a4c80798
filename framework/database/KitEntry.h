#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/MathTypes.h"

#include <string>

namespace Halvex::Database {

/// One kit of a team, for the outfield players and the goalkeeper. A pattern texture is a mask
/// that the kit material fills with the two colours; texture fields hold the resource path of
/// a texture the game draws itself, empty for none. The patterns: "Kits/Patterns/" + Plain,
/// Stripes, Hoops, Halves, Sash, Pinstripes, Quarters or Chevron.
class KitEntry : public Engine::DataAsset {
public:
    /// The kit's picture in the menus; empty: drawn from the pattern and colours.
    std::string PreviewTexture;
    /// The outfield shirt's pattern mask.
    std::string KitMaterial;
    Engine::Color Color1;
    Engine::Color Color2;
    /// Shirt numbers and names.
    Engine::Color TextColor;
    std::string GKKitMaterial;
    Engine::Color GKColor1;
    Engine::Color GKColor2;
    Engine::Color GKTextColor;

    void Describe(Engine::AssetFields& f) override {
        f.Field("PreviewTexture", PreviewTexture);
        f.Field("KitMaterial", KitMaterial);
        f.Field("Color1", Color1);
        f.Field("Color2", Color2);
        f.Field("TextColor", TextColor);
        f.Field("GKKitMaterial", GKKitMaterial);
        f.Field("GKColor1", GKColor1);
        f.Field("GKColor2", GKColor2);
        f.Field("GKTextColor", GKTextColor);
    }
};

} // namespace Halvex::Database
