#pragma once
/// The contact and trigger hooks. A component that wants them inherits this interface beside
/// `Engine::Component`:
///
///     class BallContacts : public Engine::Component, public Engine::Physics::ContactListener {
///         void OnCollisionEnter(const Engine::Physics::Collision& c) override;
///     };
///
/// The hooks reach every such component on a collider's object and, when the collider's body
/// sits on an ancestor, on the body's object; both sides of a pair are told. They run on the
/// main thread after each fixed step, in this order: contact enter, stay, exit, then trigger
/// enter, stay, exit; within each kind by the receiver's creation order, then by the other
/// collider's. A receiver that is destroyed or disabled, or a pair whose colliders stopped
/// colliding (disabled, ignored, both no longer dynamic), is skipped from then on, also within
/// the same step.
///
/// Contact stay comes on every step after the first while the pair touches; trigger stay comes
/// on every step the overlap exists, the entry step included. Exits come on the first step
/// after the pair parted or one of its colliders left the simulation.

#include "engine/physics/Collision.h"

namespace Engine::Physics {

class ContactListener {
public:
    virtual ~ContactListener() = default;

    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(const TriggerEvent& /*trigger*/) {}
    virtual void OnTriggerStay(const TriggerEvent& /*trigger*/) {}
    virtual void OnTriggerExit(const TriggerEvent& /*trigger*/) {}
};

} // namespace Engine::Physics
