#pragma once
/// The physics world of an engine world: gravity, the fixed step, pair ignores and queries.
///
/// There is one per `Engine::World`, made on first use by `For(world)` (colliders and bodies
/// call it when they enter). It runs its step in the engine world's PhysicsStep stage, that is
/// in every fixed step after the OnFixedUpdate hooks, and goes away with the engine world.
/// Each step: bodies moved by game code are teleported, the drag law of RigidBody.h is applied,
/// the simulation advances 0.02 s on one thread in a fixed order (same inputs, same results),
/// poses are written back to the transforms, then the contact and trigger callbacks run
/// (ContactListener.h). Main thread only.

#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/Layers.h"

#include <memory>
#include <span>

namespace Engine {
class World;
}

namespace Engine::Physics {

class Collider;
class RigidBody;
class Trigger2D;
namespace Detail {
class Simulation;
}

/// Whether a query also reports triggers.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Ref<Collider> collider;
    /// World point where the ray meets the surface.
    Vector3 point{0.0f};
    /// Surface normal there, unit length.
    Vector3 normal{0.0f, 1.0f, 0.0f};
    /// From the ray's origin to `point` (m).
    float distance = 0.0f;
};

class World {
public:
    /// Made by `For`; the key keeps construction to it.
    class Key {
        friend World& For(Engine::World& world);
        Key() = default;
    };
    World(Key, Engine::World& world);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine::World& EngineWorld() const { return world_; }

    /// (0, -9.81, 0) m/s² by default. A non-finite value is refused.
    Vector3 Gravity() const { return gravity_; }
    void SetGravity(const Vector3& gravity);

    /// While set, the two colliders neither collide, trigger nor report anything to each other.
    /// Undo with `ignored = false`; the entry also goes when either collider is destroyed.
    void SetPairIgnored(const Collider& a, const Collider& b, bool ignored);
    bool IsPairIgnored(const Collider& a, const Collider& b) const;

    /// Colliders on `layerMask` that intersect the box (half sizes `halfExtents`, rotated by
    /// `rotation`), static, kinematic and dynamic alike, in creation order. Writes at most
    /// `results.size()` of them (the rest are dropped) and returns how many it wrote.
    int OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                   LayerMask layerMask, std::span<Ref<Collider>> results,
                   QueryTriggers triggers = QueryTriggers::Ignore);
    /// As OverlapBox, for a sphere.
    int OverlapSphere(const Vector3& center, float radius, LayerMask layerMask,
                      std::span<Ref<Collider>> results, QueryTriggers triggers = QueryTriggers::Ignore);
    /// The nearest collider on `layerMask` hit by the ray within `maxDistance` metres (an infinite
    /// distance means 10 km). A ray that starts inside a shape does not hit that shape.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                 LayerMask layerMask = ALL_LAYERS, QueryTriggers triggers = QueryTriggers::Ignore);

    /// One fixed step and its callbacks. The engine world runs it in phase 2; tests and
    /// benchmarks may call it directly.
    void Step();

    /// Number of bodies and colliders in the world now.
    int BodyCount() const;
    int ColliderCount() const;

private:
    friend class Collider;
    friend class RigidBody;
    friend class Trigger2D;
    Detail::Simulation& Sim() { return *sim_; }

    Engine::World& world_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<Detail::Simulation> sim_;
};

/// The physics world of `world`, made on first use.
World& For(Engine::World& world);
/// The physics world of `world` if it has one.
World* Find(const Engine::World& world);
/// The physics world of `Engine::World::Active()`; throws std::logic_error when there is none.
World& Active();

} // namespace Engine::Physics
