// The fixed step: the drag law, Bullet's step, the write-back to transforms, and the contact
// and trigger reports. Reports are gathered into plain data first and dispatched afterwards,
// so game code never runs while Bullet iterates and may change anything from a callback.

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/StableSort.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/Simulation.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btTransformUtil.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <array>
#include <exception>
#include <typeinfo>
#include <unordered_map>

namespace Engine::Physics {

namespace Detail {
namespace {
/// Set by a default hook: the call just made reached a type without that override.
bool defaultHookRan = false;
} // namespace
} // namespace Detail

void ContactListener::NotOverridden() {
    Detail::defaultHookRan = true;
}

namespace Detail {

namespace {

constexpr std::uint32_t MAX_POINTS_PER_PAIR = 8;

PairKey KeyOf(const ColliderRecord& a, const ColliderRecord& b) {
    return a.id < b.id ? PairKey{a.id, b.id} : PairKey{b.id, a.id};
}

/// What a component's dynamic type does with the reports. Every pair asks it of every
/// component on both its objects each step, and a failed cast walks the whole class tree
/// comparing type names; a type's answer never changes, so it is asked once. (A type seen
/// through two type_info objects just gets two entries that learn the same.)
ListenerType& ListenerTypeOf(Component& c) {
    // Node-based, so the entries stay where they are while the map grows.
    static std::unordered_map<const std::type_info*, ListenerType> known;
    // Every component of every reported object is looked up each step, a few dozen types in
    // all: a small table of recent answers in front of the map.
    struct Recent {
        const std::type_info* type = nullptr;
        ListenerType* entry = nullptr;
    };
    static std::array<Recent, 64> recent;
    const std::type_info* type = &typeid(c);
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % recent.size()];
    if (slot.type == type) {
        return *slot.entry;
    }
    auto it = known.find(type);
    if (it == known.end()) {
        it = known.emplace(type, ListenerType{dynamic_cast<ContactListener*>(&c) != nullptr, 0}).first;
    }
    slot = Recent{type, &it->second};
    return it->second;
}

std::uint8_t HookBit(EventKind kind) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(kind));
}

const char* HookName(EventKind kind) {
    switch (kind) {
    case EventKind::ContactEnter:
        return "OnCollisionEnter";
    case EventKind::ContactStay:
        return "OnCollisionStay";
    case EventKind::ContactExit:
        return "OnCollisionExit";
    case EventKind::TriggerEnter:
        return "OnTriggerEnter";
    case EventKind::TriggerStay:
        return "OnTriggerStay";
    case EventKind::TriggerExit:
        return "OnTriggerExit";
    }
    return "";
}

/// Finds the colliders a trigger overlaps at the end of the step.
/// A box trigger against a capsule, decided without the narrow phase where the answer is
/// plain either way; `Unsure` leaves the pair to Bullet. Bullet's shapes are rounded: the box
/// is its core (the half extents less the margin) grown by the margin, the capsule its segment
/// grown by the radius.
enum class BoxCapsule { Inside, Outside, Unsure };

/// Whether the segment from `a` along `d` passes through the box of half extents `half`
/// about the origin.
bool SegmentCrossesBox(const btVector3& a, const btVector3& d, const btVector3& half) {
    btScalar enter = 0;
    btScalar leave = 1;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(d[i]) < btScalar(1e-9)) {
            if (a[i] < -half[i] || a[i] > half[i]) {
                return false;
            }
            continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i];
        btScalar t1 = (half[i] - a[i]) / d[i];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    return enter <= leave;
}

BoxCapsule ClassifyBoxCapsule(const btBoxShape& box, const btTransform& boxPose, const btCapsuleShape& capsule,
                              const btTransform& capsulePose) {
    const int up = capsule.getUpAxis();
    btVector3 axis(0, 0, 0);
    axis[up] = capsule.getHalfHeight();
    // The capsule's segment in the box's frame.
    const btTransform toBox = boxPose.inverseTimes(capsulePose);
    const btVector3 a = toBox(-axis);
    const btVector3 b = toBox(axis);
    const btVector3 core = box.getHalfExtentsWithoutMargin();
    const btScalar reach = capsule.getRadius() + box.getMargin();
    // A box axis along which the grown shapes stay clearly apart: no contact at all.
    constexpr btScalar CLEAR = btScalar(0.01);
    for (int i = 0; i < 3; ++i) {
        if (std::min(a[i], b[i]) - reach > core[i] + CLEAR || std::max(a[i], b[i]) + reach < -core[i] - CLEAR) {
            return BoxCapsule::Outside;
        }
    }
    // The segment through the core itself: the shapes overlap by the radius and the margin at
    // least, far past any doubt of the narrow phase.
    const btVector3 d = b - a;
    if (SegmentCrossesBox(a, d, core)) {
        return BoxCapsule::Inside;
    }
    // Beside the core (a player standing by a zone's edge, the ball over its face): a point of
    // the segment nearer the core than the radius and the margin by more than CLEAR leaves the
    // shapes overlapping by that much at least, again past doubt. The point is sought by
    // projecting onto the box and back onto the segment, which closes in on the nearest pair.
    const btScalar within = reach - CLEAR;
    if (within <= 0) {
        return BoxCapsule::Unsure;
    }
    const btScalar length2 = d.length2();
    btScalar t = btScalar(0.5);
    for (int step = 0; step < 4; ++step) {
        const btVector3 q = a + d * t;
        const btVector3 onCore(btClamped(q.x(), -core.x(), core.x()), btClamped(q.y(), -core.y(), core.y()),
                               btClamped(q.z(), -core.z(), core.z()));
        if ((q - onCore).length2() < within * within) {
            return BoxCapsule::Inside;
        }
        if (length2 < btScalar(1e-12)) {
            break;
        }
        t = btClamped((onCore - a).dot(d) / length2, btScalar(0), btScalar(1));
    }
    return BoxCapsule::Unsure;
}

class TriggerOverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    TriggerOverlapCallback(const Simulation& sim, ColliderRecord& trigger,
                           std::vector<ColliderRecord*>& found)
        : sim_(sim), trigger_(trigger), found_(found) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == trigger_.object.get()) {
            return false;
        }
        const auto* owner = static_cast<const ProxyOwner*>(o->getUserPointer());
        if (owner == nullptr) {
            return false;
        }
        if (owner->isBody) {
            const auto* body = static_cast<const BodyRecord*>(owner);
            return body != trigger_.body && !body->solids.empty() && !DecidedHere(*o);
        }
        const auto* other = static_cast<const ColliderRecord*>(owner);
        if (other->body == nullptr && trigger_.body == nullptr) {
            return false;
        }
        // Two triggers find each other twice; the one entered first reports the pair.
        return !other->trigger || other->id > trigger_.id;
    }

    /// The narrow phase for a box trigger against a capsule is mostly a deep overlap (a player
    /// inside a zone), where Bullet's penetration solver is the costliest step of the frame:
    /// such pairs are settled here (the same answer), the doubtful ones left to Bullet.
    bool DecidedHere(const btCollisionObject& other) const {
        const btCollisionShape* shape = other.getCollisionShape();
        const btCollisionShape* own = trigger_.object->getCollisionShape();
        if (shape == nullptr || own == nullptr || shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE ||
            own->getShapeType() != BOX_SHAPE_PROXYTYPE) {
            return false;
        }
        const BoxCapsule answer =
            ClassifyBoxCapsule(*static_cast<const btBoxShape*>(own), trigger_.object->getWorldTransform(),
                               *static_cast<const btCapsuleShape*>(shape), other.getWorldTransform());
        if (answer == BoxCapsule::Unsure) {
            return false;
        }
        if (answer == BoxCapsule::Inside) {
            ColliderRecord* r = Simulation::ColliderOf(&other, -1);
            if (r != nullptr && sim_.CollidersInteract(trigger_, *r)) {
                found_.push_back(r);
            }
        }
        return true;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) {
            return 0;
        }
        bool selfFirst = w0->getCollisionObject() == trigger_.object.get();
        const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderRecord* r = Simulation::ColliderOf(other, selfFirst ? index1 : index0);
        if (r != nullptr && sim_.CollidersInteract(trigger_, *r)) {
            found_.push_back(r);
        }
        return 0;
    }

private:
    const Simulation& sim_;
    ColliderRecord& trigger_;
    std::vector<ColliderRecord*>& found_;
};

/// Bullet's convexSweepTest against the triggers alone, without its walk of the whole broad
/// phase: the sweep reports only triggers (its callback refuses every other object), so each
/// trigger object whose bounds, grown by the swept shape's, meet the sweep's path gets the
/// same test convexSweepTest would run on it; Bullet's own brute-force sweep prefilters the
/// same way. The order differs, which nothing sees: the overlaps are sorted by pair before use.
void SweepTrigger(btCollisionObject& o, const btConvexShape& shape, const btTransform& from, const btTransform& to,
                  const btVector3& castMin, const btVector3& castMax,
                  btCollisionWorld::ConvexResultCallback& callback) {
    btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    if (proxy == nullptr || !callback.needsCollision(proxy)) {
        return;
    }
    // The proxy's bounds hold the shape's: a looser prefilter, the same test after it.
    btVector3 min = proxy->m_aabbMin;
    btVector3 max = proxy->m_aabbMax;
    AabbExpand(min, max, castMin, castMax);
    btScalar lambda = 1;
    btVector3 normal;
    if (btRayAabb(from.getOrigin(), to.getOrigin(), min, max, lambda, normal)) {
        btCollisionWorld::objectQuerySingle(&shape, from, to, &o, o.getCollisionShape(), o.getWorldTransform(), callback,
                                            0);
    }
}

/// Finds the triggers a fast body's collider crossed during the step.
class TriggerSweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    TriggerSweepCallback(const Simulation& sim, ColliderRecord& mover, const btVector3& from,
                         const btVector3& to, std::vector<ColliderRecord*>& found)
        : ClosestConvexResultCallback(from, to), sim_(sim), mover_(mover), found_(found) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* owner = static_cast<const ProxyOwner*>(o->getUserPointer());
        return owner != nullptr && !owner->isBody && static_cast<const ColliderRecord*>(owner)->trigger;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        ColliderRecord* r = Simulation::ColliderOf(result.m_hitCollisionObject, -1);
        if (r != nullptr && sim_.CollidersInteract(mover_, *r)) {
            found_.push_back(r);
        }
        // Keep the closest fraction at 1 so every crossed trigger is reported.
        return m_closestHitFraction;
    }

private:
    const Simulation& sim_;
    ColliderRecord& mover_;
    std::vector<ColliderRecord*>& found_;
};

} // namespace

void Simulation::Step(float dt) {
    if (stepping_) {
        Log::Error("[Physics] A physics step was asked for inside a physics callback; ignored");
        return;
    }
    stepping_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{stepping_};

    SyncFromTransforms();
    PreStep(dt);
    world_->stepSimulation(dt, 0, dt);
    FixCappedRotations(dt);
    WriteBackBodies();
    UpdateMovedBounds();
    GatherContacts();
    GatherTriggers();
    BuildEvents();
    Dispatch();
    Step2D();

    std::swap(previousContacts_, contacts_);
    contacts_.clear();
    points_.clear();
    std::swap(previousTriggers_, triggers_);
    triggers_.clear();
    events_.clear();
}

void Simulation::PreStep(float dt) {
    const Vector3 gravity = owner_.Gravity();
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        RigidBody& rb = *b.body;
        btRigidBody& rigid = *b.rigid;
        b.startOrigin = rigid.getWorldTransform().getOrigin();
        b.startBasis = rigid.getWorldTransform().getBasis();
        if (rb.IsKinematic()) {
            rb.force_ = Vector3(0.0f);
            rb.acceleration_ = Vector3(0.0f);
            b.preSolveVelocity = Vector3(0.0f);
            continue;
        }
        // v <- (v + (g + F/m + a) dt) / (1 + c dt): implicit damping, our own law for every body.
        Vector3 a = rb.force_ / rb.Mass() + rb.acceleration_;
        if (rb.UseGravity()) {
            a += gravity;
        }
        Vector3 v = (FromBt(rigid.getLinearVelocity()) + a * dt) / (1.0f + rb.Drag() * dt);
        Vector3 w = FromBt(rigid.getAngularVelocity()) / (1.0f + rb.AngularDrag() * dt);
        v *= FromBt(rigid.getLinearFactor());
        w *= FromBt(rigid.getAngularFactor());
        rigid.setLinearVelocity(ToBt(v));
        rigid.setAngularVelocity(ToBt(w));
        rb.force_ = Vector3(0.0f);
        rb.acceleration_ = Vector3(0.0f);
        b.preSolveVelocity = v;
    }
}

void Simulation::FixCappedRotations(float dt) {
    // Bullet squeezes a turn of more than an eighth of a revolution per step; a faster spin is
    // integrated here from the step's starting pose instead, so the angular velocity the game
    // sets is the one the body turns at.
    for (auto& bp : bodies_) {
        btRigidBody& rigid = *bp->rigid;
        if (bp->body->IsKinematic()) {
            bp->preSolveVelocity = FromBt(rigid.getLinearVelocity());
            continue;
        }
        if (HasConstraint(bp->body->Constraints(), BodyConstraints::FreezeRotation)) {
            // Bullet renormalises the orientation every step; a frozen one keeps its bits.
            rigid.getWorldTransform().setBasis(bp->startBasis);
            rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
            continue;
        }
        const btVector3 w = rigid.getAngularVelocity();
        const btScalar speed = w.length();
        if (speed * dt <= ANGULAR_MOTION_THRESHOLD) {
            continue;
        }
        btTransform x = rigid.getWorldTransform();
        btQuaternion start;
        bp->startBasis.getRotation(start);
        btQuaternion q = btQuaternion(w / speed, speed * dt) * start;
        q.normalize();
        x.setRotation(q);
        rigid.setWorldTransform(x);
        rigid.setInterpolationWorldTransform(x);
    }
}

void Simulation::WriteBackBodies() {
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        RigidBody& rb = *b.body;
        if (rb.IsKinematic() && !b.moveQueued) {
            continue;
        }
        b.moveQueued = false;
        const btTransform& x = b.rigid->getWorldTransform();
        Transform& t = rb.GetTransform();
        bool written = true;
        if (!rb.IsKinematic() && HasConstraint(rb.Constraints(), BodyConstraints::FreezeRotation)) {
            // The rotation is the one read from the transform at the last teleport (whose turned
            // offset the placement kept).
            const Quaternion r = t.Rotation();
            const BodyRecord::Placement& placed = b.placement;
            const Vector3 offset =
                placed.valid && SameBits(placed.rotation, r) ? placed.offset : Rotate(r, b.offsetPosition);
            const Vector3 p = FromBt(x.getOrigin()) - offset;
            // A body at the root that the step left where its transform has it (a player
            // nobody pushed): the same position written again would change only the stamp.
            const bool root = t.Parent() == nullptr && t.GetPoseSource() == nullptr;
            if (!root || !SameBits(ToBt(p), ToBt(t.LocalPosition()))) {
                t.SetPosition(p);
            } else {
                written = false;
            }
        } else {
            Quaternion r = FromBt(x.getRotation()) * Inverse(b.offsetRotation);
            t.SetPositionAndRotation(FromBt(x.getOrigin()) - Rotate(r, b.offsetPosition), r);
        }
        // Our own write is not a teleport. Left unwritten, a body at the root and the colliders
        // on its own object keep the stamps the step's sync read (nothing writes a transform
        // between the two, and a root's stamp is its own).
        const Object& bodyObject = rb.GetObject();
        if (written) {
            b.stamp = t.ChangeStamp();
        }
        for (ColliderRecord* s : b.solids) {
            if (written || &s->collider->GetObject() != &bodyObject) {
                s->stamp = s->collider->GetTransform().ChangeStamp();
            }
        }
        for (ColliderRecord* trigger : b.triggers) {
            PlaceOwnObject(*trigger);
            trigger->stamp = trigger->collider->GetTransform().ChangeStamp();
        }
    }
}

void Simulation::UpdateMovedBounds() {
    // The step moved the dynamic bodies; queries and the trigger pass need their new bounds.
    // Setting the bounds a proxy has already changes nothing that the next step does not set
    // anew (it sets every body's, before it pairs anything): a kinematic body stands where the
    // step began, where Bullet set them, and so does a body at rest. Bullet's own order, so the
    // broad phase sees the same sequence of updates.
    btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    for (int i = 0, n = objects.size(); i < n; ++i) {
        btCollisionObject* o = objects[i];
        if (!o->isActive() || o->isKinematicObject()) {
            continue;
        }
        btVector3 min;
        btVector3 max;
        auto* owner = static_cast<ProxyOwner*>(o->getUserPointer());
        if (owner != nullptr && owner->isBody) {
            // Left where it was placed or stood (a player nobody pushed): the bounds kept there.
            world_->BodyBounds(*o, *static_cast<BodyRecord*>(owner), min, max);
        } else {
            world_->ObjectBounds(*o, min, max);
        }
        const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        if (!SameBytes(min, proxy->m_aabbMin) || !SameBytes(max, proxy->m_aabbMax)) {
            world_->SetObjectBounds(*o, min, max);
        }
    }
}

void Simulation::FillSide(PairSide& side, const ColliderRecord& record) const {
    const Object& o = record.collider->GetObject();
    side.collider = record.ref;
    side.object = Ref<Object>(const_cast<Object*>(&o));
    side.body = record.body != nullptr ? record.body->ref : Ref<RigidBody>();
    side.bodyObject = Ref<Object>();
    if (record.body != nullptr) {
        Object& bodyObject = record.body->body->GetObject();
        if (&bodyObject != &o) {
            side.bodyObject = Ref<Object>(&bodyObject);
        }
    }
    side.tag = o.Tag();
    side.layer = o.Layer();
    side.id = record.id;
}

void Simulation::GatherContacts() {
    pointScratch_.clear();
    for (auto& b : bodies_) {
        b->correctionDistance = 0.0f;
    }
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) {
            continue;
        }
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const btScalar threshold = m->getContactBreakingThreshold();
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            const btScalar impulse = pt.getAppliedImpulse();
            const btScalar distance = pt.getDistance();
            // Predictive points ahead of a fast body count only once the solver used them.
            if (!(impulse > 0 || distance <= threshold)) {
                continue;
            }
            ColliderRecord* c0 = ColliderOf(o0, pt.m_index0);
            ColliderRecord* c1 = ColliderOf(o1, pt.m_index1);
            if (c0 == nullptr || c1 == nullptr || !CollidersInteract(*c0, *c1)) {
                continue;
            }
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
            cp.normal = FromBt(pt.m_normalWorldOnB); // towards c0
            cp.separation = distance;
            cp.impulse = impulse;
            bool flip = c1->id < c0->id;
            if (flip) {
                cp.normal = -cp.normal;
            }
            const auto index = static_cast<std::uint32_t>(pointScratch_.size());
            pointScratch_.push_back(PointScratch{KeyOf(*c0, *c1), flip ? c1 : c0, flip ? c0 : c1, cp});

            // A point the solver stopped short of the surface is a speculative contact of a fast
            // body or a gap of a few millimetres. The solver leaves such a body with its bounce
            // velocity less gap/dt, and predictive points get no restitution at all; below, the
            // body gets the normal velocity its restitution gives. Only against static colliders.
            if (impulse > 0 && distance > 0) {
                for (int side = 0; side < 2; ++side) {
                    ColliderRecord* self = side == 0 ? c0 : c1;
                    ColliderRecord* other = side == 0 ? c1 : c0;
                    if (self->body == nullptr || other->body != nullptr || self->body->body->IsKinematic()) {
                        continue;
                    }
                    BodyRecord& b = *self->body;
                    if (distance > b.correctionDistance) {
                        const PhysicMaterial& ma = self->collider->EffectiveMaterial();
                        const PhysicMaterial& mb = other->collider->EffectiveMaterial();
                        b.correctionDistance = distance;
                        b.correctionNormal = side == 0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
                        b.correctionRestitution = PhysicMaterial::Combine(
                            ma.Bounciness(), ma.BounceCombine(), mb.Bounciness(), mb.BounceCombine());
                        b.correctionPoint = index;
                    }
                }
            }
        }
    }
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        if (b.correctionDistance <= 0.0f) {
            continue;
        }
        const btVector3 n = b.correctionNormal;
        const btScalar approach = -ToBt(b.preSolveVelocity).dot(n);
        const btScalar target = approach > RESTITUTION_THRESHOLD ? b.correctionRestitution * approach : 0;
        const btScalar now = b.rigid->getLinearVelocity().dot(n);
        if (target <= now) {
            continue;
        }
        btVector3 dv = n * (target - now) * b.rigid->getLinearFactor();
        b.rigid->setLinearVelocity(b.rigid->getLinearVelocity() + dv);
        pointScratch_[b.correctionPoint].point.impulse += b.body->Mass() * dv.length();
    }

    Engine::StableSort(pointScratch_.begin(), pointScratch_.end(),
                       [](const PointScratch& a, const PointScratch& b) { return a.key < b.key; });
    contacts_.clear();
    points_.clear();
    for (size_t i = 0; i < pointScratch_.size();) {
        size_t end = i;
        while (end < pointScratch_.size() && pointScratch_[end].key == pointScratch_[i].key) {
            ++end;
        }
        const PointScratch& first = pointScratch_[i];
        StepContact& c = contacts_.emplace_back();
        c.state.key = first.key;
        FillSide(c.state.side[0], *first.side0);
        FillSide(c.state.side[1], *first.side1);
        c.firstPoint = static_cast<std::uint32_t>(points_.size());
        for (size_t k = i; k < end; ++k) {
            c.impulse += pointScratch_[k].point.impulse;
            if (c.pointCount < MAX_POINTS_PER_PAIR) {
                points_.push_back(pointScratch_[k].point);
                ++c.pointCount;
            }
        }
        auto velocityOf = [](const ColliderRecord& r) {
            return r.body != nullptr ? r.body->preSolveVelocity : Vector3(0.0f);
        };
        c.relativeVelocity = velocityOf(*first.side0) - velocityOf(*first.side1);
        i = end;
    }
}

int StaticTriggerGrid::CellOf(btScalar v) const {
    const btScalar c = (v - min) * perCell;
    return c <= 0 ? 0 : c >= CELLS - 1 ? CELLS - 1 : static_cast<int>(c);
}

std::uint64_t StaticTriggerGrid::Near(const btDbvtVolume& volume) const {
    if (all) {
        return triggers.size() == MAX_TRIGGERS ? ~std::uint64_t{0} : (std::uint64_t{1} << triggers.size()) - 1;
    }
    // CellOf keeps the order of coordinates, so bounds that meet share a cell.
    std::uint64_t mask = 0;
    for (int c = CellOf(volume.Mins()[axis]), last = CellOf(volume.Maxs()[axis]); c <= last; ++c) {
        mask |= masks[c];
    }
    return mask;
}

void Simulation::BuildTriggerGrid() {
    StaticTriggerGrid& g = triggerGrid_;
    g.version = ownObjectsVersion_;
    g.triggers.clear();
    for (auto& rp : colliders_) {
        ColliderRecord& t = *rp;
        if (!t.trigger || !t.object || t.body != nullptr) {
            continue;
        }
        btVector3 min;
        btVector3 max;
        t.object->getCollisionShape()->getAabb(t.object->getWorldTransform(), min, max);
        g.triggers.push_back(StaticTriggerGrid::Entry{&t, btDbvtVolume::FromMM(min, max)});
    }
    std::fill(std::begin(g.masks), std::end(g.masks), 0);
    g.all = g.triggers.size() > StaticTriggerGrid::MAX_TRIGGERS;
    if (g.all || g.triggers.empty()) {
        return;
    }
    btVector3 lo = g.triggers.front().bounds.Mins();
    btVector3 hi = g.triggers.front().bounds.Maxs();
    for (const auto& e : g.triggers) {
        lo.setMin(e.bounds.Mins());
        hi.setMax(e.bounds.Maxs());
    }
    g.axis = hi.z() - lo.z() > hi.x() - lo.x() ? 2 : 0;
    g.min = lo[g.axis];
    g.perCell = btScalar(StaticTriggerGrid::CELLS) / (hi[g.axis] - lo[g.axis]);
    if (!(g.perCell > 0 && std::isfinite(g.perCell))) {
        g.all = true;
        return;
    }
    // A trigger's cells reach a little past its bounds: a sweep's narrow phase may call a
    // shape met within its tolerance, and the sweep prefilters by the proxy's looser bounds.
    constexpr btScalar REACH = btScalar(0.1);
    for (size_t i = 0; i < g.triggers.size(); ++i) {
        const btDbvtVolume& b = g.triggers[i].bounds;
        for (int c = g.CellOf(b.Mins()[g.axis] - REACH), last = g.CellOf(b.Maxs()[g.axis] + REACH); c <= last; ++c) {
            g.masks[c] |= std::uint64_t{1} << i;
        }
    }
}

void Simulation::SweepTriggers(const ColliderRecord& mover, const btConvexShape& shape, const btTransform& from,
                               const btTransform& to, btCollisionWorld::ConvexResultCallback& callback) {
    // Bullet's convexSweepTest against the triggers alone, without its walk of the whole broad
    // phase: the sweep reports only triggers (its callback refuses every other object), so each
    // trigger whose bounds, grown by the swept shape's, meet the sweep's path gets the same test
    // convexSweepTest would run on it (Bullet's own brute-force sweep prefilters the same way).
    // A trigger the overlap pass already paired with the mover needs no sweep: the pair is
    // reported once either way. The order differs, which nothing sees: the overlaps are sorted
    // by pair before use.
    btVector3 castMin;
    btVector3 castMax;
    {
        btVector3 linear;
        btVector3 angular;
        btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
        btTransform r;
        r.setIdentity();
        r.setRotation(from.getRotation());
        shape.calculateTemporalAabb(r, btVector3(0, 0, 0), angular, 1.0f, castMin, castMax);
    }
    auto paired = [this, &mover](const ColliderRecord& t) {
        const PairKey key = KeyOf(mover, t);
        return std::any_of(triggerScratch_.begin(), triggerScratch_.end(),
                           [&key](const TriggerScratch& s) { return s.key == key; });
    };
    if (!triggerGrid_.triggers.empty()) {
        btVector3 lo = from.getOrigin();
        btVector3 hi = from.getOrigin();
        lo.setMin(to.getOrigin());
        hi.setMax(to.getOrigin());
        const btDbvtVolume path = btDbvtVolume::FromMM(lo + castMin, hi + castMax);
        for (std::uint64_t near = triggerGrid_.Near(path); near != 0; near &= near - 1) {
            ColliderRecord& t = *triggerGrid_.triggers[static_cast<size_t>(std::countr_zero(near))].record;
            if (!paired(t)) {
                SweepTrigger(*t.object, shape, from, to, castMin, castMax, callback);
            }
        }
    }
    for (const auto& b : bodies_) {
        for (ColliderRecord* t : b->triggers) {
            if (t->object && !paired(*t)) {
                SweepTrigger(*t->object, shape, from, to, castMin, castMax, callback);
            }
        }
    }
}

void Simulation::GatherTriggers() {
    triggerScratch_.clear();
    std::vector<ColliderRecord*>& found = foundScratch_;
    auto keep = [this, &found](ColliderRecord& t) {
        for (ColliderRecord* r : found) {
            triggerScratch_.push_back(TriggerScratch{KeyOf(t, *r), t.id < r->id ? &t : r, t.id < r->id ? r : &t});
        }
    };
    // A trigger of no body pairs only with bodies and with triggers carried by bodies
    // (needsCollision refuses every other object), so only their proxies are looked at. Each
    // meets the triggers the grid puts near it and gets the pair test contactTest would give
    // it where its leaf's bounds meet the trigger's (where contactTest's walk of the broad
    // phase would reach it). The order differs from contactTest's, which nothing sees: the
    // overlaps are sorted by pair before use.
    if (triggerGrid_.version != ownObjectsVersion_) {
        BuildTriggerGrid();
    }
    // `object` is a body's, or a trigger's a body carries (then `body` is none).
    auto meetZones = [&](btCollisionObject& object, BodyRecord* body) {
        auto* proxy = object.getBroadphaseHandle();
        if (proxy == nullptr) {
            return;
        }
        const btDbvtVolume& volume = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
        if (body != nullptr) {
            // A body that stood still meets the zones it met (a standing player, most steps).
            BodyRecord::ZoneHits& z = body->zoneHits;
            if (z.valid && z.zones == ownObjectsVersion_ && z.structure == structureVersion_ &&
                SameBytes(z.pose, object.getWorldTransform()) && SameBytes(z.leafMin, volume.Mins()) &&
                SameBytes(z.leafMax, volume.Maxs())) {
                for (const auto& [zone, hit] : z.hits) {
                    triggerScratch_.push_back(TriggerScratch{KeyOf(*zone, *hit), zone->id < hit->id ? zone : hit,
                                                             zone->id < hit->id ? hit : zone});
                }
                return;
            }
            z.hits.clear();
        }
        // The zones whose bounds the leaf meets (where contactTest's walk would reach them),
        // kept with the body while its leaf stays.
        std::uint64_t reach = 0;
        if (body != nullptr && body->zoneHits.valid && body->zoneHits.zones == ownObjectsVersion_ &&
            SameBytes(body->zoneHits.leafMin, volume.Mins()) && SameBytes(body->zoneHits.leafMax, volume.Maxs())) {
            reach = body->zoneHits.reach;
        } else {
            for (std::uint64_t near = triggerGrid_.Near(volume); near != 0; near &= near - 1) {
                const int bit = std::countr_zero(near);
                if (Intersect(volume, triggerGrid_.triggers[static_cast<size_t>(bit)].bounds)) {
                    reach |= std::uint64_t{1} << bit;
                }
            }
        }
        for (std::uint64_t met = reach; met != 0; met &= met - 1) {
            const StaticTriggerGrid::Entry& e = triggerGrid_.triggers[static_cast<size_t>(std::countr_zero(met))];
            found.clear();
            TriggerOverlapCallback callback(*this, *e.record, found);
            if (callback.needsCollision(proxy)) {
                world_->contactPairTest(e.record->object.get(), &object, callback);
            }
            if (body != nullptr) {
                for (ColliderRecord* r : found) {
                    body->zoneHits.hits.emplace_back(e.record, r);
                }
            }
            keep(*e.record);
        }
        if (body != nullptr) {
            BodyRecord::ZoneHits& z = body->zoneHits;
            z.valid = true;
            z.pose = object.getWorldTransform();
            z.leafMin = volume.Mins();
            z.leafMax = volume.Maxs();
            z.zones = ownObjectsVersion_;
            z.structure = structureVersion_;
            z.reach = reach;
        }
    };
    if (!triggerGrid_.triggers.empty()) {
        for (auto& bp : bodies_) {
            meetZones(*bp->rigid, bp.get());
            for (ColliderRecord* carried : bp->triggers) {
                if (carried->object) {
                    meetZones(*carried->object, nullptr);
                }
            }
        }
    }
    // The triggers bodies carry, from the bodies' lists (the overlaps are sorted by pair, so
    // the order they are met in does not tell).
    for (auto& bp : bodies_) {
        for (ColliderRecord* carried : bp->triggers) {
            if (!carried->object) {
                continue;
            }
            found.clear();
            TriggerOverlapCallback callback(*this, *carried, found);
            world_->contactTest(carried->object.get(), callback);
            keep(*carried);
        }
    }
    // A continuous body that moved further than it is thick is swept against the triggers, so
    // crossing a thin volume within one step is reported for that step.
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        RigidBody& rb = *b.body;
        if (rb.IsKinematic() || rb.Detection() == CollisionDetection::Discrete || b.solids.empty()) {
            continue;
        }
        const btTransform& end = b.rigid->getWorldTransform();
        if ((end.getOrigin() - b.startOrigin).length() <= 0.5f * b.innerRadius) {
            continue;
        }
        const btTransform start(end.getBasis(), b.startOrigin);
        for (ColliderRecord* s : b.solids) {
            btTransform local = b.solids.size() == 1
                                    ? btTransform::getIdentity()
                                    : btTransform(ToBt(s->relRotation), ToBt(s->relPosition));
            btTransform from = start * local;
            btTransform to = end * local;
            found.clear();
            TriggerSweepCallback callback(*this, *s, from.getOrigin(), to.getOrigin(), found);
            SweepTriggers(*s, *static_cast<btConvexShape*>(s->shape.get()), from, to, callback);
            keep(*s);
        }
    }
    std::sort(triggerScratch_.begin(), triggerScratch_.end(),
              [](const TriggerScratch& a, const TriggerScratch& b) { return a.key < b.key; });
    triggers_.clear();
    for (size_t i = 0; i < triggerScratch_.size(); ++i) {
        if (i > 0 && triggerScratch_[i].key == triggerScratch_[i - 1].key) {
            continue;
        }
        PairState& s = triggers_.emplace_back();
        s.key = triggerScratch_[i].key;
        FillSide(s.side[0], *triggerScratch_[i].side0);
        FillSide(s.side[1], *triggerScratch_[i].side1);
    }
}

void Simulation::BuildEvents() {
    events_.clear();
    auto addReceivers = [this](EventKind kind, std::uint32_t index, const PairState& state) {
        for (std::uint8_t side = 0; side < 2; ++side) {
            const PairSide& self = state.side[side];
            const PairSide& other = state.side[1 - side];
            for (const Ref<Object>* ref : {&self.object, &self.bodyObject}) {
                Object* o = ref->Get();
                if (o == nullptr) {
                    continue;
                }
                for (int k = 0, n = o->ComponentCount(); k < n; ++k) {
                    Component* c = o->ComponentAt(k);
                    if (c == nullptr || c->IsDestroyed()) {
                        continue;
                    }
                    ListenerType& type = ListenerTypeOf(*c);
                    if (type.listener && (type.notOverridden & HookBit(kind)) == 0) {
                        events_.push_back(
                            Event{kind, side, index, c->CreationId(), other.id, Ref<Component>(c), &type});
                    }
                }
            }
        }
    };
    // Trigger stay also comes on the entry step; contact stay only from the second.
    auto diff = [&](auto& current, auto& previous, auto stateOf, EventKind enter, EventKind stay,
                    EventKind exit, bool stayOnEnter) {
        size_t i = 0;
        size_t j = 0;
        while (i < current.size() || j < previous.size()) {
            if (j == previous.size() ||
                (i < current.size() && stateOf(current[i]).key < stateOf(previous[j]).key)) {
                addReceivers(enter, static_cast<std::uint32_t>(i), stateOf(current[i]));
                if (stayOnEnter) {
                    addReceivers(stay, static_cast<std::uint32_t>(i), stateOf(current[i]));
                }
                ++i;
            } else if (i == current.size() || stateOf(previous[j]).key < stateOf(current[i]).key) {
                addReceivers(exit, static_cast<std::uint32_t>(j), stateOf(previous[j]));
                ++j;
            } else {
                addReceivers(stay, static_cast<std::uint32_t>(i), stateOf(current[i]));
                ++i;
                ++j;
            }
        }
    };
    diff(
        contacts_, previousContacts_, [](const StepContact& c) -> const PairState& { return c.state; },
        EventKind::ContactEnter, EventKind::ContactStay, EventKind::ContactExit, false);
    diff(
        triggers_, previousTriggers_, [](const PairState& s) -> const PairState& { return s; },
        EventKind::TriggerEnter, EventKind::TriggerStay, EventKind::TriggerExit, true);
    Engine::StableSort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
        if (a.kind != b.kind) {
            return a.kind < b.kind;
        }
        if (a.receiverId != b.receiverId) {
            return a.receiverId < b.receiverId;
        }
        return a.otherId < b.otherId;
    });
}

bool Simulation::StillInteracting(const PairState& state, bool trigger) const {
    const ColliderRecord* r[2];
    for (int i = 0; i < 2; ++i) {
        Collider* c = state.side[i].collider.Get();
        if (c == nullptr || c->record_ == nullptr || !c->IsEnabledInTree()) {
            return false;
        }
        r[i] = c->record_;
    }
    if ((r[0]->trigger || r[1]->trigger) != trigger) {
        return false;
    }
    return CollidersInteract(*r[0], *r[1]);
}

void Simulation::Dispatch() {
    std::array<ContactPoint, MAX_POINTS_PER_PAIR> flipped;
    for (const Event& e : events_) {
        Component* receiver = e.receiver.Get();
        if (receiver == nullptr || !receiver->IsEnabledInTree()) {
            continue;
        }
        auto* listener = dynamic_cast<ContactListener*>(receiver);
        const int self = e.side;
        const int other = 1 - e.side;
        defaultHookRan = false;
        try {
            switch (e.kind) {
            case EventKind::ContactEnter:
            case EventKind::ContactStay:
            case EventKind::ContactExit: {
                const bool exit = e.kind == EventKind::ContactExit;
                const PairState& state = (exit ? previousContacts_ : contacts_)[e.index].state;
                if (!exit && !StillInteracting(state, false)) {
                    continue;
                }
                Collision c;
                c.collider = state.side[other].collider;
                c.thisCollider = state.side[self].collider;
                c.object = state.side[other].object;
                c.rigidBody = state.side[other].body;
                c.tag = state.side[other].tag;
                c.layer = state.side[other].layer;
                if (!exit) {
                    const StepContact& sc = contacts_[e.index];
                    c.impulse = sc.impulse;
                    c.relativeVelocity = self == 0 ? sc.relativeVelocity : -sc.relativeVelocity;
                    const ContactPoint* points = points_.data() + sc.firstPoint;
                    if (self == 0) {
                        c.contacts = std::span<const ContactPoint>(points, sc.pointCount);
                    } else {
                        for (std::uint32_t k = 0; k < sc.pointCount; ++k) {
                            flipped[k] = points[k];
                            flipped[k].normal = -points[k].normal;
                        }
                        c.contacts = std::span<const ContactPoint>(flipped.data(), sc.pointCount);
                    }
                }
                if (e.kind == EventKind::ContactEnter) {
                    listener->OnCollisionEnter(c);
                } else if (e.kind == EventKind::ContactStay) {
                    listener->OnCollisionStay(c);
                } else {
                    listener->OnCollisionExit(c);
                }
                break;
            }
            case EventKind::TriggerEnter:
            case EventKind::TriggerStay:
            case EventKind::TriggerExit: {
                const bool exit = e.kind == EventKind::TriggerExit;
                const PairState& state = exit ? previousTriggers_[e.index] : triggers_[e.index];
                if (!exit && !StillInteracting(state, true)) {
                    continue;
                }
                TriggerEvent t;
                t.collider = state.side[other].collider;
                t.thisCollider = state.side[self].collider;
                t.object = state.side[other].object;
                t.tag = state.side[other].tag;
                t.layer = state.side[other].layer;
                if (e.kind == EventKind::TriggerEnter) {
                    listener->OnTriggerEnter(t);
                } else if (e.kind == EventKind::TriggerStay) {
                    listener->OnTriggerStay(t);
                } else {
                    listener->OnTriggerExit(t);
                }
                break;
            }
            }
            if (defaultHookRan) {
                e.type->notOverridden |= HookBit(e.kind);
            }
        } catch (const std::exception& ex) {
            Log::Error("[{0}] {1} on {2} threw: {3}", ShortTypeName(typeid(*receiver)), HookName(e.kind),
                       receiver->Name(), ex.what());
        } catch (...) {
            Log::Error("[{0}] {1} on {2} threw", ShortTypeName(typeid(*receiver)), HookName(e.kind),
                       receiver->Name());
        }
    }
}

} // namespace Detail
} // namespace Engine::Physics
