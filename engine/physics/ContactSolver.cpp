#include "engine/physics/ContactSolver.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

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

} // namespace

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

void ContactSolver::convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) {
    // The kept manifolds keep their order, so the solver meets the same rows in the same order.
    kept_.resizeNoInitialize(0);
    for (int i = 0; i < count; ++i) {
        if (!ManifoldIsPowerless(*manifolds[i])) {
            kept_.push_back(manifolds[i]);
        }
    }
    btSequentialImpulseConstraintSolver::convertContacts(kept_.size() > 0 ? &kept_[0] : nullptr, kept_.size(), info);
}

} // namespace Engine::Physics::Detail
