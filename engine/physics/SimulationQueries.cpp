// Overlap and ray queries. Each first brings the simulation up to date with the transforms,
// so a pose written by game code this frame is what the query sees.

#include "engine/core/InlineVector.h"
#include "engine/core/Object.h"
#include "engine/physics/Simulation.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>

namespace Engine::Physics::Detail {

namespace {

// The filter for a single collider, run on each reported hit. The layer is read from the object at
// query time, and the mask holds one bit per layer: a mask of 8 passes layer 3, since 8 >> 3
// leaves bit 0 set.
bool Accepts(const ColliderRecord& r, LayerMask mask, QueryTriggers triggers) {
    if (r.trigger && triggers == QueryTriggers::Ignore) {
        return false;
    }
    int layer = r.collider->GetObject().Layer();
    return ((mask >> layer) & 1u) != 0;
}

/// Whether anything of this Bullet object could pass the query's filters.
bool MayAccept(const btCollisionObject* o, QueryTriggers triggers) {
    const auto* owner = static_cast<const ProxyOwner*>(o->getUserPointer());
    if (owner == nullptr) {
        return false;
    }
    // The flag says which record type the pointer may be cast to. A body's Bullet shape is made of
    // its solids alone, so the trigger setting has no say here. Layers wait for Accepts, because
    // the children of one compound can be on different layers.
    if (owner->isBody) {
        return !static_cast<const BodyRecord*>(owner)->solids.empty();
    }
    return !static_cast<const ColliderRecord*>(owner)->trigger || triggers == QueryTriggers::Collide;
}

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const btCollisionObject& probe, LayerMask mask, QueryTriggers triggers,
                    std::pmr::vector<ColliderRecord*>& found)
        : probe_(probe), mask_(mask), triggers_(triggers), found_(found) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject), triggers_);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points of shapes that are near but still apart; only a distance of
        // zero or less counts as overlap.
        if (cp.getDistance() > 0) {
            return 0;
        }
        // Bullet may hand over the pair in either order, so the other object and its child index
        // must be taken from the same side.
        bool probeFirst = w0->getCollisionObject() == &probe_;
        ColliderRecord* r = Simulation::ColliderOf(
            probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(), probeFirst ? index1 : index0);
        if (r != nullptr && Accepts(*r, mask_, triggers_)) {
            // One collider can arrive several times, once per contact point; OverlapShape removes
            // the repeats.
            found_.push_back(r);
        }
        return 0;
    }

private:
    const btCollisionObject& probe_;
    LayerMask mask_;
    QueryTriggers triggers_;
    std::pmr::vector<ColliderRecord*>& found_;
};

class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, LayerMask mask, QueryTriggers triggers)
        : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {
        // The default cast against round shapes stops a few millimetres short.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject), triggers_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound, Bullet puts the child's index in the triangle index; -1 stands for an
        // object with a single shape.
        int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* r = Simulation::ColliderOf(result.m_collisionObject, child);
        if (r == nullptr || !Accepts(*r, mask_, triggers_)) {
            // Returning the fraction unchanged keeps a refused collider from shortening the ray:
            // with one refused at 0.3, another at 0.7 is still found.
            return m_closestHitFraction;
        }
        // The base call shortens the ray to this hit, so a later accepted one is nearer and
        // replaces it; `hit` thus stays in step with the base's point and normal.
        hit = r;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    ColliderRecord* hit = nullptr;

private:
    LayerMask mask_;
    QueryTriggers triggers_;
};

} // namespace

// Returns how many entries were written, not how many colliders overlap; entries past that count
// are left untouched.
int Simulation::OverlapShape(btConvexShape& shape, const Vector3& center, const Quaternion& rotation,
                             LayerMask mask, std::span<Ref<Collider>> results, QueryTriggers triggers) {
    SyncFromTransforms();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(ToBt(glm::normalize(rotation)), ToBt(center)));
    InlineVector<ColliderRecord*, 32> found;
    OverlapCallback callback(probe, mask, triggers, found);
    world_->contactTest(&probe, callback);
    // Sorting by id puts repeats side by side, as std::unique needs, and fixes which colliders a
    // short span receives: ids 7, 3, 7 become 3, 7, and a span of one gets 3.
    std::sort(found.begin(), found.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    size_t count = std::min(found.size(), results.size());
    for (size_t i = 0; i < count; ++i) {
        results[i] = found[i]->ref;
    }
    return static_cast<int>(count);
}

bool Simulation::Raycast(const Vector3& from, const Vector3& to, RaycastHit& hit, LayerMask mask,
                         QueryTriggers triggers) {
    SyncFromTransforms();
    btVector3 a = ToBt(from);
    btVector3 b = ToBt(to);
    RayCallback callback(a, b, mask, triggers);
    world_->rayTest(a, b, callback);
    // On a miss the caller's `hit` is left as it was.
    if (!callback.hasHit() || callback.hit == nullptr) {
        return false;
    }
    hit.collider = callback.hit->ref;
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = FromBt(callback.m_hitNormalWorld.normalized());
    // Measured from the ray's start: a hit at fraction 0.25 of a 10 m ray gives 2.5.
    hit.distance = (callback.m_hitPointWorld - a).length();
    return true;
}

} // namespace Engine::Physics::Detail
