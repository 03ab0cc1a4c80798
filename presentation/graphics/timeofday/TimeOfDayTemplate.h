#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/MathTypes.h"

#include <vector>

namespace Halvex::Graphics::TimeOfDay {

/// The lighting of one time of day at one quality level.
struct TemplateEntry {
    Engine::Color AmbientColor{0.35f, 0.38f, 0.42f, 1};
    Engine::Color FogColor{0.6f, 0.7f, 0.8f, 1};
    /// Linear fog: none up to FogStart, full at FogEnd (metres from the camera).
    float FogStart = 50.0f;
    float FogEnd = 400.0f;
    float LightIntensity = 1.0f;
    Engine::Color LightColor{1, 1, 1, 1};
    float ShadowStrength = 1.0f;
    /// The floodlights; 0 switches them off.
    float SpotLightIntensity = 0.0f;
    /// The main light's rotation, Euler angles in degrees.
    Engine::Vector3 LightRotation{50.0f, -30.0f, 0.0f};
    /// How dark the players' own ground shadows are (the global "_ConstantPower").
    float PlayerFakeShadowPower = 1.0f;

    void Describe(Engine::AssetFields& f) {
        f.Field("AmbientColor", AmbientColor);
        f.Field("FogColor", FogColor);
        f.Field("FogStart", FogStart);
        f.Field("FogEnd", FogEnd);
        f.Field("LightIntensity", LightIntensity);
        f.Field("LightColor", LightColor);
        f.Field("ShadowStrength", ShadowStrength);
        f.Field("SpotLightIntensity", SpotLightIntensity);
        f.Field("LightRotation", LightRotation);
        f.Field("PlayerFakeShadowPower", PlayerFakeShadowPower);
    }
};

/// The sky of a time of day, the same at every quality level.
struct SkyColors {
    Engine::Color SkyColor{0.22f, 0.45f, 0.85f, 1};
    Engine::Color HorizonColor{0.72f, 0.82f, 0.93f, 1};
    Engine::Color GroundColor{0.3f, 0.32f, 0.3f, 1};
    /// The sun's disc; black for none.
    Engine::Color SunColor{1.0f, 0.95f, 0.85f, 1};
    /// The glow of the floodlight lamps; black leaves them unlit.
    Engine::Color LampEmission{0, 0, 0, 1};

    void Describe(Engine::AssetFields& f) {
        f.Field("SkyColor", SkyColor);
        f.Field("HorizonColor", HorizonColor);
        f.Field("GroundColor", GroundColor);
        f.Field("SunColor", SunColor);
        f.Field("LampEmission", LampEmission);
    }
};

/// The lighting of one time of day: an entry per quality level 0..QUALITY_LEVELS−1.
class TimeOfDayTemplate : public Engine::DataAsset {
public:
    static constexpr int QUALITY_LEVELS = 5;

    std::vector<TemplateEntry> entries = std::vector<TemplateEntry>(QUALITY_LEVELS);
    SkyColors sky;

    /// The entry of quality level `qualityLevel`. The engine has more levels than the template
    /// has entries, so a level beyond the last entry takes the last one (and one below 0 the
    /// first); null only when the template has no entries.
    const TemplateEntry* EntryFor(int qualityLevel) const;

    void Describe(Engine::AssetFields& f) override {
        f.Field("entries", entries);
        f.Field("sky", sky);
    }
};

} // namespace Halvex::Graphics::TimeOfDay
