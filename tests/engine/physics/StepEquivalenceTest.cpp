// The world's step takes over parts of Bullet's (the predicted pose of a body that does not turn,
// the islands, the kinematic states and the moves they were made from, the motion states, the
// world inertia of an orientation seen before, the bounds of poses seen before): given the same
// scene it must leave every body (its inertia too), every proxy's bounds, leaf and stage, and the
// broad phase's pairs with the bits Bullet's own step leaves, step after step, or seeded matches
// drift.

#include "engine/physics/ContactSolver.h"
#include "engine/physics/Simulation.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Engine::Physics::Detail::BodyRecord;
using Engine::Physics::Detail::Broadphase;
using Engine::Physics::Detail::ContactSolver;
using Engine::Physics::Detail::DynamicsWorld;

void AddBits(std::vector<std::uint32_t>& out, const btVector3& v) {
    for (int i = 0; i < 3; ++i) {
        out.push_back(std::bit_cast<std::uint32_t>(v[i]));
    }
}

void AddBits(std::vector<std::uint32_t>& out, const btTransform& t) {
    AddBits(out, t.getOrigin());
    for (int r = 0; r < 3; ++r) {
        AddBits(out, t.getBasis()[r]);
    }
}

/// A match in small: capsules held at their height that cannot turn, placed by game code every
/// step (some turned as they go, some standing still for stretches), two of them pushed into
/// each other and into a post, a kinematic one walked along, and a free capsule (the ball)
/// spinning and bouncing on the ground among them. `ours` runs the world's own step.
template <class World, class Solver, class Phase> std::vector<std::uint32_t> PlayScene(int steps) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    Phase broadphase;
    Solver solver;
    World world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, 0, 0));
    world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    world.getSolverInfo().m_splitImpulse = 1;
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    world.setForceUpdateAllAabbs(false);
    world.setApplySpeculativeContactRestitution(false);

    btBoxShape groundShape(btVector3(60, 0.5f, 40));
    btCollisionObject ground;
    ground.setCollisionShape(&groundShape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(&ground);
    btCapsuleShape postShape(0.06f, 2.32f);
    btCollisionObject post;
    post.setCollisionShape(&postShape);
    post.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(4, 1.22f, 0.5f)));
    post.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(&post);

    btCapsuleShape playerShape(0.35f, 1.1f);
    btCapsuleShape ballShape(0.11f, 0.0f);
    std::vector<std::unique_ptr<BodyRecord>> records;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    auto add = [&](btCapsuleShape& shape, btScalar mass, bool kinematic, const btVector3& at) -> btRigidBody& {
        btVector3 inertia(0, 0, 0);
        if (!kinematic) {
            shape.calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr, &shape, inertia);
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        auto body = std::make_unique<btRigidBody>(info);
        auto record = std::make_unique<BodyRecord>();
        record->isBody = true;
        body->setUserPointer(static_cast<Engine::Physics::Detail::ProxyOwner*>(record.get()));
        int flags = body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
        if (kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        body->setCollisionFlags(flags);
        body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        body->setSleepingThresholds(0, 0);
        const btTransform pose(btQuaternion(btVector3(0, 1, 0), at.x() * 0.7f), at);
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        if (&shape == &playerShape && !kinematic) {
            body->setLinearFactor(btVector3(1, 0, 1));
            body->setAngularFactor(btVector3(0, 0, 0));
            body->setCcdMotionThreshold(0.175f);
            body->setCcdSweptSphereRadius(0.35f);
        }
        world.addRigidBody(body.get());
        body->setGravity(btVector3(0, 0, 0));
        body->forceActivationState(DISABLE_DEACTIVATION);
        body->updateInertiaTensor();
        records.push_back(std::move(record));
        bodies.push_back(std::move(body));
        return *bodies.back();
    };
    for (int i = 0; i < 8; ++i) {
        add(playerShape, 70, false, btVector3(-6.0f + 1.5f * static_cast<float>(i), 0.9f, -1.0f));
    }
    // The pushed pair: overlapping, and the second one into the post.
    btRigidBody& pushedA = add(playerShape, 75, false, btVector3(3.0f, 0.9f, 0.5f));
    btRigidBody& pushedB = add(playerShape, 65, false, btVector3(3.5f, 0.9f, 0.6f));
    btRigidBody& official = add(playerShape, 0, true, btVector3(0, 0.9f, 4));
    // Held at one pose by game code while its velocity changes: each step predicts it somewhere
    // else from the same pose.
    btRigidBody& held = add(playerShape, 80, false, btVector3(-4, 0.9f, 5));
    const btTransform heldPose = held.getWorldTransform();
    btRigidBody& ball = add(ballShape, 0.43f, false, btVector3(-2, 0.3f, 1));
    ball.setCcdMotionThreshold(0.055f);
    ball.setCcdSweptSphereRadius(0.11f);
    ball.setLinearVelocity(btVector3(9, 4, 2));
    ball.setAngularVelocity(btVector3(3, 20, -12));

    std::vector<std::uint32_t> bits;
    for (int step = 0; step < steps; ++step) {
        const float t = 0.02f * static_cast<float>(step);
        // Game code places the players: the even ones walk and turn, the odd ones stand for a
        // while and then walk straight on, always facing the same way (their orientation made
        // from the same rotation each step, as the game's transform gives it, which is not the
        // orientation Bullet predicts from it).
        for (int i = 0; i < 8; ++i) {
            btRigidBody& b = *bodies[static_cast<size_t>(i)];
            btTransform pose = b.getWorldTransform();
            if (i % 2 == 0) {
                pose.setOrigin(pose.getOrigin() + btVector3(0.05f * std::cos(t + i), 0, 0.05f * std::sin(t + i)));
                pose.setRotation(btQuaternion(btVector3(0, 1, 0), t + static_cast<float>(i)));
            } else {
                if (step > 20) {
                    pose.setOrigin(pose.getOrigin() + btVector3(0.04f, 0, 0));
                }
                pose.setRotation(btQuaternion(btVector3(0, 1, 0), 0.4f * static_cast<float>(i)));
            }
            b.setWorldTransform(pose);
            b.setInterpolationWorldTransform(pose);
        }
        pushedA.setLinearVelocity(pushedA.getLinearVelocity() + btVector3(0.4f, 0, 0));
        // The official walks a while and stands a while.
        if (step % 40 < 20) {
            btTransform walk = official.getWorldTransform();
            walk.setOrigin(walk.getOrigin() + btVector3(0.03f, 0, step % 80 < 40 ? 0.01f : -0.01f));
            walk.setRotation(btQuaternion(btVector3(0, 1, 0), 0.05f * static_cast<float>(step)));
            official.setWorldTransform(walk);
        }
        held.setWorldTransform(heldPose);
        held.setInterpolationWorldTransform(heldPose);
        held.setLinearVelocity(btVector3(0.5f * std::sin(0.3f * static_cast<float>(step)), 0, 0.2f));
        // The ball falls and bounces (gravity as the drag law gives it, outside Bullet).
        ball.setLinearVelocity(ball.getLinearVelocity() + btVector3(0, -9.81f * 0.02f, 0));
        if (ball.getWorldTransform().getOrigin().y() < 0.11f && ball.getLinearVelocity().y() < 0) {
            ball.setLinearVelocity(ball.getLinearVelocity() * btVector3(1, -0.6f, 1));
        }
        world.stepSimulation(0.02f, 0, 0.02f);
        for (const auto& b : bodies) {
            AddBits(bits, b->getWorldTransform());
            AddBits(bits, b->getInterpolationWorldTransform());
            AddBits(bits, b->getLinearVelocity());
            AddBits(bits, b->getAngularVelocity());
            AddBits(bits, b->getInterpolationLinearVelocity());
            AddBits(bits, b->getInterpolationAngularVelocity());
            for (int r = 0; r < 3; ++r) {
                AddBits(bits, b->getInvInertiaTensorWorld()[r]);
            }
            AddBits(bits, b->getBroadphaseHandle()->m_aabbMin);
            AddBits(bits, b->getBroadphaseHandle()->m_aabbMax);
            // The proxy's leaf in the tree and its stage: a leaf left where Bullet's would have
            // moved it, or a body that dropped into the resting set, pairs differently later.
            const auto* proxy = static_cast<const btDbvtProxy*>(b->getBroadphaseHandle());
            AddBits(bits, proxy->leaf->volume.Mins());
            AddBits(bits, proxy->leaf->volume.Maxs());
            bits.push_back(static_cast<std::uint32_t>(proxy->stage));
        }
        btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        bits.push_back(static_cast<std::uint32_t>(pairs.size()));
        for (int i = 0; i < pairs.size(); ++i) {
            bits.push_back(static_cast<std::uint32_t>(pairs[i].m_pProxy0->m_uniqueId));
            bits.push_back(static_cast<std::uint32_t>(pairs[i].m_pProxy1->m_uniqueId));
        }
        bits.push_back(static_cast<std::uint32_t>(dispatcher.getNumManifolds()));
    }
    // The scene did what it is for: the pushed pair moved apart, the ball still turns.
    if (steps >= 30) {
        EXPECT_GT((pushedB.getWorldTransform().getOrigin() - pushedA.getWorldTransform().getOrigin()).length(),
                  0.6f);
    }
    EXPECT_FALSE(ball.getAngularVelocity().isZero());
    for (auto& b : bodies) {
        world.removeRigidBody(b.get());
    }
    world.removeCollisionObject(&post);
    world.removeCollisionObject(&ground);
    return bits;
}

TEST(StepEquivalenceTest, OurStepLeavesTheBitsOfBulletsStep) {
    for (const int steps : {1, 3, 30, 120}) {
        SCOPED_TRACE(steps);
        const std::vector<std::uint32_t> bullets =
            PlayScene<btDiscreteDynamicsWorld, btSequentialImpulseConstraintSolver, btDbvtBroadphase>(steps);
        const std::vector<std::uint32_t> ours = PlayScene<DynamicsWorld, ContactSolver, Broadphase>(steps);
        ASSERT_EQ(bullets.size(), ours.size());
        size_t first = 0;
        while (first < ours.size() && ours[first] == bullets[first]) {
            ++first;
        }
        EXPECT_EQ(ours.size(), first) << "first differing value " << first;
    }
}

} // namespace
} // namespace Halvex::Tests
