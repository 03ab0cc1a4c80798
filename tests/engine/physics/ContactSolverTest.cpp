// The solver handed only the bodies its rows touch: every other body it would have set up must
// come out of the step with the very bits the whole group gives it (a -0 velocity the solver's
// write-back sum turns into +0 included), and the touched ones with the same solved result.

#include "engine/physics/ContactSolver.h"
#include "engine/physics/Simulation.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Halvex::Tests {
namespace {

using Engine::Physics::Detail::ContactSolver;
using Engine::Physics::Detail::ManifoldIsPowerless;

/// A few bodies and manifolds between them, built the same each time.
struct Group {
    btSphereShape sphere{0.5f};
    btBoxShape box{btVector3(5, 0.5f, 5)};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btPersistentManifold>> manifolds;

    Group() {
        ground.setCollisionShape(&box);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }

    btRigidBody& Body(btScalar mass, const btVector3& at, const btVector3& v, const btVector3& w) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            sphere.calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &sphere, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f), at));
        body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        if (mass == 0) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        body->setLinearVelocity(v);
        body->setAngularVelocity(w);
        body->updateInertiaTensor();
        bodies.push_back(std::move(body));
        return *bodies.back();
    }

    /// A manifold between `a` and `b`, with one point `depth` deep along +y when `depth` is set.
    void Touch(const btCollisionObject& a, const btCollisionObject& b, bool point, btScalar depth = 0) {
        auto m = std::make_unique<btPersistentManifold>(&a, &b, 0, btScalar(0.02), btScalar(1e30));
        if (point) {
            const btVector3 at = a.getWorldTransform().getOrigin() - btVector3(0, 0.5f, 0);
            btManifoldPoint p(btVector3(0, -0.5f, 0), btVector3(0, 0, 0), btVector3(0, 1, 0), -depth);
            p.m_positionWorldOnA = at;
            p.m_positionWorldOnB = at + btVector3(0, depth, 0);
            p.m_combinedFriction = 0.5f;
            m->addManifoldPoint(p);
        }
        manifolds.push_back(std::move(m));
    }
};

/// The group of the match: a free body falling onto the ground (the one contact that pushes),
/// bodies nothing touches, one with -0 velocities, a held one resting on the ground (a contact
/// that cannot push), and a kinematic body in a manifold without points.
void Build(Group& g) {
    btRigidBody& falling = g.Body(1, btVector3(0, 0.49f, 0), btVector3(0.5f, -2, -0.0f), btVector3(0, 0, 0));
    g.Touch(falling, g.ground, true, 0.01f);
    g.Body(1, btVector3(3, 2, 0), btVector3(-0.0f, 1, -0.0f), btVector3(-0.0f, -0.0f, 0));
    g.Body(2, btVector3(-3, 2, 0), btVector3(1, 2, 3), btVector3(0.1f, 0, 0));
    btRigidBody& held = g.Body(70, btVector3(2, 0.5f, 2), btVector3(-0.0f, 0, 0), btVector3(0, 0, 0));
    held.setLinearFactor(btVector3(1, 0, 1));
    held.setAngularFactor(btVector3(0, 0, 0));
    held.setLinearVelocity(btVector3(0, 0, 0));
    g.Touch(held, g.ground, true, 0.0f);
    btRigidBody& kinematic = g.Body(0, btVector3(3, 2, 1), btVector3(-0.0f, 0, 0), btVector3(0, -0.0f, 0));
    g.Touch(kinematic, *g.bodies[1], false);
}

std::vector<std::uint32_t> Bits(const Group& g) {
    std::vector<std::uint32_t> out;
    for (const auto& bp : g.bodies) {
        const btRigidBody& b = *bp;
        for (const btVector3* v : {&b.getLinearVelocity(), &b.getAngularVelocity(), &b.getWorldTransform().getOrigin()}) {
            for (int i = 0; i < 3; ++i) {
                out.push_back(std::bit_cast<std::uint32_t>((*v)[i]));
            }
        }
    }
    return out;
}

btContactSolverInfo Info() {
    btContactSolverInfo info;
    info.m_timeStep = 0.02f;
    info.m_splitImpulse = 1;
    info.m_splitImpulsePenetrationThreshold = 0;
    info.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    return info;
}

template <class Solver> std::vector<std::uint32_t> Solve(Solver& solver, bool dropPowerless) {
    Group g;
    Build(g);
    std::vector<btCollisionObject*> bodies;
    for (auto& b : g.bodies) {
        if (!b->isStaticOrKinematicObject()) {
            bodies.push_back(b.get());
        }
    }
    std::vector<btPersistentManifold*> manifolds;
    for (auto& m : g.manifolds) {
        if (!dropPowerless || !ManifoldIsPowerless(*m)) {
            manifolds.push_back(m.get());
        }
    }
    const btContactSolverInfo info = Info();
    solver.solveGroup(bodies.data(), static_cast<int>(bodies.size()), manifolds.data(),
                      static_cast<int>(manifolds.size()), nullptr, 0, info, nullptr, nullptr);
    return Bits(g);
}

TEST(ContactSolverTest, LeavesEveryBodyWithTheBitsOfTheWholeGroup) {
    btSequentialImpulseConstraintSolver whole;
    const std::vector<std::uint32_t> expected = Solve(whole, true);
    ContactSolver ours;
    EXPECT_EQ(expected, Solve(ours, false));

    // The group did solve something, and did sum the -0s away: the test would see a solver that
    // left everything as it was.
    Group untouched;
    Build(untouched);
    EXPECT_NE(Bits(untouched), expected);
    const std::uint32_t minusZero = std::bit_cast<std::uint32_t>(-0.0f);
    const std::uint32_t plusZero = std::bit_cast<std::uint32_t>(0.0f);
    const size_t idle = 9; // the second body's linear x
    EXPECT_EQ(minusZero, Bits(untouched)[idle]);
    EXPECT_EQ(plusZero, expected[idle]);
}

TEST(ContactSolverTest, AGroupWithoutManifoldsStillWritesItsBodiesBack) {
    for (const bool ours : {false, true}) {
        SCOPED_TRACE(ours ? "ours" : "Bullet's");
        Group g;
        btRigidBody& body = g.Body(1, btVector3(0, 2, 0), btVector3(-0.0f, 1, 0), btVector3(0, 0, 0));
        btCollisionObject* bodies[] = {&body};
        const btContactSolverInfo info = Info();
        std::unique_ptr<btSequentialImpulseConstraintSolver> solver =
            ours ? std::make_unique<ContactSolver>() : std::make_unique<btSequentialImpulseConstraintSolver>();
        solver->solveGroup(bodies, 1, nullptr, 0, nullptr, 0, info, nullptr, nullptr);
        EXPECT_FALSE(std::signbit(body.getLinearVelocity().x()));
        EXPECT_EQ(1.0f, body.getLinearVelocity().y());
    }
}

/// Bullet's world and ours, stepped through the same scene: a column of balls on the ground
/// (several contacts that push, in one island), a ball alone on the ground (another island)
/// and a ball in the air that touches nothing.
template <class World, class Solver> std::vector<std::uint32_t> StepScene(int steps) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    Solver solver;
    World world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    world.getSolverInfo().m_splitImpulse = 1;
    Group g;
    world.addCollisionObject(&g.ground);
    const btVector3 at[] = {{0, 0.5f, 0}, {0.05f, 1.5f, 0}, {0.1f, 2.5f, 0.02f}, {3, 0.45f, 0}, {-3, 5, 0}};
    for (const btVector3& p : at) {
        btRigidBody& b = g.Body(1, p, btVector3(p.x() < 0 ? -0.0f : 0.3f, 0, -0.0f), btVector3(0, 0, 0));
        b.setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
        b.setGravity(world.getGravity());
        b.forceActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(&b);
    }
    for (int i = 0; i < steps; ++i) {
        world.stepSimulation(0.02f, 0, 0.02f);
    }
    std::vector<std::uint32_t> bits = Bits(g);
    for (auto& b : g.bodies) {
        world.removeRigidBody(b.get());
    }
    world.removeCollisionObject(&g.ground);
    return bits;
}

TEST(ContactSolverTest, OurStepGivesTheBitsOfBulletsStep) {
    using Engine::Physics::Detail::DynamicsWorld;
    for (const int steps : {1, 2, 10, 60}) {
        SCOPED_TRACE(steps);
        EXPECT_EQ((StepScene<btDiscreteDynamicsWorld, btSequentialImpulseConstraintSolver>(steps)),
                  (StepScene<DynamicsWorld, ContactSolver>(steps)));
    }
}

} // namespace
} // namespace Halvex::Tests
