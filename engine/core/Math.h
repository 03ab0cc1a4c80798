#pragma once
/// Vector, rotation and scalar helpers with the exact semantics game code relies on.
///
/// Conventions: left-handed, y up, x right, z forward; every angle in an interface is in
/// degrees. Turning (x, y, z) by +θ about y gives (x cos θ + z sin θ, y, −x sin θ + z cos θ),
/// so a positive angle about the vertical axis is clockwise seen from above. Euler angles
/// (x, y, z) rotate about z first, then x, then y: q = q_y · q_x · q_z.
///
/// All maths is single precision; only transcendental functions are evaluated in double and
/// rounded back, so results do not hinge on the float variants of the C library.

#include "engine/core/MathTypes.h"

#include <cmath>

namespace Engine {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG_TO_RAD = PI / 180.0f;
constexpr float RAD_TO_DEG = 180.0f / PI;
/// Below this length a vector has no direction: Normalized gives zero.
constexpr float NORMALIZE_EPSILON = 1e-5f;

// ---- Scalars ---------------------------------------------------------------------------

// The clamps and blends are inline (see below): every layer of the game calls them in its loops.
/// Moves `current` towards `target` by at most `maxDelta`, never past it.
float MoveTowards(float current, float target, float maxDelta);
/// Wraps `t` into [0, length).
float Repeat(float t, float length);
/// Shortest signed difference target − current in degrees, in (−180, 180].
float DeltaAngle(float current, float target);
/// Equal up to a relative difference of 1e-6 (and a tiny absolute floor near zero).
bool Approximately(float a, float b);
/// Nearest integral value, exact halves to the even neighbour (0.5 → 0, 1.5 → 2, −0.5 → −0).
float RoundHalfEven(float value);
/// RoundHalfEven as an int. Values beyond the int range saturate; NaN gives 0.
int RoundToIntHalfEven(float value);

// The smallest helpers are inline: animation, physics and the players call them in their
// innermost loops. Inline or not, the same float operations run in the same order.

namespace Detail {
template <class T> constexpr T ClampBetween(T value, T min, T max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}
} // namespace Detail
/// Clamps `value` to [min, max] (min wins when the range is inverted; NaN stays NaN).
inline float Clamp(float value, float min, float max) {
    return Detail::ClampBetween(value, min, max);
}
inline int Clamp(int value, int min, int max) {
    return Detail::ClampBetween(value, min, max);
}
inline float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
/// a + (b − a)·t.
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
/// a + (b − a)·t with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
/// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float InverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    return Clamp01((value - a) / (b - a));
}
inline bool IsFinite(float value) {
    return std::isfinite(value);
}
inline bool IsFinite(const Vector2& v) {
    return IsFinite(v.x) && IsFinite(v.y);
}
inline bool IsFinite(const Vector3& v) {
    return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z);
}
inline bool IsFinite(const Quaternion& q) {
    return IsFinite(q.w) && IsFinite(q.x) && IsFinite(q.y) && IsFinite(q.z);
}

// ---- Vectors ---------------------------------------------------------------------------

inline float Dot(const Vector2& a, const Vector2& b) {
    return a.x * b.x + a.y * b.y;
}
inline float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
/// (a.y·b.z − a.z·b.y, a.z·b.x − a.x·b.z, a.x·b.y − a.y·b.x).
Vector3 Cross(const Vector3& a, const Vector3& b);
inline float SqrMagnitude(const Vector2& v) {
    return Dot(v, v);
}
inline float SqrMagnitude(const Vector3& v) {
    return Dot(v, v);
}
namespace Detail {
inline float SqrtViaDouble(float x) {
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}
} // namespace Detail
inline float Magnitude(const Vector2& v) {
    return Detail::SqrtViaDouble(SqrMagnitude(v));
}
inline float Magnitude(const Vector3& v) {
    return Detail::SqrtViaDouble(SqrMagnitude(v));
}
inline float Distance(const Vector2& a, const Vector2& b) {
    return Magnitude(a - b);
}
inline float Distance(const Vector3& a, const Vector3& b) {
    return Magnitude(a - b);
}
/// Unit vector along `v`; the zero vector when |v| ≤ NORMALIZE_EPSILON.
inline Vector2 Normalized(const Vector2& v) {
    const float length = Magnitude(v);
    return length > NORMALIZE_EPSILON ? v / length : Vector2(0.0f);
}
inline Vector3 Normalized(const Vector3& v) {
    const float length = Magnitude(v);
    return length > NORMALIZE_EPSILON ? v / length : Vector3(0.0f);
}
/// Unsigned angle in degrees [0, 180]; 0 when |a|²·|b|² < 1e-30.
float Angle(const Vector2& a, const Vector2& b);
float Angle(const Vector3& a, const Vector3& b);
/// Angle(from, to) × sign(Dot(up, Cross(from, to))) with sign(0) = +1, so exactly opposite
/// vectors give +180.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& up);
/// Component-wise a + (b − a)·t with t clamped to [0, 1].
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
/// `v` shortened to `maxLength` when longer; unchanged otherwise.
Vector2 ClampMagnitude(const Vector2& v, float maxLength);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
/// Moves `current` towards `target` by at most `maxDistance`, never past it.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);

// ---- Rotations -------------------------------------------------------------------------

/// Rotation of `degrees` about `axis` (normalised here; a zero axis gives identity).
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// Rotation about z, then x, then y by the given degrees (q = q_y · q_x · q_z).
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
/// Euler angles of `q` in degrees, each in [0, 360); at pitch ±90° the z angle is 0.
Vector3 ToEuler(const Quaternion& q);
/// `v` turned by `q`.
inline Vector3 Rotate(const Quaternion& q, const Vector3& v) {
    return q * v;
}
Quaternion Inverse(const Quaternion& q);
/// Rotation that turns +z onto `forward` and +y as close to `up` as possible
/// (+x = Normalized(Cross(up, forward))). A zero or non-finite forward gives identity; a
/// forward parallel to `up` uses −z (forward along up) or +z (against it) as the up hint,
/// and +y if that is parallel too. A zero or non-finite up means +y.
/// Never NaN.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
/// Spherical interpolation along the shorter arc, t clamped to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
/// Component lerp on the shorter arc (b negated when the dot is negative), normalised,
/// t clamped to [0, 1].
Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t);
/// Angle in degrees between two rotations: 0 when |dot| > 0.999999, else 2·acos(min(|dot|, 1)).
float AngleBetween(const Quaternion& a, const Quaternion& b);
inline float Dot(const Quaternion& a, const Quaternion& b) {
    return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}
/// The local axes of a rotation: `q` applied to +z, +x and +y.
Vector3 Forward(const Quaternion& q);
Vector3 Right(const Quaternion& q);
Vector3 Up(const Quaternion& q);

// ---- Matrices --------------------------------------------------------------------------

/// Translation · rotation · scale: a local point p maps to position + r·(s ⊙ p).
Matrix4 TRS(const Vector3& p, const Quaternion& r, const Vector3& s);
/// `m` applied to a point (w = 1) and to a direction (w = 0).
Vector3 MultiplyPoint(const Matrix4& m, const Vector3& point);
Vector3 MultiplyVector(const Matrix4& m, const Vector3& direction);

} // namespace Engine
