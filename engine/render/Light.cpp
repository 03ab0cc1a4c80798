#include "engine/render/Light.h"

#include "engine/core/Math.h"

namespace Engine {

void Light::SetSpotAngle(float degrees) {
    if (IsFinite(degrees)) {
        spotAngle_ = Clamp(degrees, 1.0f, 179.0f);
    }
}

void Light::SetShadowStrength(float strength) {
    if (IsFinite(strength)) {
        shadowStrength_ = Clamp01(strength);
    }
}

} // namespace Engine
