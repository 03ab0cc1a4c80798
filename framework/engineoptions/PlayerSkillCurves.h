#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/core/KeyframeCurve.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"

namespace Halvex::MatchEngine::EngineOptions {

/// How a database skill becomes a match skill ("Singletons/PlayerSkillCurves"): each curve
/// maps the skill / 100 to the match skill / 100.
class PlayerSkillCurves : public Scriptables::SerializedSingletonScriptable<PlayerSkillCurves> {
public:
    /// Acceleration and top speed.
    Engine::KeyframeCurve SpeedCurve;
    /// Passing and long ball.
    Engine::KeyframeCurve PassingCurve;
    /// Shooting and shoot power.
    Engine::KeyframeCurve ShootingCurve;
    Engine::KeyframeCurve DribbleSpeedCurve;
    Engine::KeyframeCurve AgilityCurve;
    Engine::KeyframeCurve StrengthCurve;
    /// Tackling and ball keeping.
    Engine::KeyframeCurve TacklingCurve;
    Engine::KeyframeCurve PositioningCurve;
    Engine::KeyframeCurve ReactionCurve;
    Engine::KeyframeCurve BallControlCurve;
    Engine::KeyframeCurve JumpingCurve;

    void Describe(Engine::AssetFields& f) override {
        f.Field("SpeedCurve", SpeedCurve);
        f.Field("PassingCurve", PassingCurve);
        f.Field("ShootingCurve", ShootingCurve);
        f.Field("DribbleSpeedCurve", DribbleSpeedCurve);
        f.Field("AgilityCurve", AgilityCurve);
        f.Field("StrengthCurve", StrengthCurve);
        f.Field("TacklingCurve", TacklingCurve);
        f.Field("PositioningCurve", PositioningCurve);
        f.Field("ReactionCurve", ReactionCurve);
        f.Field("BallControlCurve", BallControlCurve);
        f.Field("JumpingCurve", JumpingCurve);
    }
};

} // namespace Halvex::MatchEngine::EngineOptions
