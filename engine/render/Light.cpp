/*
 * Limits light settings to usable ranges and clones a light field by field.
 */
#include "engine/render/Light.h"

#include "engine/core/Math.h"

namespace Engine {

void Light::SetSpotAngle(float degrees) {
    // NaN and infinity are ignored, keeping the previous angle.
    if (IsFinite(degrees)) {
        spotAngle_ = Clamp(degrees, 1.0f, 179.0f);
    }
}

void Light::SetShadowStrength(float strength) {
    if (IsFinite(strength)) {
        shadowStrength_ = Clamp01(strength);
    }
}

std::unique_ptr<Component> Light::CloneComponent() const {
    // A setting added to the class must be copied here too, or clones get its default.
    auto copy = std::make_unique<Light>();
    copy->type_ = type_;
    copy->color_ = color_;
    copy->intensity_ = intensity_;
    copy->range_ = range_;
    copy->spotAngle_ = spotAngle_;
    copy->shadows_ = shadows_;
    copy->shadowStrength_ = shadowStrength_;
    return copy;
}

} // namespace Engine
