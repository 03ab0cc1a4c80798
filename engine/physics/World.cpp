/*
 * Ties one physics world to each engine world and checks arguments before handing work to the
 * simulation. For looks the engine world up in a registry and, on a miss, builds the physics world
 * and hooks its Step into the PhysicsStep stage. Find does the lookup without creating, and Active
 * goes through For. Queries refuse non-finite input, tidy degenerate sizes and directions, then
 * pass on to the simulation, which does the actual search.
 */
#include "engine/physics/World.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Simulation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace Engine::Physics {

namespace {

// Holds plain pointers that own nothing, so ~World has to remove its entry or Find would return a
// dead world.
std::unordered_map<const Engine::World*, World*>& Registry() {
    static std::unordered_map<const Engine::World*, World*> registry;
    return registry;
}

// Caps finite distances as well as infinite ones.
constexpr float UNBOUNDED_RAY_M = 10000.0f;

bool RefuseQuery(bool finite, const char* query) {
    if (finite) {
        return false;
    }
    Log::ErrorOnce(Format("physics-query-nonfinite-{0}", query),
                   Format("[Physics] Refused a {0} query with a non-finite argument", query));
    return true;
}

} // namespace

World::World(Key, Engine::World& world) : world_(world), sim_(std::make_unique<Detail::Simulation>(*this)) {}

World::~World() {
    // The simulation goes first, while the registry entry and the engine world reference are still
    // in place.
    sim_.reset();
    auto it = Registry().find(&world_);
    // Erases the entry if it points here, so another World registered under the same key keeps its
    // own.
    if (it != Registry().end() && it->second == this) {
        Registry().erase(it);
    }
}

World& For(Engine::World& world) {
    auto it = Registry().find(&world);
    if (it != Registry().end()) {
        return *it->second;
    }
    // The stage hook owns the physics world, so it goes when the engine world drops its hooks,
    // after every object (and so every collider and body) has left.
    auto physics = std::make_shared<World>(World::Key{}, world);
    Registry()[&world] = physics.get();
    world.AddStageHook(Engine::World::Stage::PhysicsStep, [physics] { physics->Step(); });
    return *physics;
}

World* Find(const Engine::World& world) {
    auto it = Registry().find(&world);
    return it != Registry().end() ? it->second : nullptr;
}

World& Active() {
    Engine::World* world = Engine::World::Active();
    if (world == nullptr) {
        throw std::logic_error("Physics::Active needs an active world");
    }
    return For(*world);
}

void World::SetGravity(const Vector3& gravity) {
    if (!IsFinite(gravity)) {
        Log::ErrorOnce("physics-gravity-nonfinite", "[Physics] Refused a non-finite gravity");
        return;
    }
    gravity_ = gravity;
}

void World::SetPairIgnored(const Collider& a, const Collider& b, bool ignored) {
    sim_->SetPairIgnored(a, b, ignored);
}

bool World::IsPairIgnored(const Collider& a, const Collider& b) const {
    return sim_->IsPairIgnored(a.CreationId(), b.CreationId());
}

int World::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                      LayerMask layerMask, std::span<Ref<Collider>> results, QueryTriggers triggers) {
    if (RefuseQuery(IsFinite(center) && IsFinite(halfExtents) && IsFinite(rotation), "box overlap")) {
        return 0;
    }
    // Negative half sizes are mirrored, and zero ones raised to 0.001 so the box keeps some
    // volume.
    Vector3 half = glm::max(glm::abs(halfExtents), Vector3(0.001f));
    btBoxShape box(Detail::ToBt(half));
    // The margin shrinks with thin boxes: a smallest half size of 0.1 gives 0.02, and from 0.2
    // upwards the 0.04 cap applies.
    box.setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    // A near-zero quaternion describes no rotation, so the box is left unrotated.
    Quaternion r = glm::length(rotation) > 1e-6f ? rotation : IDENTITY_ROTATION;
    return sim_->OverlapShape(box, center, r, layerMask, results, triggers);
}

int World::OverlapSphere(const Vector3& center, float radius, LayerMask layerMask,
                         std::span<Ref<Collider>> results, QueryTriggers triggers) {
    if (RefuseQuery(IsFinite(center) && IsFinite(radius), "sphere overlap")) {
        return 0;
    }
    btSphereShape sphere(std::max(std::abs(radius), 0.001f));
    return sim_->OverlapShape(sphere, center, IDENTITY_ROTATION, layerMask, results, triggers);
}

bool World::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                    LayerMask layerMask, QueryTriggers triggers) {
    // Positive infinity is singled out because the finite check would refuse it; negative infinity
    // and NaN are still refused.
    bool unbounded = std::isinf(maxDistance) && maxDistance > 0;
    if (RefuseQuery(IsFinite(origin) && IsFinite(direction) && (unbounded || IsFinite(maxDistance)), "ray")) {
        return false;
    }
    float length = Magnitude(direction);
    // Also keeps the division by length below away from zero.
    if (length < 1e-6f || (!unbounded && maxDistance <= 0.0f)) {
        return false;
    }
    float distance = unbounded ? UNBOUNDED_RAY_M : std::min(maxDistance, UNBOUNDED_RAY_M);
    // Normalising makes the distance independent of the direction's length: direction (0, 0, 2)
    // with maxDistance 5 ends 5 along z, not 10.
    return sim_->Raycast(origin, origin + direction / length * distance, hit, layerMask, triggers);
}

void World::Step() {
    // Advances by a constant rather than by frame time, so a direct call moves the world exactly
    // as the stage hook does.
    sim_->Step(Clock::FIXED_STEP);
}

int World::BodyCount() const {
    return sim_->BodyCount();
}

int World::ColliderCount() const {
    return sim_->ColliderCount();
}

} // namespace Engine::Physics
