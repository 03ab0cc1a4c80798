// The parts of Bullet's step that DynamicsWorld takes over, each doing what Bullet's own does
// (same calls on the same values, so the same bits) without working out a result it has.

#include "engine/physics/ContactSolver.h"
#include "engine/physics/Simulation.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace Engine::Physics::Detail {

namespace {

bool Moves(const btRigidBody& body) {
    return !body.isStaticOrKinematicObject();
}

/// Whether `origin` + `v` dt and `origin` + `w` dt are the same bits. The solver hands a body
/// it left alone its velocity plus zero, which turns a frozen axis's -0 into +0: the same
/// sum, unless the origin itself is -0 there.
bool SameStep(const btVector3& v, const btVector3& w, const btVector3& origin) {
    for (int i = 0; i < 3; ++i) {
        if (std::bit_cast<std::uint32_t>(v[i]) == std::bit_cast<std::uint32_t>(w[i])) {
            continue;
        }
        if (v[i] != w[i] || (origin[i] == 0 && std::signbit(origin[i]))) {
            return false;
        }
    }
    return true;
}

BodyRecord* RecordOf(const btCollisionObject& o) {
    auto* owner = static_cast<ProxyOwner*>(o.getUserPointer());
    return owner != nullptr && owner->isBody ? static_cast<BodyRecord*>(owner) : nullptr;
}

/// Bullet's proceedToTransform for a body that moves by itself: the pose becomes the pose and
/// the interpolation pose, the velocities the interpolation velocities, and the world inertia
/// follows the orientation, worked out again only when the orientation, the local inertia or
/// the world inertia left since differ from the last time (a body that does not turn mostly
/// integrates to the orientation of the step before).
void ProceedTo(btRigidBody& body, const btTransform& pose) {
    BodyRecord* record = RecordOf(body);
    if (record == nullptr) {
        body.proceedToTransform(pose);
        return;
    }
    body.getInterpolationWorldTransform() = pose;
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    body.getWorldTransform() = pose;
    BodyRecord::InertiaAt& inertia = record->inertia;
    if (inertia.valid && SameBytes(inertia.basis, pose.getBasis()) &&
        SameBytes(inertia.local, body.getInvInertiaDiagLocal()) && SameBytes(inertia.world, body.getInvInertiaTensorWorld())) {
        return;
    }
    body.updateInertiaTensor();
    inertia = BodyRecord::InertiaAt{true, pose.getBasis(), body.getInvInertiaDiagLocal(), body.getInvInertiaTensorWorld()};
}

/// A shape's bounds at a pose grown by the contact threshold, as Bullet's updateSingleAabb
/// works them out for each of an object's poses.
void GrownBounds(const btCollisionShape& shape, const btTransform& pose, btVector3& min, btVector3& max) {
    shape.getAabb(pose, min, max);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    min -= threshold;
    max += threshold;
}

/// StandingBounds, inline for BodyBounds.
inline void KeptStanding(const btCollisionObject& o, BodyRecord& record, btVector3& min, btVector3& max) {
    const btTransform& pose = o.getWorldTransform();
    BodyRecord::Placement& still = record.placement;
    if (still.bounded && SameBytes(still.pose, pose) &&
        std::bit_cast<std::uint32_t>(still.threshold) == std::bit_cast<std::uint32_t>(gContactBreakingThreshold)) {
        min = still.min;
        max = still.max;
        return;
    }
    GrownBounds(*o.getCollisionShape(), pose, min, max);
    still.bounded = true;
    still.pose = pose;
    still.threshold = gContactBreakingThreshold;
    still.min = min;
    still.max = max;
}

} // namespace

void DynamicsWorld::ObjectBounds(const btCollisionObject& o, btVector3& min, btVector3& max) const {
    const btCollisionShape& shape = *o.getCollisionShape();
    GrownBounds(shape, o.getWorldTransform(), min, max);
    if (getDispatchInfo().m_useContinuous && o.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !o.isStaticOrKinematicObject() && !SameBytes(o.getInterpolationWorldTransform(), o.getWorldTransform())) {
        btVector3 min2;
        btVector3 max2;
        GrownBounds(shape, o.getInterpolationWorldTransform(), min2, max2);
        min.setMin(min2);
        max.setMax(max2);
    }
}

void DynamicsWorld::StandingBounds(const btCollisionObject& o, BodyRecord& record, btVector3& min, btVector3& max) const {
    KeptStanding(o, record, min, max);
}

void DynamicsWorld::BodyBounds(const btCollisionObject& o, BodyRecord& record, btVector3& min, btVector3& max) const {
    const btTransform& pose = o.getWorldTransform();
    const btTransform& predicted = o.getInterpolationWorldTransform();
    if (!getDispatchInfo().m_useContinuous || o.getInternalType() != btCollisionObject::CO_RIGID_BODY ||
        o.isStaticOrKinematicObject() || SameBytes(predicted, pose)) {
        KeptStanding(o, record, min, max);
        return;
    }
    BodyRecord::SweptBounds& swept = record.swept;
    if (swept.valid && SameBytes(swept.pose, pose) && SameBytes(swept.predicted, predicted) &&
        std::bit_cast<std::uint32_t>(swept.threshold) == std::bit_cast<std::uint32_t>(gContactBreakingThreshold)) {
        min = swept.min;
        max = swept.max;
        return;
    }
    // ObjectBounds' sums: the half at the pose as if standing there, joined with the other.
    KeptStanding(o, record, min, max);
    btVector3 min2;
    btVector3 max2;
    GrownBounds(*o.getCollisionShape(), predicted, min2, max2);
    min.setMin(min2);
    max.setMax(max2);
    swept.valid = true;
    swept.pose = pose;
    swept.predicted = predicted;
    swept.threshold = gContactBreakingThreshold;
    swept.min = min;
    swept.max = max;
}

void DynamicsWorld::updateAabbs() {
    // The world may be built on Bullet's own broad phase (the solver's comparison with Bullet's
    // world does so); only ours can tell that a proxy already holds the bounds.
    auto* const ours = dynamic_cast<Broadphase*>(getBroadphase());
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !o->isActive()) {
            continue;
        }
        BodyRecord* record = RecordOf(*o);
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        if (record == nullptr || proxy == nullptr) {
            updateSingleAabb(o);
            continue;
        }
        btVector3 min;
        btVector3 max;
        BodyBounds(*o, *record, min, max);
        if (ours == nullptr || !ours->Keep(*proxy, min, max)) {
            SetObjectBounds(*o, min, max);
        }
    }
}

void DynamicsWorld::SetObjectBounds(btCollisionObject& o, const btVector3& min, const btVector3& max) {
    const btScalar dx = max.x() - min.x();
    const btScalar dy = max.y() - min.y();
    const btScalar dz = max.z() - min.z();
    if (o.isStaticObject() || dx * dx + dy * dy + dz * dz < btScalar(1e12)) {
        getBroadphase()->setAabb(o.getBroadphaseHandle(), min, max, getDispatcher());
    } else {
        // Bullet takes a body of runaway size out of the simulation (and says why).
        updateSingleAabb(&o);
    }
}

void DynamicsWorld::PredictiveContactsOf(btRigidBody* body, btScalar timeStep) {
    swept_ = body;
    sweptStep_ = timeStep;
    createPredictiveContactsInternal(&body, 1, timeStep);
    swept_ = nullptr;
}

void DynamicsWorld::IntegrateSwept(btRigidBody* body, btScalar timeStep) {
    swept_ = body;
    sweptStep_ = timeStep;
    integrateTransformsInternal(&body, 1, timeStep);
    swept_ = nullptr;
}

bool DynamicsWorld::SweepSkips(const btCollisionObject& candidate) const {
    if (swept_ == nullptr || &candidate == swept_ || !candidate.isStaticObject() || candidate.isKinematicObject()) {
        return false;
    }
    const btCollisionShape* shape = candidate.getCollisionShape();
    if (shape == nullptr || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
        return false;
    }
    const btMatrix3x3& basis = candidate.getWorldTransform().getBasis();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (basis[i][j] != (i == j ? 1 : 0)) {
                return false;
            }
        }
    }
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    const btVector3& centre = candidate.getWorldTransform().getOrigin();
    const btVector3& from = swept_->getWorldTransform().getOrigin();
    const btVector3 motion = swept_->getLinearVelocity() * sweptStep_;
    const btVector3 to = from + motion;
    const btScalar radius = swept_->getCcdSweptSphereRadius();
    // Well inside Bullet's allowed penetration (4 cm), and clear of the sides by a centimetre.
    constexpr btScalar MAX_DROP = btScalar(0.02);
    constexpr btScalar CLEAR = btScalar(0.01);
    if (motion.y() < -MAX_DROP || from.y() < centre.y() + half.y()) {
        return false;
    }
    for (const btVector3* p : {&from, &to}) {
        if (btFabs(p->x() - centre.x()) > half.x() - radius - CLEAR ||
            btFabs(p->z() - centre.z()) > half.z() - radius - CLEAR) {
            return false;
        }
    }
    return true;
}

void DynamicsWorld::updateActivationState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        if (m_nonStaticRigidBodies[i]->getActivationState() != DISABLE_DEACTIVATION) {
            btDiscreteDynamicsWorld::updateActivationState(timeStep);
            return;
        }
    }
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) {
            continue;
        }
        // Bullet works out the velocities of the move from the interpolation pose to the pose
        // (a rotation's angle through a quaternion and an arc cosine), then makes that pose the
        // interpolation pose and those velocities the interpolation velocities.
        BodyRecord* record = RecordOf(*body);
        if (record == nullptr || body->getMotionState() != nullptr || timeStep == 0) {
            body->saveKinematicState(timeStep);
            continue;
        }
        BodyRecord::KinematicMove& move = record->kinematicMove;
        if (move.valid && move.step == timeStep && SameBytes(move.from, body->getInterpolationWorldTransform()) &&
            SameBytes(move.to, body->getWorldTransform())) {
            body->setLinearVelocity(move.linear);
            body->setAngularVelocity(move.angular);
            body->setInterpolationLinearVelocity(move.linear);
            body->setInterpolationAngularVelocity(move.angular);
            body->setInterpolationWorldTransform(body->getWorldTransform());
            continue;
        }
        move.from = body->getInterpolationWorldTransform();
        body->saveKinematicState(timeStep);
        move.valid = true;
        move.step = timeStep;
        move.to = body->getWorldTransform();
        move.linear = body->getLinearVelocity();
        move.angular = body->getAngularVelocity();
    }
}

void DynamicsWorld::SolveByIslands(btContactSolverInfo& solverInfo) {
    if (islandsDue_) {
        islandsDue_ = false;
        btDiscreteDynamicsWorld::calculateSimulationIslands();
    }
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    predicted_.resizeNoInitialize(m_nonStaticRigidBodies.size());
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (!Moves(body)) {
            continue;
        }
        // Bullet scales the velocities by (1 - damping)^dt: by exactly one at zero damping (the
        // bodies are built without Bullet's additional damping).
        if (body.getLinearDamping() != 0 || body.getAngularDamping() != 0) {
            body.applyDamping(timeStep);
        }
        btTransform& prediction = body.getInterpolationWorldTransform();
        BodyRecord* record = RecordOf(body);
        const btVector3& spin = body.getAngularVelocity();
        if (record != nullptr && spin.isZero()) {
            // Without a turn the predicted orientation depends on the orientation alone, and
            // the position is the one Bullet works out, to the bit.
            PredictedTurn& turn = record->turn;
            const btMatrix3x3& basis = body.getWorldTransform().getBasis();
            if (turn.valid && turn.step == timeStep && SameBytes(turn.angularVelocity, spin) &&
                SameBytes(turn.basis, basis)) {
                prediction.setOrigin(body.getWorldTransform().getOrigin() + body.getLinearVelocity() * timeStep);
                prediction.setBasis(turn.predicted);
            } else {
                body.predictIntegratedTransform(timeStep, prediction);
                turn = PredictedTurn{basis, spin, timeStep, prediction.getBasis(), true};
            }
        } else {
            body.predictIntegratedTransform(timeStep, prediction);
        }
        predicted_[i] = Predicted{body.getWorldTransform(), body.getLinearVelocity(), body.getAngularVelocity()};
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1);
        if (!body->isActive() || !Moves(*body)) {
            continue;
        }
        // Nothing moved the body since its prediction: Bullet's own test of the motion it
        // would predict again, and its sweep only for a body that passes it.
        const btScalar squareMotion =
            (body->getInterpolationWorldTransform().getOrigin() - body->getWorldTransform().getOrigin()).length2();
        if (getDispatchInfo().m_useContinuous && body->getCcdSquareMotionThreshold() != 0 &&
            body->getCcdSquareMotionThreshold() < squareMotion) {
            PredictiveContactsOf(body, timeStep);
        }
    }
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
    if (m_applySpeculativeContactRestitution) {
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        return;
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1);
        if (!body->isActive() || !Moves(*body)) {
            continue;
        }
        if (i >= predicted_.size()) {
            IntegrateSwept(body, timeStep);
            continue;
        }
        const Predicted& p = predicted_[i];
        const bool asPredicted = SameBytes(p.pose, body->getWorldTransform()) &&
                                 SameStep(p.velocity, body->getLinearVelocity(), p.pose.getOrigin()) &&
                                 SameBytes(p.angularVelocity, body->getAngularVelocity());
        if (!asPredicted) {
            IntegrateSwept(body, timeStep);
            continue;
        }
        const btTransform predicted = body->getInterpolationWorldTransform();
        const btScalar squareMotion = (predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2();
        if (getDispatchInfo().m_useContinuous && body->getCcdSquareMotionThreshold() != 0 &&
            body->getCcdSquareMotionThreshold() < squareMotion) {
            // The swept case as Bullet has it.
            IntegrateSwept(body, timeStep);
            continue;
        }
        ProceedTo(*body, predicted);
    }
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    // Bullet sorts the manifolds into islands and hands the solver one group of them all,
    // island by island. Only the order of the manifolds that make rows can tell in the result,
    // and with one such manifold at most (most steps: the ball on the ground, or none) there is
    // no order to keep: the group is handed over as it stands, without the islands.
    if (getNumConstraints() != 0) {
        SolveByIslands(solverInfo);
        return;
    }
    solverBodies_.resizeNoInitialize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) {
            continue;
        }
        // A sleeping island is left out of the group: Bullet's own path knows which.
        if (!body->isActive()) {
            SolveByIslands(solverInfo);
            return;
        }
        solverBodies_.push_back(body);
    }
    solverManifolds_.resizeNoInitialize(0);
    int pushing = 0;
    btDispatcher* dispatcher = getDispatcher();
    for (int i = 0, n = dispatcher->getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if ((a->getActivationState() == ISLAND_SLEEPING && b->getActivationState() == ISLAND_SLEEPING) ||
            !dispatcher->needsResponse(a, b)) {
            continue;
        }
        if (ManifoldPushes(*m) && ++pushing > 1) {
            SolveByIslands(solverInfo);
            return;
        }
        solverManifolds_.push_back(m);
    }
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), dispatcher->getNumManifolds());
    m_constraintSolver->solveGroup(solverBodies_.size() > 0 ? &solverBodies_[0] : nullptr, solverBodies_.size(),
                                   solverManifolds_.size() > 0 ? &solverManifolds_[0] : nullptr,
                                   solverManifolds_.size(), nullptr, 0, solverInfo, m_debugDrawer, dispatcher);
    m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

} // namespace Engine::Physics::Detail
