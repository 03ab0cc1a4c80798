#pragma once
/// One goal: its mouth's middle point and the objects holding its goal and out colliders.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace Halvex::MatchEngine {

class GoalNet : public Engine::Component {
public:
    /// The middle of the goal mouth on the goal line; the goal's own position when unset.
    Engine::Ref<Engine::Object> middlePoint;
    Engine::Ref<Engine::Object> GoalColliders;
    Engine::Ref<Engine::Object> OutColliders;

    Engine::Vector3 Position() const;
};

} // namespace Halvex::MatchEngine
