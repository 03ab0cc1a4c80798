#pragma once
/// A goal: two posts and a crossbar, stanchions behind, and a see-through net (top, back and
/// sides) that the global _NetsFactor bulges outwards where the ball (_BallPosition) hits it.

#include "engine/core/MathTypes.h"

namespace Engine {
class Object;
} // namespace Engine

namespace Halvex::Content {

struct GoalDesc {
    /// Between the inner edges of the posts, and up to the underside of the crossbar.
    float width = 7.32f;
    float height = 2.44f;
    float postRadius = 0.06f;
    /// How far the net reaches behind the goal line at the top and at the ground.
    float depthTop = 1.4f;
    float depthBottom = 2.1f;
};

/// Builds a goal whose mouth is centred on `goalLineCentre` (on the ground), its net reaching
/// back along `backwards` (a horizontal unit vector pointing away from the pitch).
Engine::Object& BuildGoal(const char* name, const GoalDesc& goal, const Engine::Vector3& goalLineCentre,
                          const Engine::Vector3& backwards, Engine::Object* parent);

} // namespace Halvex::Content
