#pragma once
/// One goal: the middle of its mouth (whose forward is the way the goal faces), the objects
/// holding its goal and out colliders, the aiming points inside the mouth and the two posts.
/// It also chooses where a shot aims and how fast it leaves.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

#include <span>
#include <utility>
#include <vector>

namespace Halvex::MatchEngine {

namespace Players {
class PlayerBase;
}

class GoalNet : public Engine::Component {
public:
    /// The clearance angle (degrees) up to which an opponent counts as in the way.
    static constexpr float MAX_CLEARANCE_ANGLE = 45.0f;

    /// The middle of the goal mouth on the goal line; the goal's own transform when unset.
    Engine::Ref<Engine::Object> middlePoint;
    Engine::Ref<Engine::Object> GoalColliders;
    Engine::Ref<Engine::Object> OutColliders;
    /// The aiming points inside the goal mouth.
    std::vector<Engine::Ref<Engine::Object>> goalPoints;
    /// At the posts (the shooting behaviours' angle test).
    Engine::Ref<Engine::Object> leftLimit;
    Engine::Ref<Engine::Object> rightLimit;

    Engine::Vector3 Position() const;
    /// The way the goal faces (toward the pitch).
    Engine::Vector3 Direction() const;

    /// The goal point with the lowest cost for a shot by `playerBase`, with its clearance angle:
    /// the smallest angle (capped at 45°) at the shooter between the point and any of
    /// `colliders` (0 without colliders). Cost = (45 − clearance) × 0.5 + r1 + |point z − half
    /// the pitch width| + r2, with r1 uniform in [0, point height] and r2 an integer in [−5, 5),
    /// drawn per point in array order (r1 first); the first point wins a tie. No point (and 0)
    /// when the goal has none.
    std::pair<Engine::Ref<Engine::Object>, float>
    GetShootingVector(const Players::PlayerBase& playerBase,
                      std::span<Players::PlayerBase* const> colliders) const;
    /// The launch velocity (m/s) of a shot by `playerBase` at `point`: the direction turned by the
    /// shooter's skill error (partly taken back by the distance curve), the horizontal part
    /// stretched, scaled by the distance and skill curves, lifted by the distance; the upward
    /// part is at least 1.
    Engine::Vector3 GetShootingVectorFromPoint(const Players::PlayerBase& playerBase,
                                               const Engine::Object& point) const;
};

} // namespace Halvex::MatchEngine
