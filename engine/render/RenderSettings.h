#pragma once
/// The scene-wide lighting settings every camera draws with: flat ambient light, linear fog
/// and the sky material of cameras that clear to the sky.

#include "engine/core/MathTypes.h"

#include <memory>

namespace Engine {

class Material;

struct RenderSettings {
    /// Added to every lit surface (albedo × ambient).
    Color ambientColor{0.35f, 0.38f, 0.42f, 1.0f};
    bool fog = false;
    Color fogColor{0.6f, 0.7f, 0.8f, 1.0f};
    /// Linear fog: none up to `fogStart`, full at `fogEnd` (world units from the camera).
    float fogStart = 50.0f;
    float fogEnd = 400.0f;
    /// A material of a sky shader (BuiltinShaders::SKY or one like it); null: cameras that
    /// clear to the sky clear to the fog colour instead.
    std::shared_ptr<Material> skyMaterial;
};

} // namespace Engine
