#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/core/KeyframeCurve.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"

namespace Halvex::MatchEngine::EngineOptions {

/// Where a goalkeeper guards his goal ("Singletons/GKSettings").
class GKSettings : public Scriptables::SerializedSingletonScriptable<GKSettings> {
public:
    /// Metres off the middle of the goal across the pitch, by the ball's z / pitch width.
    Engine::KeyframeCurve shieldSideLengthCurve;
    /// Metres out from the goal line, by the keeper's side's ball progress.
    Engine::KeyframeCurve shieldForwardRadiusCurve;
    /// Factor of the sideways offset, by the same ball progress.
    Engine::KeyframeCurve shieldSideByForwardCurve;

    void Describe(Engine::AssetFields& f) override {
        f.Field("shieldSideLengthCurve", shieldSideLengthCurve);
        f.Field("shieldForwardRadiusCurve", shieldForwardRadiusCurve);
        f.Field("shieldSideByForwardCurve", shieldSideByForwardCurve);
    }
};

} // namespace Halvex::MatchEngine::EngineOptions
