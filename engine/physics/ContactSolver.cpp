#include "engine/physics/ContactSolver.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <bit>
#include <cstdint>
#include <initializer_list>

namespace Engine::Physics::Detail {

namespace {

/// Whether `object` takes no push from a contact of normal `n`: static, or a dynamic body that
/// cannot turn and is frozen, at rest and unforced on every axis `n` has a part along.
bool Unpushable(const btCollisionObject& object, const btVector3& n) {
    if (object.isStaticObject() && !object.isKinematicObject()) {
        return true;
    }
    const btRigidBody* body = btRigidBody::upcast(&object);
    if (body == nullptr || body->isKinematicObject() || !body->getAngularFactor().isZero() ||
        !body->getAngularVelocity().isZero()) {
        return false;
    }
    const btVector3& freedom = body->getLinearFactor();
    const btVector3& velocity = body->getLinearVelocity();
    const btVector3& force = body->getTotalForce();
    for (int i = 0; i < 3; ++i) {
        if (n[i] != 0 && (freedom[i] != 0 || velocity[i] != 0 || force[i] != 0)) {
            return false;
        }
    }
    return true;
}

/// Solver rows of the busiest step of a match (some thirty contact points), four times over,
/// and the bodies they touch: the solver's lists get this room up front, so that a step with
/// more contacts than any before it in play allocates nothing. A busier step grows them.
constexpr int SOLVER_ROWS = 128;
constexpr int SOLVER_BODIES = 64;

} // namespace

ContactSolver::ContactSolver() {
    m_tmpSolverBodyPool.reserve(SOLVER_BODIES);
    m_tmpSolverContactConstraintPool.reserve(SOLVER_ROWS);
    m_orderTmpConstraintPool.reserve(SOLVER_ROWS);
    // Each point has its friction rows (two directions at most) and its rolling friction.
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * SOLVER_ROWS);
    m_orderFrictionConstraintPool.reserve(2 * SOLVER_ROWS);
    m_tmpSolverContactRollingFrictionConstraintPool.reserve(SOLVER_ROWS);
    pushing_.reserve(SOLVER_ROWS);
    solved_.reserve(SOLVER_BODIES);
}

bool ManifoldIsPowerless(const btPersistentManifold& manifold) {
    const int count = manifold.getNumContacts();
    if (count == 0) {
        return false;
    }
    const btCollisionObject& a = *manifold.getBody0();
    const btCollisionObject& b = *manifold.getBody1();
    for (int i = 0; i < count; ++i) {
        const btManifoldPoint& p = manifold.getContactPoint(i);
        if (p.m_appliedImpulse != 0 || p.m_appliedImpulseLateral1 != 0 || p.m_appliedImpulseLateral2 != 0) {
            return false;
        }
        if (!Unpushable(a, p.m_normalWorldOnB) || !Unpushable(b, p.m_normalWorldOnB)) {
            return false;
        }
    }
    return true;
}

namespace {

bool IsPlusZero(const btVector3& v) {
    return std::bit_cast<std::uint32_t>(v.x()) == 0 && std::bit_cast<std::uint32_t>(v.y()) == 0 &&
           std::bit_cast<std::uint32_t>(v.z()) == 0;
}

bool HasGyroscopicForce(const btRigidBody& body) {
    return (body.getFlags() & (BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                               BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY)) != 0;
}

/// What the solver's write-back leaves a body it set up but no row changed: its velocities
/// plus a zero change, plus the step's external impulses, summed as the solver sums them (the
/// sum turns a -0 into +0, so it is done, not skipped). A dynamic body's torque impulse also
/// gets the solver's (zero) gyroscopic term added.
void WriteBackUnchanged(btRigidBody& body, btScalar dt) {
    // A body at rest (every velocity +0, nothing applied) comes out as it went in.
    if (IsPlusZero(body.getLinearVelocity()) && IsPlusZero(body.getAngularVelocity()) &&
        body.getTotalForce().isZero() && body.getTotalTorque().isZero()) {
        body.setCompanionId(-1);
        return;
    }
    const btVector3 zero(0, 0, 0);
    // Nothing applied to a dynamic body (a player the drag law leaves creeping): the impulses
    // are +0 (the torque's turned so by the zero added to it), and a +0 added twice is one +0.
    if (body.getInvMass() != 0 && IsPlusZero(body.getTotalForce()) && IsPlusZero(body.getTotalTorque()) &&
        dt > 0) {
        body.setLinearVelocity(body.getLinearVelocity() + zero);
        body.setAngularVelocity(body.getAngularVelocity() + zero);
        body.setCompanionId(-1);
        return;
    }
    const btVector3 forceImpulse = body.getTotalForce() * body.getInvMass() * dt;
    btVector3 torqueImpulse = body.getTotalTorque() * body.getInvInertiaTensorWorld() * dt;
    if (body.getInvMass() != 0) {
        torqueImpulse += zero;
    }
    body.setLinearVelocity((body.getLinearVelocity() + zero) + forceImpulse);
    body.setAngularVelocity((body.getAngularVelocity() + zero) + torqueImpulse);
    body.setCompanionId(-1);
}

} // namespace

void ContactSolver::convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) {
    if (!sorted_) {
        // The kept manifolds keep their order, so the solver meets the same rows in the same order.
        pushing_.resizeNoInitialize(0);
        for (int i = 0; i < count; ++i) {
            if (!ManifoldIsPowerless(*manifolds[i])) {
                pushing_.push_back(manifolds[i]);
            }
        }
        manifolds = pushing_.size() > 0 ? &pushing_[0] : nullptr;
        count = pushing_.size();
    }
    btSequentialImpulseConstraintSolver::convertContacts(manifolds, count, info);
}

bool ContactSolver::Pushed(const btCollisionObject* object) const {
    for (int k = 0; k < pushing_.size(); ++k) {
        if (pushing_[k]->getBody0() == object || pushing_[k]->getBody1() == object) {
            return true;
        }
    }
    return false;
}

btScalar ContactSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                   int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                   const btContactSolverInfo& info, btIDebugDraw* debugDrawer, btDispatcher* dispatcher) {
    // Joints tie bodies no manifold names: such a group goes to the solver as it is.
    if (numConstraints != 0) {
        return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                               numConstraints, info, debugDrawer, dispatcher);
    }
    // The rows to solve, in the manifolds' order, and the bodies they touch, in the bodies'.
    pushing_.resizeNoInitialize(0);
    for (int i = 0; i < numManifolds; ++i) {
        if (ManifoldPushes(*manifolds[i])) {
            pushing_.push_back(manifolds[i]);
        }
    }
    solved_.resizeNoInitialize(0);
    for (int i = 0; i < numBodies; ++i) {
        btRigidBody* body = btRigidBody::upcast(bodies[i]);
        if (body == nullptr || body->isStaticOrKinematicObject() || HasGyroscopicForce(*body) || Pushed(body)) {
            solved_.push_back(bodies[i]);
        } else {
            WriteBackUnchanged(*body, info.m_timeStep);
        }
    }
    // A manifold without points makes no row, but the solver still sets up its bodies: a
    // kinematic one among them gets the same write-back.
    for (int i = 0; i < numManifolds; ++i) {
        if (manifolds[i]->getNumContacts() != 0) {
            continue;
        }
        for (const btCollisionObject* o : {manifolds[i]->getBody0(), manifolds[i]->getBody1()}) {
            btRigidBody* body = btRigidBody::upcast(const_cast<btCollisionObject*>(o));
            if (body != nullptr && body->isKinematicObject() && !Pushed(body)) {
                WriteBackUnchanged(*body, info.m_timeStep);
            }
        }
    }
    if (solved_.size() == 0 && pushing_.size() == 0) {
        return 0;
    }
    sorted_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{sorted_};
    return btSequentialImpulseConstraintSolver::solveGroup(solved_.size() > 0 ? &solved_[0] : nullptr, solved_.size(),
                                                           pushing_.size() > 0 ? &pushing_[0] : nullptr,
                                                           pushing_.size(), constraints, numConstraints, info,
                                                           debugDrawer, dispatcher);
}

} // namespace Engine::Physics::Detail
