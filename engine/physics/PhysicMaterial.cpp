/*
 * Guards the values a surface may hold and merges those of two touching surfaces. The float
 * setters pass through Refuse before limiting the range, so stored values stay finite; the
 * simulation's contact callbacks then feed pairs of them to Combine.
 */
#include "engine/physics/PhysicMaterial.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <algorithm>

namespace Engine::Physics {

// Returns true when the value must not be stored. The log key joins the material's address and the
// property, so each property is reported separately.
bool PhysicMaterial::Refuse(float value, const char* what) const {
    if (IsFinite(value)) {
        return false;
    }
    Log::ErrorOnce(Format("material-nonfinite-{0}-{1}", static_cast<const void*>(this), what),
                   Format("[Physics] Refused a non-finite {0} on material {1}", what, name_));
    return true;
}

void PhysicMaterial::SetDynamicFriction(float friction) {
    if (!Refuse(friction, "dynamic friction")) {
        dynamicFriction_ = std::max(0.0f, friction);
    }
}

void PhysicMaterial::SetStaticFriction(float friction) {
    if (!Refuse(friction, "static friction")) {
        staticFriction_ = std::max(0.0f, friction);
    }
}

void PhysicMaterial::SetBounciness(float bounciness) {
    if (!Refuse(bounciness, "bounciness")) {
        bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    }
}

void PhysicMaterial::SetRollingFriction(float friction) {
    if (!Refuse(friction, "rolling friction")) {
        rollingFriction_ = std::max(0.0f, friction);
    }
}

const PhysicMaterial& PhysicMaterial::Default() {
    static const PhysicMaterial material("Default");
    return material;
}

// With 0.6 Average against 0.2 Multiply, Multiply ranks higher and the result is 0.12, not 0.4.
float PhysicMaterial::Combine(float a, CombineMode modeA, float b, CombineMode modeB) {
    // The enumerators are declared in rank order.
    switch (std::max(modeA, modeB)) {
    case CombineMode::Average:
        return 0.5f * (a + b);
    case CombineMode::Minimum:
        return std::min(a, b);
    case CombineMode::Multiply:
        return a * b;
    case CombineMode::Maximum:
        return std::max(a, b);
    }
    // Reached only by a mode outside the enumerators.
    return 0.5f * (a + b);
}

} // namespace Engine::Physics
