#pragma once
/// Private to the ball: the tuning assets it reads, and the pass and cross readings of them.
/// A missing asset is reported once and its constructor defaults apply, so a ball without
/// content still kicks instead of reading through a null asset.

#include "framework/engineoptions/EngineOptions_BallDropPrediction.h"
#include "framework/engineoptions/EngineOptions_BallDropPredictionForCrosses.h"
#include "framework/engineoptions/EngineOptions_CrossBallSettings.h"
#include "framework/engineoptions/EngineSettings.h"

namespace Halvex::MatchEngine::Players {
class PlayerBase;
}

namespace Halvex::MatchEngine::Balls::Detail {

const EngineOptions::EngineSettings& Settings();
const EngineOptions::EngineOptions_CrossBallSettings& CrossSettings();
const EngineOptions::EngineOptions_BallDropPrediction& DropPrediction();
const EngineOptions::EngineOptions_BallDropPredictionForCrosses& CrossDropPrediction();

/// The long-ball share of a pass of `distance` m: 0 up to the activation minimum, rising
/// linearly to 1 at the maximum (0 when the two are equal).
float LongBallSkillPercentageAtDistance(float distance);
/// Launch angles (degrees) of a pass and of a cross by their distance (m).
float PassHeight(float distance);
float CrossHeight(float distance);
/// The player's long-ball rating scaled by the passing modifier (the card's long-ball reading).
float LongBallRating(const Players::PlayerBase* player);

} // namespace Halvex::MatchEngine::Balls::Detail
