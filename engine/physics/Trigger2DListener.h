#pragma once
/// The hooks of 2D triggers (Trigger2D.h), for components that inherit this interface beside
/// `Engine::Component`.

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <string>

namespace Engine::Physics {

class Trigger2D;

struct Trigger2DEvent {
    /// The other trigger; reads empty on an exit when it was destroyed.
    Ref<Trigger2D> other;
    /// The receiving side's trigger.
    Ref<Trigger2D> self;
    Ref<Object> object;
    /// The other object's tag, as it was at the step.
    std::string tag;
};

class Trigger2DListener {
public:
    virtual ~Trigger2DListener() = default;
    virtual void OnTriggerEnter2D(const Trigger2DEvent& /*trigger*/) {}
    virtual void OnTriggerExit2D(const Trigger2DEvent& /*trigger*/) {}
};

} // namespace Engine::Physics
