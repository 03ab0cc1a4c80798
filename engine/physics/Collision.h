#pragma once
/// What contact and trigger callbacks receive (see ContactListener). Both records are built
/// from the snapshot of the step that ended and are valid for the duration of the callback;
/// keep the handles, not the records, if something must outlive it.

#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

#include <span>
#include <string>

namespace Engine::Physics {

class Collider;
class RigidBody;

/// One point of a contact, as seen by the receiving side.
struct ContactPoint {
    /// World position, midway between the two surfaces (m).
    Vector3 point{0.0f};
    /// Unit normal pointing from the other collider towards the receiving one.
    Vector3 normal{0.0f, 1.0f, 0.0f};
    /// Distance between the surfaces at that point, negative while they overlap (m).
    float separation = 0.0f;
    /// Normal impulse applied at this point during the step (N·s).
    float impulse = 0.0f;
};

/// A contact between the receiving collider and another one, for one fixed step.
struct Collision {
    /// The other collider. Reads empty on an exit when that collider was destroyed.
    Ref<Collider> collider;
    /// The receiving side's collider (the one on the receiver's object or under its body).
    Ref<Collider> thisCollider;
    /// The other collider's object.
    Ref<Object> object;
    /// The body the other collider is attached to; empty for a static collider.
    Ref<RigidBody> rigidBody;
    /// Tag and layer of the other collider's object, as they were at the step.
    std::string tag;
    int layer = 0;
    /// Sum of the normal impulses over the pair's contact points in this step (N·s);
    /// 0 on an exit.
    float impulse = 0.0f;
    /// This side's velocity minus the other side's, before the step's contacts were solved (m/s).
    Vector3 relativeVelocity{0.0f};
    /// The pair's contact points in this step; empty on an exit.
    std::span<const ContactPoint> contacts;

    /// The component of type T on the other collider's object or its nearest ancestor.
    template <class T> T* OwnerComponent() const {
        Object* o = object.Get();
        return o ? o->GetComponentInParent<T>(true) : nullptr;
    }
};

/// An overlap between the receiving collider and another one, one of them a trigger.
struct TriggerEvent {
    /// The other collider. Reads empty on an exit when that collider was destroyed.
    Ref<Collider> collider;
    /// The receiving side's collider.
    Ref<Collider> thisCollider;
    Ref<Object> object;
    std::string tag;
    int layer = 0;

    template <class T> T* OwnerComponent() const {
        Object* o = object.Get();
        return o ? o->GetComponentInParent<T>(true) : nullptr;
    }
};

} // namespace Engine::Physics
