/*
 * Computes capsule and box contacts by treating the capsule as spheres placed along its segment.
 * CreateFunc builds the algorithm in dispatcher memory, and the constructor obtains the contact
 * manifold that the later calls fill and hand out. Each processCollision moves the segment into
 * box space, picks two or three points on it, tests a sphere at each and sends near or overlapping
 * results back in world space.
 */
#include "engine/physics/CapsuleBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <new>

namespace Engine::Physics::Detail {

// The dispatcher's pool holds blocks sized for Bullet's own algorithms.
static_assert(sizeof(CapsuleBoxAlgorithm) <= sizeof(btSphereBoxCollisionAlgorithm));

namespace {

// The nearest point of an origin-centred box to p, which is p itself when p lies inside.
btVector3 ClampToBox(const btVector3& p, const btVector3& half) {
    return btVector3(btClamped(p.x(), -half.x(), half.x()), btClamped(p.y(), -half.y(), half.y()),
                     btClamped(p.z(), -half.z(), half.z()));
}

/// The parameter in [0, 1] of the point of segment a-b nearest the box, by alternating
/// projections between the two convex sets (a few steps: it converges fast for a box).
btScalar NearestOnSegment(const btVector3& a, const btVector3& b, const btVector3& half) {
    const btVector3 ab = b - a;
    const btScalar length2 = ab.length2();
    // A segment of almost no length is a single point; returning 0 avoids dividing by its squared
    // length.
    if (length2 < btScalar(1e-12)) {
        return 0;
    }
    btScalar t = 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Each pass finds the box point nearest the current segment point, then the segment point
        // nearest to that. For a (0, 2, 0), b (4, 2, 0) and half extents 1, t = 0.5 gives q (1, 1,
        // 0) and next = 4 / 16 = 0.25; the following pass repeats 0.25 and returns.
        btVector3 q = ClampToBox(a + ab * t, half);
        btScalar next = btClamped((q - a).dot(ab) / length2, btScalar(0), btScalar(1));
        if (btFabs(next - t) < btScalar(1e-5)) {
            return next;
        }
        t = next;
    }
    return t;
}

/// A sphere at `c` (box space) against the box: the point on the box, the normal from the box
/// towards the sphere, and the signed distance between the surfaces.
void SphereAgainstBox(const btVector3& c, btScalar radius, const btVector3& half, btVector3& onBox,
                      btVector3& normal, btScalar& distance) {
    btVector3 q = ClampToBox(c, half);
    btVector3 d = c - q;
    btScalar len2 = d.length2();
    // With the centre outside, c - q gives the normal. Inside or on the surface it is practically
    // zero and can't be normalised, hence the separate case below.
    if (len2 > btScalar(1e-12)) {
        btScalar len = btSqrt(len2);
        onBox = q;
        normal = d / len;
        distance = len - radius;
        return;
    }
    // Centre inside the box: leave through the nearest face.
    int axis = 0;
    btScalar best = half.x() - btFabs(c.x());
    for (int i = 1; i < 3; ++i) {
        btScalar depth = half[i] - btFabs(c[i]);
        if (depth < best) {
            best = depth;
            axis = i;
        }
    }
    normal.setZero();
    normal[axis] = c[axis] >= 0 ? btScalar(1) : btScalar(-1);
    onBox = c;
    onBox[axis] = normal[axis] * half[axis];
    // The centre must travel `best` to reach the face and the radius beyond it. With half extents
    // 1, radius 0.5 and centre (0, 0.8, 0), the normal is +y and the distance -0.2 - 0.5 = -0.7.
    distance = -best - radius;
}

} // namespace

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1), swapped_(swapped) {
    const btCollisionObjectWrapper* capsule = swapped ? body1 : body0;
    const btCollisionObjectWrapper* box = swapped ? body0 : body1;
    // The manifold names the capsule first and the box second in either calling order. If the pair
    // needs no collision it stays null, and the other methods then do nothing.
    if (m_dispatcher->needsCollision(capsule->getCollisionObject(), box->getCollisionObject())) {
        manifold_ = m_dispatcher->getNewManifold(capsule->getCollisionObject(), box->getCollisionObject());
    }
}

// The manifold belongs to this algorithm and goes back to the dispatcher that issued it.
CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
    if (manifold_ != nullptr) {
        m_dispatcher->releaseManifold(manifold_);
    }
}

void CapsuleBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ != nullptr) {
        manifolds.push_back(manifold_);
    }
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                           btManifoldResult* result) {
    if (manifold_ == nullptr) {
        return;
    }
    const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = swapped_ ? body0 : body1;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    result->setPersistentManifold(manifold_);

    const btTransform& boxPose = boxWrap->getWorldTransform();
    const btTransform& capsulePose = capsuleWrap->getWorldTransform();
    // Bullet's half height leaves out the caps, so a and b are the centres of the two end spheres.
    const btVector3 axis = capsulePose.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    // In box space the box is centred and aligned with the axes, which ClampToBox requires.
    const btTransform toBox = boxPose.inverse();
    const btVector3 a = toBox * (capsulePose.getOrigin() - axis);
    const btVector3 b = toBox * (capsulePose.getOrigin() + axis);
    const btVector3 half = box->getHalfExtentsWithMargin();
    const btScalar radius = capsule->getRadius();
    // Points slightly apart are reported too, up to the distance at which the manifold would drop
    // them.
    const btScalar reach = manifold_->getContactBreakingThreshold();

    btScalar middle = NearestOnSegment(a, b, half);
    btScalar candidates[3] = {0, 1, middle};
    // Near either end the middle point would almost repeat a cap's contact, so it is left out.
    int count = (middle > btScalar(0.01) && middle < btScalar(0.99)) ? 3 : 2;
    for (int i = 0; i < count; ++i) {
        btVector3 onBox;
        btVector3 normal;
        btScalar distance;
        SphereAgainstBox(a + (b - a) * candidates[i], radius, half, onBox, normal, distance);
        if (distance < reach) {
            // Points on the box (the manifold's second body), normal towards the capsule.
            result->addContactPoint(boxPose.getBasis() * normal, boxPose * onBox, distance);
        }
    }
    // Tests the manifold's count rather than this step's, so points kept from earlier steps are
    // also updated or dropped when nothing new was added.
    if (manifold_->getNumContacts() > 0) {
        result->refreshContactPoints();
    }
}

btCollisionAlgorithm*
CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                          const btCollisionObjectWrapper* body0,
                                                          const btCollisionObjectWrapper* body1) {
    // The static_assert above guarantees that the object fits a pool block of the dispatcher.
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (memory) CapsuleBoxAlgorithm(ci, body0, body1, m_swapped);
}

} // namespace Engine::Physics::Detail
