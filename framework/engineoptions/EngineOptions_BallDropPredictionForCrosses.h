/*
 * Holds a set of tuning numbers with built-in defaults and passes each one, under its own name, to
 * the asset field visitor in Describe. It computes nothing itself, so a changed default acts only
 * through the code that reads these fields.
 */
#pragma once

#include "engine/assets/AssetFields.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"

namespace Halvex::MatchEngine::EngineOptions {

/// The fit of where a player meets a cross ("Singletons/EngineOptions_BallDropPredictionForCrosses").
class EngineOptions_BallDropPredictionForCrosses
    : public Scriptables::SerializedSingletonScriptable<EngineOptions_BallDropPredictionForCrosses> {
public:
    float Angle_Pow = 2.0f;
    float Angle_Mod = 0.01f;
    float DistToAngle_Pow = 1.2f;
    float CrossHeight_Pow = 0.01f;
    float CrossHeight_Mod = 1.0f;
    float DistanceToBallPow = 1.0f;
    float DistanceToBallMod = 1.0f;
    float PlayerVelocityDivider = 7.0f;
    float PlayerVelocityMul = 2.0f;
    float Velocity_Height_Mod_As_Minus = 0.1f;

    // Nothing else here ties a name to a member, so a new field needs its own line below to be
    // described along with the rest.
    void Describe(Engine::AssetFields& f) override {
        f.Field("Angle_Pow", Angle_Pow);
        f.Field("Angle_Mod", Angle_Mod);
        f.Field("DistToAngle_Pow", DistToAngle_Pow);
        f.Field("CrossHeight_Pow", CrossHeight_Pow);
        f.Field("CrossHeight_Mod", CrossHeight_Mod);
        f.Field("DistanceToBallPow", DistanceToBallPow);
        f.Field("DistanceToBallMod", DistanceToBallMod);
        f.Field("PlayerVelocityDivider", PlayerVelocityDivider);
        f.Field("PlayerVelocityMul", PlayerVelocityMul);
        f.Field("Velocity_Height_Mod_As_Minus", Velocity_Height_Mod_As_Minus);
    }
};

} // namespace Halvex::MatchEngine::EngineOptions
