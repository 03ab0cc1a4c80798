#pragma once
/// Private to engine/physics: the Bullet side of a physics world. Only the module's sources
/// include this header; the game never sees a Bullet type.
///
/// Records mirror the components: one ColliderRecord per collider in the world and one
/// BodyRecord per body. A static or trigger collider owns a Bullet collision object; the solid
/// colliders of a body share the body's Bullet rigid body (its shape is the collider's own
/// shape when there is one, a compound of them otherwise). Bullet objects point back at their
/// record through the user pointer.
///
/// Nothing here runs game code while Bullet iterates: callbacks are dispatched after the step
/// from a snapshot of copied data and handles, so changes made inside them touch Bullet only
/// between its calls.

#include "engine/async/BlockPool.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/World.h"

#include <btBulletDynamicsCommon.h>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Physics {

class RigidBody;
class Trigger2D;

namespace Detail {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

struct BodyRecord;

/// Whether two vectors, bases or poses are the same bits (padding aside).
inline bool SameBits(const btVector3& a, const btVector3& b) {
    return std::bit_cast<std::uint32_t>(a.x()) == std::bit_cast<std::uint32_t>(b.x()) &&
           std::bit_cast<std::uint32_t>(a.y()) == std::bit_cast<std::uint32_t>(b.y()) &&
           std::bit_cast<std::uint32_t>(a.z()) == std::bit_cast<std::uint32_t>(b.z());
}
inline bool SameBits(const btMatrix3x3& p, const btMatrix3x3& q) {
    return SameBits(p[0], q[0]) && SameBits(p[1], q[1]) && SameBits(p[2], q[2]);
}
inline bool SameBits(const Quaternion& a, const Quaternion& b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z) &&
           std::bit_cast<std::uint32_t>(a.w) == std::bit_cast<std::uint32_t>(b.w);
}
inline bool SameBits(const btTransform& a, const btTransform& b) {
    return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis(), b.getBasis());
}

/// Whether two poses or vectors are the same bytes, padding and all: the key of a kept result,
/// which padding that differs only costs the work again.
inline bool SameBytes(const btTransform& a, const btTransform& b) {
    return std::memcmp(&a, &b, sizeof(btTransform)) == 0;
}
inline bool SameBytes(const btMatrix3x3& a, const btMatrix3x3& b) {
    return std::memcmp(&a, &b, sizeof(btMatrix3x3)) == 0;
}
inline bool SameBytes(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a, &b, sizeof(btVector3)) == 0;
}

/// The orientation Bullet predicts from a body's orientation when it does not turn (a zero
/// angular velocity, the sign of each zero kept): the same every step the body keeps its
/// orientation, though not the same bits as the one it starts from.
struct PredictedTurn {
    btMatrix3x3 basis;
    btVector3 angularVelocity;
    btScalar step = 0;
    btMatrix3x3 predicted;
    bool valid = false;
};

/// Below this approach speed (m/s) nothing bounces: a resting body approaches at g·dt each
/// step (0.2 m/s at 9.81).
inline constexpr float RESTITUTION_THRESHOLD = 0.5f;

/// How far (m) a proxy's leaf in the broad phase's tree reaches past its bounds.
inline constexpr float BROADPHASE_MARGIN = 0.3f;

/// What a Bullet object's user pointer points at.
struct ProxyOwner {
    bool isBody = false;
};

/// Bullet's broad phase, told apart where a proxy is given bounds its leaf in the tree still
/// holds (a player who moved less than the margin, a body at rest): Bullet's setAabb then only
/// stores the bounds and moves the proxy into the list of the current stage, which is all that
/// is done here, without its volume work.
class Broadphase : public btDbvtBroadphase {
public:
    void setAabb(btBroadphaseProxy* proxy, const btVector3& min, const btVector3& max, btDispatcher* dispatcher) override;
    /// setAabb for a body's proxy given the bounds it already holds in the moving set (its leaf
    /// holds them, so the tree has nothing to do): Bullet's count of the call and the move into
    /// the current stage's list, left out when the proxy is in that list already (it would only
    /// come to the front, and the order of that list counts only for the proxies that leave the
    /// moving set when the stage comes round again, which a body, updated every step, never
    /// does). False, doing nothing, for other bounds.
    bool Keep(btBroadphaseProxy& proxy, const btVector3& min, const btVector3& max) {
        auto& p = static_cast<btDbvtProxy&>(proxy);
        if (p.stage == STAGECOUNT || !SameBytes(min, p.m_aabbMin) || !SameBytes(max, p.m_aabbMax)) {
            return false;
        }
        ++m_updates_call;
        if (p.stage != m_stageCurrent) {
            ToCurrentStage(p);
        }
        return true;
    }

private:
    /// Takes a proxy of the moving set out of its stage's list and puts it at the front of the
    /// current stage's, as Bullet's setAabb does.
    void ToCurrentStage(btDbvtProxy& p);
};

struct ColliderRecord : ProxyOwner {
    Collider* collider = nullptr; // valid while in the world: it leaves before it is destroyed
    Ref<Collider> ref;
    std::uint64_t id = 0; // the collider's creation id
    bool trigger = false;
    BodyRecord* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    /// Own Bullet object: static colliders and triggers. Solid colliders of a body have none.
    std::unique_ptr<btCollisionObject> object;
    /// Pose of the shape in its body's frame: set for solid colliders of a body.
    Vector3 relPosition{0.0f};
    Quaternion relRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// The collider's world scale when `desc` and the pose above were taken.
    Vector3 scale{1.0f};
    ShapeDesc desc;
    std::uint64_t stamp = 0;
    int layer = 0;

    // A record comes and goes whenever a collider is switched on or off in play: its memory
    // is a recycled block.
    static void* operator new(std::size_t size) { return Engine::Detail::BlockPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { Engine::Detail::BlockPool::Free(block, size); }
};

struct BodyRecord : ProxyOwner {
    RigidBody* body = nullptr; // valid while in the world
    Ref<RigidBody> ref;
    std::uint64_t id = 0;
    std::unique_ptr<btRigidBody> rigid;
    /// The compound or empty shape when no single collider shape serves.
    std::unique_ptr<btCollisionShape> ownShape;
    std::vector<ColliderRecord*> solids; // by creation id; compound child i = solids[i]
    std::vector<ColliderRecord*> triggers;
    /// The Bullet frame (centre of the single shape, or the object origin) in object space.
    Vector3 offsetPosition{0.0f};
    Quaternion offsetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t stamp = 0;
    bool moveQueued = false;
    Vector3 movePosition{0.0f};
    Quaternion moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Radius of the largest sphere inside every shape: the body can move that far in one step
    /// without passing through anything unseen.
    float innerRadius = 0.0f;
    PredictedTurn turn;
    /// The orientation a placement last read from the body's transform, with the Bullet basis
    /// and the turned frame offset made from it: a player is placed every frame, mostly facing
    /// the way he faced.
    struct Placement {
        bool valid = false;
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        btMatrix3x3 basis;
        Vector3 offset{0.0f};
        /// The pose the body last had its bounds worked out at, standing (placed there, or left
        /// there by a step: its pose and interpolation pose alike), those bounds and the contact
        /// threshold they were grown by: a body the step leaves where it stood has them again.
        bool bounded = false;
        btTransform pose;
        btScalar threshold = 0;
        btVector3 min;
        btVector3 max;
    } placement;
    /// The bounds last worked out for the body while it moves (those at its pose joined with those
    /// at the pose predicted for it), with the two poses and the contact threshold they were made
    /// from: a player standing still gives every step the same two.
    struct SweptBounds {
        bool valid = false;
        btTransform pose;
        btTransform predicted;
        btScalar threshold = 0;
        btVector3 min;
        btVector3 max;
    } swept;
    /// The world inertia Bullet last worked out for the body in its integration, and what from:
    /// the same orientation and local inertia give the same bits again.
    struct InertiaAt {
        bool valid = false;
        btMatrix3x3 basis;
        btVector3 local;
        btMatrix3x3 world;
    } inertia;
    /// What Bullet's kinematic state save made of the last move it saw (from the interpolation
    /// pose to the pose): a kinematic body standing still hands it the same move every step.
    struct KinematicMove {
        bool valid = false;
        btScalar step = 0;
        btTransform from;
        btTransform to;
        btVector3 linear;
        btVector3 angular;
    } kinematicMove;
    /// The zones of no body this body met at the last trigger pass (each with the body's
    /// collider it met), and what that pass was made from: as long as neither the body (its pose
    /// and its proxy's leaf), nor the zones, nor what may meet what has changed, the pass finds
    /// the same.
    struct ZoneHits {
        bool valid = false;
        btTransform pose;
        btVector3 leafMin;
        btVector3 leafMax;
        std::uint64_t zones = 0;
        std::uint64_t structure = 0;
        std::vector<std::pair<ColliderRecord*, ColliderRecord*>> hits;
        /// The zones (a bit per grid entry) whose bounds that leaf meets: the same while the
        /// leaf and the zones are, however the body moves inside it.
        std::uint64_t reach = 0;
    } zoneHits;
    // Per step.
    btVector3 startOrigin{0, 0, 0};
    btMatrix3x3 startBasis = btMatrix3x3::getIdentity();
    Vector3 preSolveVelocity{0.0f};
    float correctionDistance = 0.0f;
    btVector3 correctionNormal{0, 0, 0};
    float correctionRestitution = 0.0f;
    std::uint32_t correctionPoint = 0;
};

/// Creation ids of two colliders, the smaller first.
struct PairKey {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

/// One side of a pair as the callbacks see it; kept after the pair ends, for the exit.
struct PairSide {
    Ref<Collider> collider;
    Ref<Object> object;
    Ref<Object> bodyObject; // the attached body's object when it differs from `object`
    Ref<RigidBody> body;
    std::string tag;
    int layer = 0;
    std::uint64_t id = 0;
};

struct PairState {
    PairKey key;
    PairSide side[2];
};

/// A touching pair in the step that just ended. Points and velocity are oriented for side 0.
struct StepContact {
    PairState state;
    float impulse = 0.0f;
    Vector3 relativeVelocity{0.0f};
    std::uint32_t firstPoint = 0;
    std::uint32_t pointCount = 0;
};

enum class EventKind : std::uint8_t {
    ContactEnter,
    ContactStay,
    ContactExit,
    TriggerEnter,
    TriggerStay,
    TriggerExit
};

/// Where the triggers that belong to no body stand, so the trigger pass meets each body only
/// with the triggers near it. Such triggers seldom move: the grid is built again only after an
/// own object was built, placed or removed. Its cells are slices across the triggers' joint
/// bounds along the longer of x and z (a pitch's length); each holds a bit per trigger whose
/// bounds reach into it.
struct StaticTriggerGrid {
    static constexpr int CELLS = 64;
    /// More triggers than bits: every body meets every trigger.
    static constexpr size_t MAX_TRIGGERS = 64;
    struct Entry {
        ColliderRecord* record;
        btDbvtVolume bounds; // the shape's bounds at its pose, as the trigger pass tests them
    };
    std::vector<Entry> triggers; // colliders' entry order
    std::uint64_t version = ~std::uint64_t{0};
    bool all = false;
    int axis = 0;
    btScalar min = 0;
    btScalar perCell = 1; // cells a metre
    std::uint64_t masks[CELLS] = {};

    /// The triggers whose cells `volume` reaches into (a bit per index of `triggers`).
    std::uint64_t Near(const btDbvtVolume& volume) const;
    /// The cell of coordinate `v` along the axis, clamped to the grid.
    int CellOf(btScalar v) const;
};

/// What a receiver's type does with reports; one per type, kept for the process.
struct ListenerType {
    bool listener = false;
    /// Hooks (bit per EventKind) the type does not override: learnt when a default ran.
    std::uint8_t notOverridden = 0;
};

struct Event {
    EventKind kind;
    std::uint8_t side;   // the receiver's side
    std::uint32_t index; // into the current or the previous list
    std::uint64_t receiverId;
    std::uint64_t otherId;
    Ref<Component> receiver;
    ListenerType* type;
};

/// Bullet's world, stepping as Bullet does with the repeats left out: a body's motion is
/// predicted once from its pose and velocities, and that prediction serves the predictive
/// contacts and, when the solver left the body as it was, the integration (each would work it
/// out again from the same inputs). Damping of zero is not applied (it scales by one).
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    /// Predictive manifolds live until the next step; drop them when a body leaves.
    void DropPredictiveContacts() { releasePredictiveContacts(); }

    /// Bullet's updateSingleAabb in two halves, so a caller can compare the bounds first: the
    /// shape's bounds at the pose, grown by the contact threshold, and for a moving body joined
    /// with those at its interpolation pose (skipped when both poses are the same bits, which
    /// would give the same bounds).
    void ObjectBounds(const btCollisionObject& o, btVector3& min, btVector3& max) const;
    /// ObjectBounds of a body, taken from those its record kept for the same poses and contact
    /// threshold (at rest: those of its last placement or step; moving: those of the last step
    /// from the same two poses), and kept in it when worked out.
    void BodyBounds(const btCollisionObject& o, BodyRecord& record, btVector3& min, btVector3& max) const;
    /// BodyBounds of a body standing at its pose (its interpolation pose the same, as a placement
    /// leaves it).
    void StandingBounds(const btCollisionObject& o, BodyRecord& record, btVector3& min, btVector3& max) const;
    /// Gives the broad phase those bounds, as updateSingleAabb does.
    void SetObjectBounds(btCollisionObject& o, const btVector3& min, const btVector3& max);
    /// Whether the continuous sweep of a body now under way (Bullet's, ahead of its predictive
    /// contacts and of its integration) can skip `candidate`: a level static box that the
    /// swept sphere starts above, away from its sides, and moves along or up from. Any hit on
    /// its top face would face the motion less than Bullet's allowed penetration and be
    /// dropped by the sweep's own callback; a rolling ball's sweep met the ground every step.
    bool SweepSkips(const btCollisionObject& candidate) const;
    const btCollisionObject* Swept() const { return swept_; }

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;
    void solveConstraints(btContactSolverInfo& solverInfo) override;
    /// Bullet's islands serve only its own solver path and the sleeping of bodies, which never
    /// sleep here: they are worked out when that path runs (nothing between this call and the
    /// solver reads them).
    void calculateSimulationIslands() override { islandsDue_ = true; }
    /// Every body is built never to sleep (and the statics never wake): Bullet's pass changes
    /// nothing then.
    void updateActivationState(btScalar timeStep) override;
    /// Only bodies carry a kinematic state: Bullet's walk of every collision object for them,
    /// over the bodies alone (each one's state is its own, so the order cannot tell), and the
    /// velocities of a move already worked out taken as they were.
    void saveKinematicState(btScalar timeStep) override;
    /// No body has a motion state: there is nothing to hand one.
    void synchronizeMotionStates() override {}
    /// Bullet's update of the bounds of every active object ahead of the pairing, each body's
    /// worked out by BodyBounds, and the call left out for a proxy that already holds them in
    /// the current stage: it would only move that proxy to the front of the stage's list, whose
    /// order counts only for the proxies that leave the moving set when the stage comes round
    /// again, and a body never does (it is updated every step).
    void updateAabbs() override;

private:
    /// Bullet's solver path, with the islands it reads.
    void SolveByIslands(btContactSolverInfo& solverInfo);

    bool islandsDue_ = false;
    /// The body whose continuous sweep runs, and the step it sweeps over.
    const btRigidBody* swept_ = nullptr;
    btScalar sweptStep_ = 0;
    /// Bullet's sweeps for one body, with it marked as the one swept.
    void PredictiveContactsOf(btRigidBody* body, btScalar timeStep);
    void IntegrateSwept(btRigidBody* body, btScalar timeStep);
    btAlignedObjectArray<btCollisionObject*> solverBodies_;
    btAlignedObjectArray<btPersistentManifold*> solverManifolds_;
    /// What a body's prediction was made from, by its place in m_nonStaticRigidBodies.
    struct Predicted {
        btTransform pose;
        btVector3 velocity;
        btVector3 angularVelocity;
    };
    btAlignedObjectArray<Predicted> predicted_;
};

class Simulation {
public:
    explicit Simulation(World& owner);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Components entering and leaving.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    /// Trigger flag, centre or size changed.
    void ColliderChanged(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    /// Kinematic flag changed: the Bullet body is rebuilt at rest.
    void BodyTypeChanged(RigidBody& body);
    void BodyMassChanged(RigidBody& body);
    void BodySettingsChanged(RigidBody& body);
    /// A collider was destroyed: its ignore entries go.
    void ForgetCollider(std::uint64_t id);
    void AddTrigger2D(Trigger2D& trigger);
    void RemoveTrigger2D(Trigger2D& trigger);

    // Body state while in the world.
    Vector3 Velocity(const BodyRecord& record) const;
    Vector3 AngularVelocity(const BodyRecord& record) const;
    void SetVelocity(BodyRecord& record, const Vector3& velocity);
    void SetAngularVelocity(BodyRecord& record, const Vector3& velocity);
    void QueueMove(BodyRecord& record, const Vector3& position, const Quaternion& rotation);

    void SetPairIgnored(const Collider& a, const Collider& b, bool ignored);
    bool IsPairIgnored(std::uint64_t a, std::uint64_t b) const;

    void Step(float dt);
    /// Brings the simulation up to date with the transforms; queries call it first.
    void SyncFromTransforms();

    int OverlapShape(btConvexShape& shape, const Vector3& center, const Quaternion& rotation, LayerMask mask,
                     std::span<Ref<Collider>> results, QueryTriggers triggers);
    bool Raycast(const Vector3& from, const Vector3& to, RaycastHit& hit, LayerMask mask,
                 QueryTriggers triggers);

    int BodyCount() const { return static_cast<int>(bodies_.size()); }
    int ColliderCount() const { return static_cast<int>(colliders_.size()); }

    // Used by the Bullet callbacks.
    static ColliderRecord* ColliderOf(const btCollisionObject* object, int childIndex);
    bool ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const;
    /// Whether two colliders may interact now: same rules for the broad phase, the trigger pass
    /// and the checks before each callback.
    bool CollidersInteract(const ColliderRecord& a, const ColliderRecord& b) const;

private:
    btCollisionObject* BulletObjectOf(const ColliderRecord& record) const;
    BodyRecord* FindBodyFor(const Collider& collider, const BodyRecord* excluding) const;
    void Attach(ColliderRecord& record, BodyRecord* body);
    void Detach(ColliderRecord& record, bool rebuildBody);
    void BuildOwnObject(ColliderRecord& record);
    void RebuildBody(BodyRecord& body, bool keepVelocity);
    void RemoveFromBullet(BodyRecord& body);
    void ReassignColliders(const BodyRecord* leaving);
    void RefreshProxy(btCollisionObject* object);
    void RemoveObjectFromBullet(btCollisionObject* object);
    void ApplyBodySettings(BodyRecord& body);
    void ApplyIgnore(const ColliderRecord& a, const ColliderRecord& b);

    void PreStep(float dt);
    void SyncBody(BodyRecord& body);
    void SyncStatic(ColliderRecord& record);
    void PlaceBodyFromObject(BodyRecord& body);
    void PlaceOwnObject(ColliderRecord& record);
    void WriteBackBodies();
    void UpdateMovedBounds();
    void FixCappedRotations(float dt);

    void GatherContacts();
    void GatherTriggers();
    void BuildEvents();
    void Dispatch();
    void FillSide(PairSide& side, const ColliderRecord& record) const;
    /// 2D triggers: overlaps after the 3D callbacks, then their enters and exits.
    void Step2D();
    bool StillInteracting(const PairState& state, bool trigger) const;

    World& owner_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<Broadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleBox_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxCapsule_;
    std::unique_ptr<DynamicsWorld> world_;

    std::vector<std::unique_ptr<ColliderRecord>> colliders_; // entry order
    std::vector<std::unique_ptr<BodyRecord>> bodies_;        // entry order
    // Pairs are ignored and let go all through play (the ball and its last kicker): recycled nodes.
    std::set<PairKey, std::less<PairKey>, Engine::Detail::PoolAllocator<PairKey>> ignored_;
    std::uint64_t layerMatrixVersion_ = 0;
    bool stepping_ = false;

    // The snapshot of the last step.
    std::vector<StepContact> contacts_;
    std::vector<ContactPoint> points_;
    std::vector<StepContact> previousContacts_;
    std::vector<PairState> triggers_;
    std::vector<PairState> previousTriggers_;
    std::vector<Event> events_;

    struct Pair2D {
        PairKey key;
        Ref<Trigger2D> trigger[2];
        Ref<Object> object[2];
        std::string tag[2];
        std::uint64_t id[2] = {0, 0};
    };
    std::vector<Ref<Trigger2D>> triggers2d_; // entry order
    std::vector<Pair2D> pairs2d_;
    std::vector<Pair2D> previousPairs2d_;
    // Scratch.
    struct PointScratch {
        PairKey key;
        ColliderRecord* side0;
        ColliderRecord* side1;
        ContactPoint point;
    };
    std::vector<PointScratch> pointScratch_;
    struct TriggerScratch {
        PairKey key;
        ColliderRecord* side0;
        ColliderRecord* side1;
    };
    std::vector<TriggerScratch> triggerScratch_;
    /// Counts builds, placements and removals of own objects: the grid's key.
    std::uint64_t ownObjectsVersion_ = 0;
    /// Counts every change of what may meet what (colliders and bodies in and out, triggers,
    /// kinds, layers, ignored pairs): the key, with the zones' and a body's own, of the zones a
    /// body met.
    std::uint64_t structureVersion_ = 0;
    StaticTriggerGrid triggerGrid_;
    void BuildTriggerGrid();
    /// The triggers `mover`'s shape crosses from `from` to `to`, into `callback`.
    void SweepTriggers(const ColliderRecord& mover, const btConvexShape& shape, const btTransform& from,
                       const btTransform& to, btCollisionWorld::ConvexResultCallback& callback);
    /// What one trigger's test or one sweep found; kept so the step does not allocate.
    std::vector<ColliderRecord*> foundScratch_;
};

} // namespace Detail
} // namespace Engine::Physics
