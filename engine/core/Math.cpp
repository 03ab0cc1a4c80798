/*
 * Implements the scalar, vector, rotation and matrix helpers that are too large to be inline.
 * Angles come in and go out as degrees and are turned into radians only around the trigonometric
 * calls. Degenerate input is mostly caught before a division: short vectors come back from
 * Normalized as exact zero, which the rotation builders test for and answer with identity. The
 * functions keep no state and build on each other, so a change to AngleAxis also changes Euler,
 * and one to Nlerp also changes Slerp for close rotations.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace Engine {

namespace {

float Acos(float x) {
    return static_cast<float>(std::acos(static_cast<double>(x)));
}
float Sqrt(float x) {
    return Detail::SqrtViaDouble(x);
}

// Takes the product of both squared lengths, so one square root serves both vectors. For (1, 0)
// and (1, 1) the dot is 1 and the product 2: 1 / 1.4142 = 0.7071, which gives 45°.
float AngleFromDot(float dot, float sqrProduct) {
    if (sqrProduct < 1e-30f) {
        return 0.0f;
    }
    // Rounding can push the quotient of parallel vectors just past ±1, where acos would return
    // NaN.
    const float cosine = Clamp(dot / Sqrt(sqrProduct), -1.0f, 1.0f);
    return Acos(cosine) * RAD_TO_DEG;
}

/// Degrees wrapped into [0, 360); a float that rounds up to 360 reads 0.
float PositiveDegrees(double degrees) {
    // fmod keeps the sign of its input, so −90 stays −90 here and becomes 270 below.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) {
        wrapped += 360.0;
    }
    // A tiny negative such as −1e-9 wraps to just under 360 in double and rounds to 360 in float,
    // hence the check on the float.
    const float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

} // namespace

// ---- Scalars ---------------------------------------------------------------------------

float MoveTowards(float current, float target, float maxDelta) {
    // A negative maxDelta never passes this test, so the value then moves away from the target:
    // from 2 towards 5 by −1 gives 1.
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) {
    // floor rounds towards minus infinity, so negative input wraps upwards: for −30 and 360 it
    // gives −1, and −30 + 360 = 330. The clamp absorbs rounding that lands just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the raw difference −340 wraps to 20; from 10 to 350 it is 340, which the step
    // below turns into −20. Exactly 180 stays positive.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

bool Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The comparison is strict, so without the absolute floor two zeros would not count as equal.
    return std::fabs(b - a) < std::max(1e-6f * scale, 1e-37f);
}

float RoundHalfEven(float value) {
    // nearbyint follows the current floating-point rounding mode; halves go to even only under the
    // default mode.
    return std::nearbyint(value);
}

int RoundToIntHalfEven(float value) {
    // Converting NaN or an out-of-range float to int is undefined behaviour, so these cases are
    // settled before the cast.
    if (std::isnan(value)) {
        return 0;
    }
    const float rounded = std::nearbyint(value);
    // 2^31 is exact in float; INT_MAX is not, so compare against the power of two.
    if (rounded >= 2147483648.0f) {
        return INT_MAX;
    }
    // Strictly less, unlike the upper test: −2^31 is itself a valid int and passes through the
    // cast.
    if (rounded < -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(rounded);
}

// ---- Vectors ---------------------------------------------------------------------------

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Angle(const Vector2& a, const Vector2& b) {
    return AngleFromDot(Dot(a, b), SqrMagnitude(a) * SqrMagnitude(b));
}

float Angle(const Vector3& a, const Vector3& b) {
    return AngleFromDot(Dot(a, b), SqrMagnitude(a) * SqrMagnitude(b));
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& up) {
    const float angle = Angle(from, to);
    return Dot(up, Cross(from, to)) < 0.0f ? -angle : angle;
}

Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return Vector2(LerpUnclamped(a.x, b.x, t), LerpUnclamped(a.y, b.y, t));
}

Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return Vector3(LerpUnclamped(a.x, b.x, t), LerpUnclamped(a.y, b.y, t), LerpUnclamped(a.z, b.z, t));
}

Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    const float sqr = SqrMagnitude(v);
    // Comparing squares avoids the root for short vectors, and a zero vector returns here before
    // the division. For (3, 4) and a limit of 2, 25 > 4, so the result is (3, 4) / 5 · 2 = (1.2,
    // 1.6).
    if (sqr <= maxLength * maxLength) {
        return v;
    }
    return v / Sqrt(sqr) * maxLength;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqr = SqrMagnitude(v);
    if (sqr <= maxLength * maxLength) {
        return v;
    }
    return v / Sqrt(sqr) * maxLength;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 delta = target - current;
    const float sqr = SqrMagnitude(delta);
    // The zero test prevents a division by zero below. A negative maxDistance is kept out of the
    // squared comparison, where it would look positive and snap to the target; it moves away
    // instead.
    if (sqr == 0.0f || (maxDistance >= 0.0f && sqr <= maxDistance * maxDistance)) {
        return target;
    }
    return current + delta / Sqrt(sqr) * maxDistance;
}

// ---- Rotations -------------------------------------------------------------------------

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 unit = Normalized(axis);
    if (unit == Vector3(0.0f)) {
        return IDENTITY_ROTATION;
    }
    // A quaternion stores half the angle: 90° about +y becomes (0.7071, 0, 0.7071, 0) in w, x, y,
    // z order.
    const double half = static_cast<double>(degrees) * 0.5 * (3.14159265358979323846 / 180.0);
    const float s = static_cast<float>(std::sin(half));
    return Quaternion(static_cast<float>(std::cos(half)), unit.x * s, unit.y * s, unit.z * s);
}

Quaternion Euler(float x, float y, float z) {
    // The rightmost factor acts on a vector first, so reordering these changes the meaning of
    // every Euler triple.
    return AngleAxis(y, Vector3(0, 1, 0)) * AngleAxis(x, Vector3(1, 0, 0)) * AngleAxis(z, Vector3(0, 0, 1));
}

Quaternion Euler(const Vector3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 ToEuler(const Quaternion& q) {
    // With R = Ry·Rx·Rz: m12 = −sin x, (m02, m22) ∝ (sin y, cos y), (m10, m11) ∝ (sin z, cos z).
    // Evaluated in double on the normalised quaternion so near-gimbal inputs stay stable.
    const double n = std::sqrt(static_cast<double>(q.w) * q.w + static_cast<double>(q.x) * q.x +
                               static_cast<double>(q.y) * q.y + static_cast<double>(q.z) * q.z);
    // Written as a negation so that NaN is caught along with zero.
    if (!(n > 0.0) || !std::isfinite(n)) {
        return Vector3(0.0f);
    }
    const double w = q.w / n, x = q.x / n, y = q.y / n, z = q.z / n;
    const double m12 = 2.0 * (y * z - w * x);
    const double radToDeg = 180.0 / 3.14159265358979323846;
    double pitch = 0.0, yaw = 0.0, roll = 0.0;
    // A float quaternion built for pitch ±90° lands within 1e-6 of ±1 here; treating that band
    // (under 0.1° from vertical) as the pole keeps z at 0 for it.
    if (std::fabs(m12) > 0.999999) {
        // Gimbal lock: yaw and roll turn about the same axis, so roll is folded into yaw.
        const double m00 = 1.0 - 2.0 * (y * y + z * z);
        const double m20 = 2.0 * (x * z - w * y);
        pitch = m12 < 0.0 ? 90.0 : -90.0;
        // With roll taken as 0 the first matrix column is (cos y, 0, −sin y), so yaw can be read
        // from m00 and m20 even at the pole.
        yaw = std::atan2(-m20, m00) * radToDeg;
    } else {
        const double m02 = 2.0 * (x * z + w * y);
        const double m22 = 1.0 - 2.0 * (x * x + y * y);
        const double m10 = 2.0 * (x * y + w * z);
        const double m11 = 1.0 - 2.0 * (x * x + z * z);
        // asin only yields −90..90, so other pitches come back as an equivalent triple: Euler(100,
        // 0, 0) reads as about (80, 180, 180).
        pitch = std::asin(-m12) * radToDeg;
        yaw = std::atan2(m02, m22) * radToDeg;
        roll = std::atan2(m10, m11) * radToDeg;
    }
    return Vector3(PositiveDegrees(pitch), PositiveDegrees(yaw), PositiveDegrees(roll));
}

Quaternion Inverse(const Quaternion& q) {
    return glm::inverse(q);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    if (!IsFinite(forward)) {
        return IDENTITY_ROTATION;
    }
    const Vector3 f = Normalized(forward);
    if (f == Vector3(0.0f)) {
        return IDENTITY_ROTATION;
    }
    // A zero or broken up vector means "no preference": the world's up.
    const Vector3 upHint = IsFinite(up) && Normalized(up) != Vector3(0.0f) ? up : Vector3(0, 1, 0);
    // The cross product is zero when forward and up are parallel, and Normalized also gives zero
    // when they are nearly so. That zero selects the fallback below.
    Vector3 right = Normalized(Cross(upHint, f));
    if (right == Vector3(0.0f)) {
        // Looking along the up axis: continue the pitch, as if the view had tipped over the top.
        const Vector3 hint = Dot(f, upHint) >= 0.0f ? Vector3(0, 0, -1) : Vector3(0, 0, 1);
        // For forward and up both +y the hint is −z, which gives right = +x and a new up of −z.
        right = Normalized(Cross(hint, f));
        // Reached when forward and up both lie along z, so that the hint is parallel as well.
        if (right == Vector3(0.0f)) {
            right = Normalized(Cross(Vector3(0, 1, 0), f));
        }
    }
    // Both inputs are perpendicular unit vectors, so this is already of unit length.
    const Vector3 newUp = Cross(f, right);
    // The columns are the images of +x, +y and +z, in that order.
    return glm::normalize(glm::quat_cast(glm::mat3(right, newUp, f)));
}

Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t) {
    const float s = Clamp01(t);
    // q and −q are the same rotation; the sign with a non-negative dot gives the shorter way
    // round.
    const Quaternion target = Dot(a, b) < 0.0f ? -b : b;
    const Quaternion mixed(LerpUnclamped(a.w, target.w, s), LerpUnclamped(a.x, target.x, s),
                           LerpUnclamped(a.y, target.y, s), LerpUnclamped(a.z, target.z, s));
    const float length = Sqrt(Dot(mixed, mixed));
    return length > 0.0f ? mixed / length : IDENTITY_ROTATION;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    const float s = Clamp01(t);
    float cosine = Dot(a, b);
    Quaternion target = b;
    if (cosine < 0.0f) {
        target = -b;
        cosine = -cosine;
    }
    if (cosine > 0.9995f) {
        // Nearly the same rotation: the sine below would vanish; the chord is the arc.
        return Nlerp(a, target, s);
    }
    // The sign flip and the 0.9995 limit keep theta away from 0 and at most 90°, so the divisions
    // by sinTheta are well conditioned. From identity to 90° about y, theta is 45°; at t = 0.5
    // both weights are 0.5412 and w becomes 0.9239, which is 45° about y.
    const double theta = std::acos(static_cast<double>(cosine));
    const double sinTheta = std::sin(theta);
    const float wa = static_cast<float>(std::sin((1.0 - s) * theta) / sinTheta);
    const float wb = static_cast<float>(std::sin(s * theta) / sinTheta);
    const Quaternion mixed(a.w * wa + target.w * wb, a.x * wa + target.x * wb, a.y * wa + target.y * wb,
                           a.z * wa + target.z * wb);
    return glm::normalize(mixed);
}

float AngleBetween(const Quaternion& a, const Quaternion& b) {
    const float dot = std::fabs(Dot(a, b));
    // The cut-off corresponds to about 0.16°; smaller differences read as 0.
    if (dot > 0.999999f) {
        return 0.0f;
    }
    return 2.0f * Acos(std::min(dot, 1.0f)) * RAD_TO_DEG;
}

Vector3 Forward(const Quaternion& q) {
    return q * Vector3(0, 0, 1);
}
Vector3 Right(const Quaternion& q) {
    return q * Vector3(1, 0, 0);
}
Vector3 Up(const Quaternion& q) {
    return q * Vector3(0, 1, 0);
}

// ---- Matrices --------------------------------------------------------------------------

Matrix4 TRS(const Vector3& p, const Quaternion& r, const Vector3& s) {
    // Read right to left: scale, then rotate, then translate.
    return glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(r) * glm::scale(Matrix4(1.0f), s);
}

Vector3 MultiplyPoint(const Matrix4& m, const Vector3& point) {
    // The resulting w is dropped without a divide, so this suits affine matrices such as those
    // from TRS, not projections.
    return Vector3(m * Vector4(point, 1.0f));
}

Vector3 MultiplyVector(const Matrix4& m, const Vector3& direction) {
    // w = 0 cancels the translation; rotation and scale still apply, so the length can change.
    return Vector3(m * Vector4(direction, 0.0f));
}

} // namespace Engine
