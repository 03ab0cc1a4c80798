#include "engine/physics/Simulation.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/StableSort.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/CapsuleBoxAlgorithm.h"
#include "engine/physics/ContactSolver.h"
#include "engine/physics/RigidBody.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <algorithm>
#include <bit>

namespace Engine::Physics::Detail {

namespace {

/// Touching pairs and their points in the busiest step of a match (a dozen pairs and some
/// thirty points), with room to spare: the step's contact lists are made this large up front,
/// so that gathering them in play allocates nothing. A busier step grows them.
constexpr std::size_t CONTACT_ROOM = 64;
/// Colliders of a match (a hundred or so), with room to spare for those switched on in play.
constexpr std::size_t COLLIDER_ROOM = 512;
constexpr std::size_t POINT_ROOM = 256;

const PhysicMaterial& MaterialOf(const btCollisionObject* object, int childIndex) {
    const ColliderRecord* r = Simulation::ColliderOf(object, childIndex);
    return r ? r->collider->EffectiveMaterial() : PhysicMaterial::Default();
}

// Bullet asks these for every new contact point; they read the colliders' materials.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const PhysicMaterial& ma = MaterialOf(a, -1);
    const PhysicMaterial& mb = MaterialOf(b, -1);
    return PhysicMaterial::Combine(ma.DynamicFriction(), ma.FrictionCombine(), mb.DynamicFriction(),
                                   mb.FrictionCombine());
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    const PhysicMaterial& ma = MaterialOf(a, -1);
    const PhysicMaterial& mb = MaterialOf(b, -1);
    return PhysicMaterial::Combine(ma.Bounciness(), ma.BounceCombine(), mb.Bounciness(), mb.BounceCombine());
}

btScalar CombinedRollingFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const PhysicMaterial& ma = MaterialOf(a, -1);
    const PhysicMaterial& mb = MaterialOf(b, -1);
    return PhysicMaterial::Combine(ma.RollingFriction(), ma.FrictionCombine(), mb.RollingFriction(),
                                   mb.FrictionCombine());
}

btScalar NoSpinningFriction(const btCollisionObject*, const btCollisionObject*) {
    return 0;
}

// Bodies with several colliders carry a custom-material flag: their points learn which child
// they touch here, so each collider's own material applies.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1) {
    const PhysicMaterial& ma = MaterialOf(w0->getCollisionObject(), index0);
    const PhysicMaterial& mb = MaterialOf(w1->getCollisionObject(), index1);
    cp.m_combinedFriction = PhysicMaterial::Combine(ma.DynamicFriction(), ma.FrictionCombine(),
                                                    mb.DynamicFriction(), mb.FrictionCombine());
    cp.m_combinedRestitution =
        PhysicMaterial::Combine(ma.Bounciness(), ma.BounceCombine(), mb.Bounciness(), mb.BounceCombine());
    cp.m_combinedRollingFriction = PhysicMaterial::Combine(ma.RollingFriction(), ma.FrictionCombine(),
                                                           mb.RollingFriction(), mb.FrictionCombine());
    cp.m_combinedSpinningFriction = 0;
    return true;
}

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const Simulation& sim) : sim_(sim) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return sim_.ObjectsMayCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                      static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const Simulation& sim_;
};

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d) {
    switch (d.kind) {
    case ShapeKind::Sphere:
        return std::make_unique<btSphereShape>(d.radius);
    case ShapeKind::Capsule: {
        // Bullet's height is the distance between the two cap centres.
        float cylinder = std::max(0.0f, d.height - 2.0f * d.radius);
        if (d.axis == 0) {
            return std::make_unique<btCapsuleShapeX>(d.radius, cylinder);
        }
        if (d.axis == 2) {
            return std::make_unique<btCapsuleShapeZ>(d.radius, cylinder);
        }
        return std::make_unique<btCapsuleShape>(d.radius, cylinder);
    }
    case ShapeKind::Box: {
        auto box = std::make_unique<btBoxShape>(ToBt(d.halfExtents));
        float smallest = std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
        // The margin lies inside the box; keep it well below the box's own size.
        box->setMargin(std::min(0.04f, 0.2f * smallest));
        return box;
    }
    }
    return std::make_unique<btSphereShape>(d.radius);
}

float InnerRadius(const ShapeDesc& d) {
    switch (d.kind) {
    case ShapeKind::Sphere:
    case ShapeKind::Capsule:
        return d.radius;
    case ShapeKind::Box:
        return std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
    }
    return d.radius;
}

/// Pose of the collider's shape in the frame of `bodyObject` (unscaled, metres), from the
/// local transforms between them, so it does not change by rounding as the body moves.
void RelativePose(const Collider& collider, const Object& bodyObject, Vector3& position,
                  Quaternion& rotation) {
    Vector3 p = collider.Center();
    Quaternion r = IDENTITY_ROTATION;
    for (const Object* o = &collider.GetObject(); o != nullptr && o != &bodyObject; o = o->Parent()) {
        const Transform& t = o->GetTransform();
        p = t.LocalPosition() + Rotate(t.LocalRotation(), t.LocalScale() * p);
        r = t.LocalRotation() * r;
    }
    position = bodyObject.GetTransform().LossyScale() * p;
    rotation = r;
}

btVector3 FreezeMask(BodyConstraints c, bool rotation) {
    auto axis = [&](BodyConstraints pos, BodyConstraints rot) {
        return HasConstraint(c, rotation ? rot : pos) ? btScalar(0) : btScalar(1);
    };
    return btVector3(axis(BodyConstraints::FreezePositionX, BodyConstraints::FreezeRotationX),
                     axis(BodyConstraints::FreezePositionY, BodyConstraints::FreezeRotationY),
                     axis(BodyConstraints::FreezePositionZ, BodyConstraints::FreezeRotationZ));
}

template <class Vec> void EraseValue(std::vector<Vec>& v, Vec value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

void InsertById(std::vector<ColliderRecord*>& v, ColliderRecord* r) {
    auto at = std::lower_bound(v.begin(), v.end(), r, [](const ColliderRecord* a, const ColliderRecord* b) {
        return a->id < b->id;
    });
    v.insert(at, r);
}

} // namespace

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& min, const btVector3& max,
                         btDispatcher* dispatcher) {
    auto* p = static_cast<btDbvtProxy*>(proxy);
    if (p->stage == STAGECOUNT || !p->leaf->volume.Contain(btDbvtVolume::FromMM(min, max))) {
        btDbvtBroadphase::setAabb(proxy, min, max, dispatcher);
        return;
    }
    // A proxy of the dynamic set whose leaf still holds its bounds: Bullet counts the update,
    // finds the tree has nothing to move (and so nothing new to pair), keeps the bounds, and
    // takes the proxy out of its stage's list into the current one's.
    ++m_updates_call;
    p->m_aabbMin = min;
    p->m_aabbMax = max;
    ToCurrentStage(*p);
}

void Broadphase::ToCurrentStage(btDbvtProxy& p) {
    btDbvtProxy*& from = m_stageRoots[p.stage];
    if (p.links[0] != nullptr) {
        p.links[0]->links[1] = p.links[1];
    } else {
        from = p.links[1];
    }
    if (p.links[1] != nullptr) {
        p.links[1]->links[0] = p.links[0];
    }
    p.stage = m_stageCurrent;
    btDbvtProxy*& to = m_stageRoots[m_stageCurrent];
    p.links[0] = nullptr;
    p.links[1] = to;
    if (to != nullptr) {
        to->links[0] = &p;
    }
    to = &p;
}

// Construction ------------------------------------------------------------------------------------

Simulation::Simulation(World& owner) : owner_(owner) {
    UsePooledBulletMemory();
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
    gCalculateCombinedRollingFrictionCallback = &CombinedRollingFriction;
    gCalculateCombinedSpinningFrictionCallback = &NoSpinningFriction;
    gContactAddedCallback = &ContactAdded;

    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    capsuleBox_ = std::make_unique<CapsuleBoxAlgorithm::CreateFunc>();
    boxCapsule_ = std::make_unique<CapsuleBoxAlgorithm::CreateFunc>();
    boxCapsule_->m_swapped = true;
    dispatcher_->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, capsuleBox_.get());
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, boxCapsule_.get());
    broadphase_ = std::make_unique<Broadphase>();
    // A proxy's leaf in the tree is its bounds grown by this margin, and the tree (with the
    // search for new pairs) is touched only when the bounds leave the leaf. The players are
    // moved a few centimetres every step; Bullet's 5 cm had nearly every one of them leave his
    // leaf every step. At 30 cm a player leaves it every few steps, for a few more pairs of
    // near neighbours the narrow phase finds apart.
    gDbvtMargin = BROADPHASE_MARGIN;
    solver_ = std::make_unique<ContactSolver>();
    filter_ = std::make_unique<PairFilter>(*this);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             configuration_.get());
    // Gravity and damping are applied by PreStep (the drag law), so Bullet gets neither.
    world_->setGravity(btVector3(0, 0, 0));
    world_->setForceUpdateAllAabbs(false);
    // Bullet's own restitution for predictive contacts needs a rigid body on both sides;
    // GatherContacts applies it instead.
    world_->setApplySpeculativeContactRestitution(false);
    btContactSolverInfo& info = world_->getSolverInfo();
    // Fixed order: the same inputs give the same results.
    info.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    // Penetration is always resolved by position, never by adding velocity, so a bounce keeps
    // the height its restitution gives.
    info.m_splitImpulse = 1;
    info.m_splitImpulsePenetrationThreshold = 0;
    // A resting body approaches at g·dt each step (0.2 m/s at 9.81); below this it never bounces.
    info.m_restitutionVelocityThreshold = RESTITUTION_THRESHOLD;
    layerMatrixVersion_ = LayerMatrixVersion();
    colliders_.reserve(COLLIDER_ROOM);
    contacts_.reserve(CONTACT_ROOM);
    // A step reports each touching pair and trigger pair once (entering, staying or leaving).
    events_.reserve(2 * CONTACT_ROOM);
    previousContacts_.reserve(CONTACT_ROOM);
    points_.reserve(POINT_ROOM);
    pointScratch_.reserve(POINT_ROOM);
    Engine::ReserveStableSort<PointScratch>(POINT_ROOM);
}

Simulation::~Simulation() {
    // Bullet walks its objects when it goes, so it goes first.
    world_.reset();
    for (auto& r : colliders_) {
        if (r->ref) {
            r->collider->record_ = nullptr;
            r->collider->world_ = nullptr;
        }
    }
    for (auto& b : bodies_) {
        if (b->ref) {
            b->body->record_ = nullptr;
            b->body->world_ = nullptr;
        }
    }
    bodies_.clear();
    colliders_.clear();
}

// Lookups -----------------------------------------------------------------------------------------

ColliderRecord* Simulation::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (object == nullptr) {
        return nullptr;
    }
    auto* owner = static_cast<ProxyOwner*>(object->getUserPointer());
    if (owner == nullptr) {
        return nullptr;
    }
    if (!owner->isBody) {
        return static_cast<ColliderRecord*>(owner);
    }
    auto* body = static_cast<BodyRecord*>(owner);
    if (body->solids.empty()) {
        return nullptr;
    }
    if (body->solids.size() == 1 || childIndex < 0 || childIndex >= static_cast<int>(body->solids.size())) {
        return body->solids.front();
    }
    return body->solids[static_cast<size_t>(childIndex)];
}

btCollisionObject* Simulation::BulletObjectOf(const ColliderRecord& record) const {
    if (record.object) {
        return record.object.get();
    }
    if (record.body != nullptr && record.body->rigid) {
        return record.body->rigid.get();
    }
    return nullptr;
}

BodyRecord* Simulation::FindBodyFor(const Collider& collider, const BodyRecord* excluding) const {
    for (const Object* o = &collider.GetObject(); o != nullptr; o = o->Parent()) {
        if (RigidBody* body = o->GetComponent<RigidBody>()) {
            if (body->record_ != nullptr && body->record_ != excluding) {
                return body->record_;
            }
        }
    }
    return nullptr;
}

bool Simulation::IsPairIgnored(std::uint64_t a, std::uint64_t b) const {
    if (ignored_.empty()) {
        return false;
    }
    return ignored_.count(a < b ? PairKey{a, b} : PairKey{b, a}) != 0;
}

bool Simulation::CollidersInteract(const ColliderRecord& a, const ColliderRecord& b) const {
    if (&a == &b || (a.body != nullptr && a.body == b.body)) {
        return false;
    }
    if (!LayersCollide(a.collider->GetObject().Layer(), b.collider->GetObject().Layer())) {
        return false;
    }
    if (IsPairIgnored(a.id, b.id)) {
        return false;
    }
    if (a.trigger || b.trigger) {
        return a.body != nullptr || b.body != nullptr;
    }
    auto dynamic = [](const ColliderRecord& r) { return r.body != nullptr && !r.body->body->IsKinematic(); };
    return dynamic(a) || dynamic(b);
}

bool Simulation::ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const {
    // Inside a body's continuous sweep the filter only decides which objects the sweep tests.
    if (world_ != nullptr && world_->Swept() != nullptr &&
        ((b == world_->Swept() && world_->SweepSkips(*a)) || (a == world_->Swept() && world_->SweepSkips(*b)))) {
        return false;
    }
    // Triggers are found by the trigger pass, never paired by the broad phase. A body with
    // several colliders pairs when any of its colliders may touch the other side; the pairs
    // that may not are dropped from the reports.
    auto colliders = [](const btCollisionObject* o,
                        ColliderRecord*& single) -> std::span<ColliderRecord* const> {
        auto* owner = static_cast<ProxyOwner*>(o->getUserPointer());
        if (owner == nullptr) {
            return {};
        }
        if (owner->isBody) {
            const auto& solids = static_cast<BodyRecord*>(owner)->solids;
            return std::span<ColliderRecord* const>(solids.data(), solids.size());
        }
        single = static_cast<ColliderRecord*>(owner);
        if (single->trigger) {
            return {};
        }
        return std::span<ColliderRecord* const>(&single, 1);
    };
    ColliderRecord* singleA = nullptr;
    ColliderRecord* singleB = nullptr;
    auto listA = colliders(a, singleA);
    auto listB = colliders(b, singleB);
    for (ColliderRecord* ca : listA) {
        for (ColliderRecord* cb : listB) {
            if (CollidersInteract(*ca, *cb)) {
                return true;
            }
        }
    }
    return false;
}

// Entering and leaving -----------------------------------------------------------------------------

void Simulation::AddCollider(Collider& collider) {
    ++structureVersion_;
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->ref = Ref<Collider>(&collider);
    record->id = collider.CreationId();
    record->trigger = collider.IsTrigger();
    record->layer = collider.GetObject().Layer();
    ColliderRecord& r = *record;
    colliders_.push_back(std::move(record));
    collider.record_ = &r;
    Attach(r, FindBodyFor(collider, nullptr));
}

void Simulation::RemoveCollider(Collider& collider) {
    ++structureVersion_;
    ColliderRecord* r = collider.record_;
    if (r == nullptr) {
        return;
    }
    Detach(*r, true);
    collider.record_ = nullptr;
    auto it = std::find_if(colliders_.begin(), colliders_.end(), [r](const auto& p) { return p.get() == r; });
    if (it != colliders_.end()) {
        colliders_.erase(it);
    }
}

void Simulation::ColliderChanged(Collider& collider) {
    ++structureVersion_;
    ColliderRecord* r = collider.record_;
    if (r == nullptr) {
        return;
    }
    BodyRecord* body = r->body;
    Detach(*r, true);
    r->trigger = collider.IsTrigger();
    Attach(*r, body);
}

void Simulation::AddBody(RigidBody& body) {
    ++structureVersion_;
    auto record = std::make_unique<BodyRecord>();
    record->isBody = true;
    record->body = &body;
    record->ref = Ref<RigidBody>(&body);
    record->id = body.CreationId();
    // Room for the zones a player stands in at once, so play does not grow it.
    record->zoneHits.hits.reserve(16);
    BodyRecord& b = *record;
    bodies_.push_back(std::move(record));
    body.record_ = &b;
    ReassignColliders(nullptr);
    if (!b.rigid) {
        RebuildBody(b, false);
    }
}

void Simulation::RemoveBody(RigidBody& body) {
    ++structureVersion_;
    BodyRecord* b = body.record_;
    if (b == nullptr) {
        return;
    }
    if (b->rigid) {
        body.velocity_ = FromBt(b->rigid->getLinearVelocity());
        body.angularVelocity_ = FromBt(b->rigid->getAngularVelocity());
    }
    RemoveFromBullet(*b);
    ReassignColliders(b);
    body.record_ = nullptr;
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [b](const auto& p) { return p.get() == b; });
    if (it != bodies_.end()) {
        bodies_.erase(it);
    }
}

void Simulation::BodyTypeChanged(RigidBody& body) {
    ++structureVersion_;
    if (BodyRecord* b = body.record_) {
        b->moveQueued = false;
        RebuildBody(*b, false);
    }
}

void Simulation::BodyMassChanged(RigidBody& body) {
    ++structureVersion_;
    if (BodyRecord* b = body.record_) {
        RebuildBody(*b, true);
    }
}

void Simulation::BodySettingsChanged(RigidBody& body) {
    if (BodyRecord* b = body.record_) {
        ApplyBodySettings(*b);
    }
}

void Simulation::ForgetCollider(std::uint64_t id) {
    ++structureVersion_;
    for (auto it = ignored_.begin(); it != ignored_.end();) {
        if (it->a == id || it->b == id) {
            it = ignored_.erase(it);
        } else {
            ++it;
        }
    }
}

void Simulation::Attach(ColliderRecord& record, BodyRecord* body) {
    record.body = body;
    if (record.trigger || body == nullptr) {
        BuildOwnObject(record);
        if (body != nullptr) {
            InsertById(body->triggers, &record);
        }
        return;
    }
    InsertById(body->solids, &record);
    RebuildBody(*body, true);
}

void Simulation::Detach(ColliderRecord& record, bool rebuildBody) {
    if (record.object) {
        RemoveObjectFromBullet(record.object.get());
        record.object.reset();
        ++ownObjectsVersion_;
    }
    BodyRecord* body = record.body;
    record.body = nullptr;
    if (body != nullptr) {
        bool solid = std::find(body->solids.begin(), body->solids.end(), &record) != body->solids.end();
        EraseValue(body->triggers, &record);
        EraseValue(body->solids, &record);
        if (solid && rebuildBody) {
            RebuildBody(*body, true);
        }
    }
    record.shape.reset();
}

void Simulation::ReassignColliders(const BodyRecord* leaving) {
    std::vector<BodyRecord*> touched;
    for (auto& r : colliders_) {
        BodyRecord* target = FindBodyFor(*r->collider, leaving);
        if (target == r->body) {
            continue;
        }
        BodyRecord* old = r->body;
        bool wasSolid = old != nullptr && !r->trigger;
        Detach(*r, false);
        if (wasSolid && old != leaving) {
            touched.push_back(old);
        }
        r->body = target;
        if (r->trigger || target == nullptr) {
            BuildOwnObject(*r);
            if (target != nullptr) {
                InsertById(target->triggers, r.get());
            }
        } else {
            InsertById(target->solids, r.get());
            touched.push_back(target);
        }
    }
    for (auto& b : bodies_) {
        if (std::find(touched.begin(), touched.end(), b.get()) != touched.end()) {
            RebuildBody(*b, true);
        }
    }
}

void Simulation::RemoveObjectFromBullet(btCollisionObject* object) {
    // Predictive manifolds of the last step may still name the object.
    world_->DropPredictiveContacts();
    world_->removeCollisionObject(object);
}

void Simulation::RemoveFromBullet(BodyRecord& body) {
    if (body.rigid && body.rigid->isInWorld()) {
        world_->DropPredictiveContacts();
        world_->removeRigidBody(body.rigid.get());
    }
}

void Simulation::RefreshProxy(btCollisionObject* object) {
    if (object != nullptr && object->getBroadphaseHandle() != nullptr) {
        world_->DropPredictiveContacts();
        world_->refreshBroadphaseProxy(object);
    }
}

// Bullet objects ----------------------------------------------------------------------------------

void Simulation::BuildOwnObject(ColliderRecord& record) {
    record.desc = record.collider->Describe();
    record.shape = MakeShape(record.desc);
    record.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *record.object;
    o.setCollisionShape(record.shape.get());
    o.setUserPointer(static_cast<ProxyOwner*>(&record));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (record.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    o.setCollisionFlags(flags);
    // Never moved by Bullet: its bounds are updated when the transform changes.
    o.setActivationState(ISLAND_SLEEPING);
    PlaceOwnObject(record);
    world_->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    record.stamp = record.collider->GetTransform().ChangeStamp();
    record.layer = record.collider->GetObject().Layer();
}

void Simulation::PlaceOwnObject(ColliderRecord& record) {
    // A body's triggers move with it every step; the trigger grid holds only the others.
    if (record.body == nullptr) {
        ++ownObjectsVersion_;
    }
    const Transform& t = record.collider->GetTransform();
    btTransform x(ToBt(t.Rotation()), ToBt(t.TransformPoint(record.collider->Center())));
    record.object->setWorldTransform(x);
    record.object->setInterpolationWorldTransform(x);
    if (record.object->getBroadphaseHandle() != nullptr) {
        world_->updateSingleAabb(record.object.get());
    }
}

void Simulation::RebuildBody(BodyRecord& body, bool keepVelocity) {
    // A new shape meets zones anew.
    ++structureVersion_;
    RigidBody& rb = *body.body;
    Vector3 velocity(0.0f);
    Vector3 angular(0.0f);
    if (!body.rigid) {
        velocity = rb.velocity_;
        angular = rb.angularVelocity_;
    } else if (keepVelocity) {
        velocity = FromBt(body.rigid->getLinearVelocity());
        angular = FromBt(body.rigid->getAngularVelocity());
    }
    if (rb.IsKinematic()) {
        velocity = Vector3(0.0f);
        angular = Vector3(0.0f);
    }
    RemoveFromBullet(body);

    // The old compound refers to the old child shapes: drop it before they go.
    body.ownShape.reset();
    const Object& bodyObject = rb.GetObject();
    for (ColliderRecord* s : body.solids) {
        s->desc = s->collider->Describe();
        s->shape = MakeShape(s->desc);
        RelativePose(*s->collider, bodyObject, s->relPosition, s->relRotation);
        s->scale = s->collider->GetTransform().LossyScale();
        s->stamp = s->collider->GetTransform().ChangeStamp();
        s->layer = s->collider->GetObject().Layer();
    }
    btCollisionShape* shape = nullptr;
    body.offsetPosition = Vector3(0.0f);
    body.offsetRotation = IDENTITY_ROTATION;
    body.placement.valid = false;
    body.placement.bounded = false;
    body.swept.valid = false;
    body.innerRadius = 0.0f;
    if (body.solids.empty()) {
        body.ownShape = std::make_unique<btEmptyShape>();
        shape = body.ownShape.get();
    } else if (body.solids.size() == 1) {
        // One shape: the Bullet frame sits at its centre, so continuous detection applies.
        ColliderRecord& s = *body.solids.front();
        shape = s.shape.get();
        body.offsetPosition = s.relPosition;
        body.offsetRotation = s.relRotation;
        body.innerRadius = InnerRadius(s.desc);
    } else {
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(body.solids.size()));
        body.innerRadius = InnerRadius(body.solids.front()->desc);
        for (ColliderRecord* s : body.solids) {
            compound->addChildShape(btTransform(ToBt(s->relRotation), ToBt(s->relPosition)), s->shape.get());
            body.innerRadius = std::min(body.innerRadius, InnerRadius(s->desc));
        }
        body.ownShape = std::move(compound);
        shape = body.ownShape.get();
    }

    float mass = rb.IsKinematic() ? 0.0f : rb.Mass();
    btVector3 inertia(0, 0, 0);
    if (!rb.IsKinematic()) {
        if (body.solids.empty()) {
            // No shape to measure: a solid ball of half a metre.
            inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
    }
    if (!body.rigid) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        body.rigid = std::make_unique<btRigidBody>(info);
        body.rigid->setUserPointer(static_cast<ProxyOwner*>(&body));
    } else {
        body.rigid->setCollisionShape(shape);
        body.rigid->setMassProps(mass, inertia);
    }
    btRigidBody& rigid = *body.rigid;
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (rb.IsKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (body.solids.size() > 1) {
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    }
    rigid.setCollisionFlags(flags);
    // No spin forces: Bullet's gyroscopic term is on by default.
    rigid.setFlags(rigid.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    rigid.setDamping(0, 0);
    rigid.setSleepingThresholds(0, 0);
    PlaceBodyFromObject(body);
    rigid.setLinearVelocity(ToBt(velocity));
    rigid.setAngularVelocity(ToBt(angular));
    rigid.clearForces();
    ApplyBodySettings(body);
    world_->addRigidBody(&rigid, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rigid.setGravity(btVector3(0, 0, 0));
    rigid.forceActivationState(DISABLE_DEACTIVATION);
    rigid.updateInertiaTensor();
    body.stamp = bodyObject.GetTransform().ChangeStamp();
}

void Simulation::ApplyBodySettings(BodyRecord& body) {
    RigidBody& rb = *body.body;
    btRigidBody& rigid = *body.rigid;
    if (rb.IsKinematic()) {
        rigid.setLinearFactor(btVector3(1, 1, 1));
        rigid.setAngularFactor(btVector3(1, 1, 1));
    } else {
        rigid.setLinearFactor(FreezeMask(rb.Constraints(), false));
        rigid.setAngularFactor(FreezeMask(rb.Constraints(), true));
    }
    bool continuous = rb.Detection() != CollisionDetection::Discrete && body.innerRadius > 0.0f;
    rigid.setCcdMotionThreshold(continuous ? 0.5f * body.innerRadius : 0.0f);
    rigid.setCcdSweptSphereRadius(continuous ? body.innerRadius : 0.0f);
}

void Simulation::PlaceBodyFromObject(BodyRecord& body) {
    const Transform& t = body.body->GetTransform();
    const Quaternion r = t.Rotation();
    BodyRecord::Placement& p = body.placement;
    if (!p.valid || !SameBits(p.rotation, r)) {
        p.rotation = r;
        p.basis = btMatrix3x3(ToBt(r * body.offsetRotation));
        p.offset = Rotate(r, body.offsetPosition);
        p.valid = true;
    }
    const btTransform x(p.basis, ToBt(t.Position() + p.offset));
    body.rigid->setWorldTransform(x);
    body.rigid->setInterpolationWorldTransform(x);
    if (body.rigid->isInWorld()) {
        btVector3 min;
        btVector3 max;
        world_->StandingBounds(*body.rigid, body, min, max);
        world_->SetObjectBounds(*body.rigid, min, max);
    }
}

// Body state ----------------------------------------------------------------------------------------

Vector3 Simulation::Velocity(const BodyRecord& record) const {
    return FromBt(record.rigid->getLinearVelocity());
}

Vector3 Simulation::AngularVelocity(const BodyRecord& record) const {
    return FromBt(record.rigid->getAngularVelocity());
}

void Simulation::SetVelocity(BodyRecord& record, const Vector3& velocity) {
    record.rigid->setLinearVelocity(ToBt(velocity));
}

void Simulation::SetAngularVelocity(BodyRecord& record, const Vector3& velocity) {
    record.rigid->setAngularVelocity(ToBt(velocity));
}

void Simulation::QueueMove(BodyRecord& record, const Vector3& position, const Quaternion& rotation) {
    record.moveQueued = true;
    record.movePosition = position;
    record.moveRotation = glm::normalize(rotation);
}

// Ignore pairs ------------------------------------------------------------------------------------

void Simulation::SetPairIgnored(const Collider& a, const Collider& b, bool ignored) {
    std::uint64_t ia = a.CreationId();
    std::uint64_t ib = b.CreationId();
    if (ia == ib) {
        return;
    }
    PairKey key = ia < ib ? PairKey{ia, ib} : PairKey{ib, ia};
    bool changed = ignored ? ignored_.insert(key).second : ignored_.erase(key) > 0;
    if (changed) {
        ++structureVersion_;
    }
    if (changed && a.record_ != nullptr && b.record_ != nullptr) {
        ApplyIgnore(*a.record_, *b.record_);
    }
}

void Simulation::ApplyIgnore(const ColliderRecord& a, const ColliderRecord& b) {
    btCollisionObject* oa = BulletObjectOf(a);
    btCollisionObject* ob = BulletObjectOf(b);
    if (oa == nullptr || ob == nullptr || oa == ob) {
        return;
    }
    btBroadphaseProxy* pa = oa->getBroadphaseHandle();
    btBroadphaseProxy* pb = ob->getBroadphaseHandle();
    if (pa == nullptr || pb == nullptr) {
        return;
    }
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    world_->DropPredictiveContacts();
    cache->removeOverlappingPair(pa, pb, dispatcher_.get());
    // The broad phase only looks again at pairs that start to overlap, so an undone ignore
    // between overlapping objects is paired here (the filter decides).
    if (TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax)) {
        cache->addOverlappingPair(pa, pb);
    }
}

// Transforms -> simulation ----------------------------------------------------------------------------

void Simulation::SyncFromTransforms() {
    if (LayerMatrixVersion() != layerMatrixVersion_) {
        layerMatrixVersion_ = LayerMatrixVersion();
        ++structureVersion_;
        for (auto& b : bodies_) {
            RefreshProxy(b->rigid.get());
        }
        for (auto& r : colliders_) {
            RefreshProxy(r->object.get());
        }
    }
    for (auto& r : colliders_) {
        int layer = r->collider->GetObject().Layer();
        if (layer != r->layer) {
            r->layer = layer;
            ++structureVersion_;
            RefreshProxy(BulletObjectOf(*r));
        }
    }
    for (auto& b : bodies_) {
        SyncBody(*b);
    }
    for (auto& r : colliders_) {
        if (r->object && r->collider->GetTransform().ChangeStamp() != r->stamp) {
            SyncStatic(*r);
        }
    }
}

void Simulation::SyncBody(BodyRecord& body) {
    const Object& bodyObject = body.body->GetObject();
    // Read once: a collider on the body's own object shares its transform.
    const std::uint64_t bodyStamp = bodyObject.GetTransform().ChangeStamp();
    bool rebuild = false;
    for (ColliderRecord* s : body.solids) {
        const bool own = &s->collider->GetObject() == &bodyObject;
        const std::uint64_t stamp = own ? bodyStamp : s->collider->GetTransform().ChangeStamp();
        if (stamp == s->stamp) {
            continue;
        }
        s->stamp = stamp;
        // A collider on the body's own object keeps its shape and pose in the body while the
        // object's scale stays: only its centre and size, whose setters rebuild the body, and
        // the scale enter them. (A moved body changes the stamp every step.)
        const Vector3 scale = s->collider->GetTransform().LossyScale();
        if (own && SameBits(ToBt(scale), ToBt(s->scale))) {
            continue;
        }
        Vector3 position;
        Quaternion rotation;
        RelativePose(*s->collider, bodyObject, position, rotation);
        if (s->collider->Describe() != s->desc || position != s->relPosition || rotation != s->relRotation) {
            rebuild = true;
        }
    }
    if (rebuild) {
        RebuildBody(body, true);
        return;
    }
    if (bodyStamp != body.stamp) {
        body.stamp = bodyStamp;
        PlaceBodyFromObject(body);
    }
    if (body.moveQueued && body.body->IsKinematic()) {
        // Bullet derives the kinematic velocity from the pose it had to this one over the step.
        Quaternion r = body.moveRotation;
        btTransform x(ToBt(r * body.offsetRotation),
                      ToBt(body.movePosition + Rotate(r, body.offsetPosition)));
        body.rigid->setWorldTransform(x);
    }
}

void Simulation::SyncStatic(ColliderRecord& record) {
    std::uint64_t stamp = record.collider->GetTransform().ChangeStamp();
    if (stamp == record.stamp) {
        return;
    }
    record.stamp = stamp;
    if (record.collider->Describe() != record.desc) {
        BodyRecord* body = record.body;
        Detach(record, false);
        Attach(record, body);
        return;
    }
    PlaceOwnObject(record);
}

} // namespace Engine::Physics::Detail
