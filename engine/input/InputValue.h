#pragma once

#include "engine/core/MathTypes.h"

#include <cmath>
#include <type_traits>

namespace Engine {

/// The kinds of value a control carries and an action expects.
enum class InputControlType {
    /// An action that takes whatever its controls give (a float for buttons, a vector for sticks).
    Any,
    /// A float in 0..1 (keys, buttons, triggers, half-axes).
    Button,
    Vector2,
    Vector3,
    Quaternion
};

/// One control or action value: up to four floats and the number in use. A float is read
/// from a vector as its length, a vector from a float as (value, 0), so a reader never fails.
struct InputValue {
    Vector4 data{0.0f};
    int size = 1;

    static InputValue Float(float v) { return {Vector4(v, 0.0f, 0.0f, 0.0f), 1}; }
    static InputValue Vec2(Vector2 v) { return {Vector4(v.x, v.y, 0.0f, 0.0f), 2}; }
    static InputValue Vec3(Vector3 v) { return {Vector4(v.x, v.y, v.z, 0.0f), 3}; }
    static InputValue Rotation(Quaternion q) { return {Vector4(q.x, q.y, q.z, q.w), 4}; }

    /// The float itself, or the length of a vector (a rotation's is 0: it is never "pressed").
    float Magnitude() const {
        switch (size) {
        case 1:
            return std::fabs(data.x);
        case 2:
            return std::sqrt(data.x * data.x + data.y * data.y);
        case 3:
            return std::sqrt(data.x * data.x + data.y * data.y + data.z * data.z);
        default:
            return 0.0f;
        }
    }
    bool IsZero() const { return size == 4 ? false : Magnitude() == 0.0f; }

    /// float, Vector2, Vector3 or Quaternion.
    template <class T> T As() const {
        if constexpr (std::is_same_v<T, float>) {
            return size == 1 ? data.x : Magnitude();
        } else if constexpr (std::is_same_v<T, Vector2>) {
            return Vector2(data.x, data.y);
        } else if constexpr (std::is_same_v<T, Vector3>) {
            return Vector3(data.x, data.y, data.z);
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            return size == 4 ? Quaternion(data.w, data.x, data.y, data.z) : IDENTITY_ROTATION;
        } else {
            static_assert(std::is_same_v<T, float>,
                          "input values read as float, Vector2, Vector3 or Quaternion");
        }
    }

    friend bool operator==(const InputValue& a, const InputValue& b) {
        return a.size == b.size && a.data == b.data;
    }
};

} // namespace Engine
