/*
 * Turns a camera's settings and its object's pose into view and projection matrices, and converts
 * points between pixels and the world. The setters clamp or refuse bad numbers, so the projection
 * code can divide by them unchecked. Sizes come from the render target or the screen, and the
 * aspect built on them feeds both the matrices and the point conversions, which keeps the two in
 * agreement. Drawing itself is handed to the active render system.
 */
#include "engine/render/Camera.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

void Camera::SetFieldOfView(float degrees) {
    // Tested before the clamp, because NaN compares false with both limits. After it, 0 becomes 1
    // and 200 becomes 179, so the tangent of the half angle stays finite and above zero.
    if (!IsFinite(degrees)) {
        Log::Warning("[Camera] Refused a non-finite field of view on {0}", Name());
        return;
    }
    fieldOfView_ = Clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
    // The planes are accepted or refused as a pair. From 0.3..1000, setting near alone to 2000 is
    // refused because far is still 1000; setting 2000..5000 in one call works.
    if (!IsFinite(nearClip) || !IsFinite(farClip) || nearClip <= 0.0f || farClip <= nearClip) {
        Log::Warning("[Camera] Refused clipping planes {0}..{1} on {2}", nearClip, farClip, Name());
        return;
    }
    near_ = nearClip;
    far_ = farClip;
}

void Camera::SetOrthographicSize(float halfHeight) {
    if (IsFinite(halfHeight) && halfHeight > 0.0f) {
        orthoSize_ = halfHeight;
    }
}

void Camera::SetTarget(Owned<RenderTexture> target) {
    target_ = target;
    // Kept apart from the handle so that a released target, or an empty handle passed here, is not
    // mistaken for drawing to the screen.
    hasTarget_ = true;
}

void Camera::ClearTarget() {
    target_ = Owned<RenderTexture>();
    hasTarget_ = false;
}

int Camera::PixelWidth() const {
    if (hasTarget_) {
        RenderTexture* rt = target_.Get();
        return rt ? rt->Width() : 0;
    }
    return Screen::Width();
}

int Camera::PixelHeight() const {
    if (hasTarget_) {
        RenderTexture* rt = target_.Get();
        return rt ? rt->Height() : 0;
    }
    return Screen::Height();
}

float Camera::Aspect() const {
    int w = PixelWidth();
    int h = PixelHeight();
    // The fallback of 1 keeps the projection finite while the target is gone or has no size.
    return (w > 0 && h > 0) ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Scale is fixed at 1, so a scaled object does not stretch what its camera sees.
    return glm::inverse(TRS(t.Position(), t.Rotation(), Vector3(1.0f)));
}

Matrix4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (orthographic_) {
        float h = orthoSize_;
        float w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, near_, far_);
    }
    return glm::perspectiveLH_NO(fieldOfView_ * DEG_TO_RAD, aspect, near_, far_);
}

Vector3 Camera::ProjectToScreen(const Vector3& world) const {
    const Transform& t = GetTransform();
    // The same scale-free camera space as `ViewMatrix()`, reached by undoing the position and then
    // the rotation.
    Vector3 local = Rotate(Inverse(t.Rotation()), world - t.Position());
    float w = static_cast<float>(PixelWidth());
    float h = static_cast<float>(PixelHeight());
    float aspect = Aspect();
    float nx;
    float ny;
    if (orthographic_) {
        nx = local.x / (orthoSize_ * aspect);
        ny = local.y / orthoSize_;
    } else {
        // Cotangent of half the vertical angle. At 60 degrees it is about 1.73, so a point 10
        // ahead and 5.77 up gives ny = 1, the top edge.
        float f = static_cast<float>(1.0 / std::tan(static_cast<double>(fieldOfView_) * DEG_TO_RAD * 0.5));
        // On the camera's own plane the point has no screen position; a tiny depth keeps the
        // answer finite (far off screen) instead of infinite or NaN.
        float z = local.z;
        if (std::fabs(z) < 1e-6f) {
            z = z < 0.0f ? -1e-6f : 1e-6f;
        }
        nx = f / aspect * local.x / z;
        ny = f * local.y / z;
    }
    return Vector3((nx * 0.5f + 0.5f) * w, (ny * 0.5f + 0.5f) * h, local.z);
}

Vector3 Camera::ScreenToWorld(const Vector3& screen) const {
    float w = static_cast<float>(PixelWidth());
    float h = static_cast<float>(PixelHeight());
    float aspect = Aspect();
    // A target without size maps to the centre instead of dividing by zero.
    float nx = w > 0.0f ? screen.x / w * 2.0f - 1.0f : 0.0f;
    float ny = h > 0.0f ? screen.y / h * 2.0f - 1.0f : 0.0f;
    Vector3 local;
    if (orthographic_) {
        local = Vector3(nx * orthoSize_ * aspect, ny * orthoSize_, screen.z);
    } else {
        float tanHalf = static_cast<float>(std::tan(static_cast<double>(fieldOfView_) * DEG_TO_RAD * 0.5));
        // The view widens with distance: at 60 degrees and z = 10 the top edge is 5.77 units up.
        // At z = 0 each pixel gives the camera's own position.
        local = Vector3(nx * tanHalf * aspect * screen.z, ny * tanHalf * screen.z, screen.z);
    }
    const Transform& t = GetTransform();
    return t.Position() + Rotate(t.Rotation(), local);
}

bool Camera::Render() {
    RenderSystem* system = RenderSystem::Active();
    if (system == nullptr) {
        Log::WarningOnce("camera-render-no-system", "[Camera] Render() needs a render system: nothing drawn");
        return false;
    }
    return system->RenderCamera(*this);
}

Camera* Camera::Main() {
    World* world = World::Active();
    if (world == nullptr) {
        return nullptr;
    }
    return world->FindFirst<Camera>(
        [](const Camera& c) { return c.IsEnabledInTree() && c.GetObject().CompareTag("MainCamera"); });
}

std::unique_ptr<Component> Camera::CloneComponent() const {
    // Settings are copied by hand, so a new field must be added here or clones start with its
    // default.
    auto copy = std::make_unique<Camera>();
    copy->fieldOfView_ = fieldOfView_;
    copy->near_ = near_;
    copy->far_ = far_;
    copy->depth_ = depth_;
    copy->cullingMask_ = cullingMask_;
    copy->clear_ = clear_;
    copy->background_ = background_;
    copy->orthographic_ = orthographic_;
    copy->orthoSize_ = orthoSize_;
    copy->target_ = target_;
    copy->hasTarget_ = hasTarget_;
    return copy;
}

} // namespace Engine
