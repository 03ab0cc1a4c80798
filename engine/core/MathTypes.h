#pragma once
/// The engine's vector, rotation and colour types. Left-handed, y up: x right, z forward.
/// Angles are degrees in every interface; quaternions are (w, x, y, z) as in GLM.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// Linear RGBA colour with components in [0, 1].
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

inline const Quaternion IDENTITY_ROTATION{1.0f, 0.0f, 0.0f, 0.0f};

} // namespace Engine
