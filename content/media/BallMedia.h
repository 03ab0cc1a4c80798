#pragma once
/// The ball (white with black pentagon patches, on a blob shadow) and the marker of the
/// controlled player: an arrow over the head and a ring at the feet.

#include "engine/core/MathTypes.h"

namespace Engine {
class Object;
} // namespace Engine

namespace Halvex::Content {

/// The radius the ball is drawn with, world units.
/// (About one and a half times a real ball's, so it reads from the broadcast camera.)
inline constexpr float BALL_RADIUS = 0.16f;

/// How a ball is painted: the twelve pentagon patches, an optional band round its equator
/// (half-height `bandWidth` of the unit sphere; 0 for none) and the rest.
struct BallDesign {
    Engine::Color base{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Engine::Color patch{0.0980392f, 0.0980392f, 0.1098039f, 1};
    Engine::Color band{0.96f, 0.96f, 0.96f, 1};
    float bandWidth = 0.0f;
};

/// White with black pentagons.
extern const BallDesign CLASSIC_BALL;

/// "Model": the sphere of `design`, BALL_RADIUS wide and centred on its origin.
Engine::Object& BuildBallModel(const BallDesign& design, Engine::Object* parent);
/// "Shadow": the blob shadow flat on the ground at its origin.
Engine::Object& BuildBallShadow(Engine::Object* parent);

/// "Ball" with a "Model" child (the sphere, centred BALL_RADIUS above the ball object's origin
/// so the origin stays on the ground) and a "Shadow" child on the ground.
Engine::Object& BuildBall(Engine::Object* parent);

/// "ControlMarker": the arrow (child "Arrow", pointing down at the player's head) and the ring
/// (child "Ring"), in `color`. Parent it to the controlled player's root.
Engine::Object& BuildControlMarker(const Engine::Color& color, Engine::Object* parent);

} // namespace Halvex::Content
