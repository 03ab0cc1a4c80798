#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/core/KeyframeCurve.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"

namespace Halvex::MatchEngine::EngineOptions {

/// The fit of where a player can reach a loose ball ("Singletons/EngineOptions_BallDropPrediction").
class EngineOptions_BallDropPrediction
    : public Scriptables::SerializedSingletonScriptable<EngineOptions_BallDropPrediction> {
public:
    float BallPrediction_Velocity_Pow = 1.55f;
    float BallPrediction_Velocity_Mod = 0.22f;
    float BallPrediction_Velocity_Per_Distance_Mod = -0.01f;
    float BallPrediction_Angle_Pow = 0.9f;
    float BallPrediction_Angle_Mod = 0.0009f;
    /// Factor of the angle term by the player's distance from the ball (m).
    Engine::KeyframeCurve BallPrediction_Angle_Effect_DistanceCurve;
    /// Share of the ball's velocity counted, by the chase's relaxation (m of lead over rivals).
    Engine::KeyframeCurve RelaxationToVelocityCurve;
    float BallPrediction_Velocity_YPow = 0.75f;
    float BallPrediction_Velocity_YMod = 0.425f;
    float BallPrediction_Velocity_Height_Mod_As_Minus = 0.08f;

    void Describe(Engine::AssetFields& f) override {
        f.Field("BallPrediction_Velocity_Pow", BallPrediction_Velocity_Pow);
        f.Field("BallPrediction_Velocity_Mod", BallPrediction_Velocity_Mod);
        f.Field("BallPrediction_Velocity_Per_Distance_Mod", BallPrediction_Velocity_Per_Distance_Mod);
        f.Field("BallPrediction_Angle_Pow", BallPrediction_Angle_Pow);
        f.Field("BallPrediction_Angle_Mod", BallPrediction_Angle_Mod);
        f.Field("BallPrediction_Angle_Effect_DistanceCurve", BallPrediction_Angle_Effect_DistanceCurve);
        f.Field("RelaxationToVelocityCurve", RelaxationToVelocityCurve);
        f.Field("BallPrediction_Velocity_YPow", BallPrediction_Velocity_YPow);
        f.Field("BallPrediction_Velocity_YMod", BallPrediction_Velocity_YMod);
        f.Field("BallPrediction_Velocity_Height_Mod_As_Minus", BallPrediction_Velocity_Height_Mod_As_Minus);
    }
};

} // namespace Halvex::MatchEngine::EngineOptions
