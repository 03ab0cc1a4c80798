#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/MathTypes.h"

#include <string>

namespace Halvex::Database {

/// A team's crest and flag. Both textures are shapes the game draws itself, named by resource
/// path and filled with the two logo colours: "Logos/" + Shield, Circle, Diamond, Star, Hexagon,
/// Crown, Pennant or Castle; "Flags/" + Plain, Bicolour, Tricolour, Cross, Diagonal or Band.
class LogoEntry : public Engine::DataAsset {
public:
    std::string TeamLogoMaterial;
    std::string TeamFlag;
    Engine::Color TeamLogoColor1;
    Engine::Color TeamLogoColor2;

    void Describe(Engine::AssetFields& f) override {
        f.Field("TeamLogoMaterial", TeamLogoMaterial);
        f.Field("TeamFlag", TeamFlag);
        f.Field("TeamLogoColor1", TeamLogoColor1);
        f.Field("TeamLogoColor2", TeamLogoColor2);
    }
};

} // namespace Halvex::Database
