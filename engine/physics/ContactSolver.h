#pragma once
/// Private to engine/physics: Bullet's sequential impulse solver, handed only the contacts
/// that can push something.
///
/// A player stands on the ground every step, but his body cannot move along the contact's
/// normal (its height is frozen) nor turn: the solver would find a zero normal impulse for
/// that contact, so zero friction too, and change no velocity. Such a manifold still reports
/// its contact (the narrow phase made it and the reports read it); it only skips the solver.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace Engine::Physics::Detail {

/// Whether the solver would leave every body of `manifold` as it is: each side is static or a
/// dynamic body that cannot turn and has no velocity, force nor freedom along any point's
/// normal, and no point carries an impulse from an earlier step (the warm start).
bool ManifoldIsPowerless(const btPersistentManifold& manifold);

class ContactSolver : public btSequentialImpulseConstraintSolver {
protected:
    void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override;

private:
    btAlignedObjectArray<btPersistentManifold*> kept_;
};

} // namespace Engine::Physics::Detail
