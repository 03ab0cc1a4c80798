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
///
/// Overrides are public in the listener's own class; the hooks here are reached only by the
/// physics.

#include "engine/physics/Collision.h"

namespace Engine::Physics {

namespace Detail {
class Simulation;
}

class ContactListener {
public:
    virtual ~ContactListener() = default;

private:
    friend class Detail::Simulation;

    // Private so that no override can call them: one of these runs only when the receiver's
    // type has no override of that hook. The physics learns that from the first call, once
    // per type, and stops building that hook's reports for the type (most listeners want one
    // or two of the six, and stays come every step).
    virtual void OnCollisionEnter(const Collision& /*collision*/) { NotOverridden(); }
    virtual void OnCollisionStay(const Collision& /*collision*/) { NotOverridden(); }
    virtual void OnCollisionExit(const Collision& /*collision*/) { NotOverridden(); }
    virtual void OnTriggerEnter(const TriggerEvent& /*trigger*/) { NotOverridden(); }
    virtual void OnTriggerStay(const TriggerEvent& /*trigger*/) { NotOverridden(); }
    virtual void OnTriggerExit(const TriggerEvent& /*trigger*/) { NotOverridden(); }
    static void NotOverridden();
};

} // namespace Engine::Physics
