#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/core/MathTypes.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"

namespace Halvex::MatchEngine::EngineOptions {

/// The aim and landing of crosses ("Singletons/EngineOptions_CrossBallSettings").
class EngineOptions_CrossBallSettings
    : public Scriptables::SerializedSingletonScriptable<EngineOptions_CrossBallSettings> {
public:
    /// Metres the aim point is pulled back toward the crosser, by the cross distance (m).
    Engine::KeyframeCurve distanceSubtractor;
    /// Share of the cross distance the ball's drag takes off its landing.
    float dragMinusPerDistance = 0.0f;

    /// `end` pulled back toward `start` by distanceSubtractor(|end − start|); `end` itself when
    /// the two are (almost) the same point.
    Engine::Vector3 CrossPoint(const Engine::Vector3& start, const Engine::Vector3& end) const;
    /// Where the cross from `start` aimed at `end` lands: `end` moved back by
    /// |end − start| × dragMinusPerDistance; `end` when the two are (almost) the same point.
    Engine::Vector3 TargetPointForDrag(const Engine::Vector3& start, const Engine::Vector3& end) const;

    void Describe(Engine::AssetFields& f) override {
        f.Field("distanceSubtractor", distanceSubtractor);
        f.Field("dragMinusPerDistance", dragMinusPerDistance);
    }
};

} // namespace Halvex::MatchEngine::EngineOptions
