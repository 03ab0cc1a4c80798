/*
 * Looks up the tuning assets the ball reads and turns the engine settings into pass, cross and
 * long-ball figures. The four accessors share one lookup template, and the figures all go through
 * Settings, so they follow whichever asset is current at the call.
 */
#include "match/balls/BallSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "players/PlayerBase.h"

#include <string>

namespace Halvex::MatchEngine::Balls::Detail {

namespace {

template <class T> const T& CurrentOrDefaults() {
    if (const T* asset = T::Current()) {
        return *asset;
    }
    Engine::Log::ErrorOnce("Ball." + T::ObjectName(),
                           "[Ball] Singletons/" + T::ObjectName() + " is missing; the defaults apply");
    // Built on the first miss, one per asset type, and kept until the program ends, so the
    // returned reference stays valid.
    static const T defaults;
    return defaults;
}

} // namespace

const EngineOptions::EngineSettings& Settings() {
    return CurrentOrDefaults<EngineOptions::EngineSettings>();
}

const EngineOptions::EngineOptions_CrossBallSettings& CrossSettings() {
    return CurrentOrDefaults<EngineOptions::EngineOptions_CrossBallSettings>();
}

const EngineOptions::EngineOptions_BallDropPrediction& DropPrediction() {
    return CurrentOrDefaults<EngineOptions::EngineOptions_BallDropPrediction>();
}

const EngineOptions::EngineOptions_BallDropPredictionForCrosses& CrossDropPrediction() {
    return CurrentOrDefaults<EngineOptions::EngineOptions_BallDropPredictionForCrosses>();
}

float LongBallSkillPercentageAtDistance(float distance) {
    const auto& s = Settings();
    const float span = s.LongBallSkillActivationDistanceMax - s.LongBallSkillActivationDistanceMin;
    // Written as a negation so that a NaN span also returns here, before the division.
    if (!(span > 0.0f)) {
        return 0.0f;
    }
    // With limits of 20 and 40, a distance of 25 gives 5 / 20 = 0.25, and 50 is clamped to 20 / 20
    // = 1.
    return Engine::Clamp(distance - s.LongBallSkillActivationDistanceMin, 0.0f, span) / span;
}

float PassHeight(float distance) {
    return Settings().passHeightDistanceCurve.Evaluate(distance);
}

float CrossHeight(float distance) {
    return Settings().crossHeightDistanceCurve.Evaluate(distance);
}

float LongBallRating(const Players::PlayerBase* player) {
    if (player == nullptr) {
        return 0.0f;
    }
    return static_cast<float>(player->ActualLongBall) * Settings().PassingModifier;
}

} // namespace Halvex::MatchEngine::Balls::Detail
