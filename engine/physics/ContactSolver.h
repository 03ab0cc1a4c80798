#pragma once
/// Private to engine/physics: Bullet's sequential impulse solver, handed only the contacts
/// that can push something, and only the bodies those contacts touch.
///
/// A player stands on the ground every step, but his body cannot move along the contact's
/// normal (its height is frozen) nor turn: the solver would find a zero normal impulse for
/// that contact, so zero friction too, and change no velocity. Such a manifold still reports
/// its contact (the narrow phase made it and the reports read it); it only skips the solver.
///
/// A body no solved contact touches gets nothing from the solver but its velocities written
/// back plus its (zero) external impulses. Most steps that is every body of the match, so the
/// solver's set-up, iterations and write-back for two dozen bodies are replaced by that sum.

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace Engine::Physics::Detail {

/// Whether the solver would leave every body of `manifold` as it is: each side is static or a
/// dynamic body that cannot turn and has no velocity, force nor freedom along any point's
/// normal, and no point carries an impulse from an earlier step (the warm start).
bool ManifoldIsPowerless(const btPersistentManifold& manifold);

/// Whether the solver makes rows of `manifold` that may push: it has points and is not powerless.
inline bool ManifoldPushes(const btPersistentManifold& manifold) {
    return manifold.getNumContacts() > 0 && !ManifoldIsPowerless(manifold);
}

class ContactSolver : public btSequentialImpulseConstraintSolver {
public:
    ContactSolver();

    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                        btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                        btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;

protected:
    void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override;

private:
    /// Whether a manifold in pushing_ names `object`.
    bool Pushed(const btCollisionObject* object) const;

    btAlignedObjectArray<btPersistentManifold*> pushing_;
    btAlignedObjectArray<btCollisionObject*> solved_;
    /// Set while solveGroup hands the solver manifolds it has already sorted out.
    bool sorted_ = false;
};

} // namespace Engine::Physics::Detail
