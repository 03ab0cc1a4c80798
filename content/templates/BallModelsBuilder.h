#pragma once

#include <array>

namespace Halvex::Content {

/// The ball model templates the ball loader picks from, by reference key, in the order of its
/// table's ball ids 0, 1, 2.
inline constexpr std::array<const char*, 3> BALL_MODEL_TEMPLATES{"Balls/Classic", "Balls/Comet",
                                                                 "Balls/Regal"};

/// The dribble animation of a ball model (its holder sets the float "Speed" from his run).
inline constexpr const char* BALL_DRIBBLE_CONTROLLER = "Animation/BallController";

/// Registers the ball models: each a "Model" sized to the match ball and centred on the model
/// holder (the match ball's centre), with the dribble animator.
void RegisterBallModelTemplates();

} // namespace Halvex::Content
