#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/core/KeyframeCurve.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"

namespace Halvex::MatchEngine::EngineOptions {

/// Shot tuning ("Singletons/EngineOptions_ShootingSettings").
class EngineOptions_ShootingSettings
    : public Scriptables::SerializedSingletonScriptable<EngineOptions_ShootingSettings> {
public:
    /// Factor of a shot's velocity by the aiming point's clearance angle (degrees, 0..45).
    Engine::KeyframeCurve shootPowerModByAngleFree;

    void Describe(Engine::AssetFields& f) override {
        f.Field("shootPowerModByAngleFree", shootPowerModByAngleFree);
    }
};

} // namespace Halvex::MatchEngine::EngineOptions
