#pragma once
/// A light: directional (the sun, the moon: direction = its object's forward), point or spot
/// (position and forward of its object, a range and a cone). The render system lights every
/// lit surface with the brightest active directional light (the main light, the only one that
/// casts shadow-mapped shadows) and up to MAX_ADDITIONAL_LIGHTS point and spot lights.

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace Engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    static constexpr int MAX_ADDITIONAL_LIGHTS = 4;

    LightType Type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    Color GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    /// Multiplies the colour; 0 or more.
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity < 0.0f ? 0.0f : intensity; }
    /// Point and spot lights: distance where the light has faded out, world units.
    float Range() const { return range_; }
    void SetRange(float range) { range_ = range > 0.0f ? range : range_; }
    /// Spot lights: full cone angle in degrees (1..179).
    float SpotAngle() const { return spotAngle_; }
    void SetSpotAngle(float degrees);
    LightShadows Shadows() const { return shadows_; }
    void SetShadows(LightShadows shadows) { shadows_ = shadows; }
    /// 0: shadows do not darken at all; 1: shadowed surfaces get only ambient light.
    float ShadowStrength() const { return shadowStrength_; }
    void SetShadowStrength(float strength);

protected:
    /// A clone copies every setting; a camera's clone draws into the same target.
    std::unique_ptr<Component> CloneComponent() const override;

private:
    LightType type_ = LightType::Directional;
    Color color_{1, 1, 1, 1};
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float spotAngle_ = 30.0f;
    LightShadows shadows_ = LightShadows::Soft;
    float shadowStrength_ = 1.0f;
};

} // namespace Engine
