#pragma once
/// A camera: draws the renderers whose layer is in its culling mask, from its object's pose
/// (looking along +z, +y up), into the screen or a render target. Every enabled camera draws
/// each frame in depth order (lowest first; ties in creation order); `Render()` draws one
/// camera at the call.

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Owned.h"
#include "engine/render/RenderTexture.h"

#include <cstdint>

namespace Engine {

enum class CameraClear {
    /// The sky material of the render settings (the fog colour without one).
    Sky,
    SolidColor,
    /// Keeps the colour, clears the depth (a camera drawn over another).
    DepthOnly,
    Nothing
};

class Camera : public Component {
public:
    static constexpr std::uint32_t EVERYTHING = 0xFFFFFFFFu;

    /// Vertical field of view in degrees, kept in [1, 179]; non-finite values are refused.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    /// Clipping planes, world units: 0 < near < far (refused otherwise).
    float NearClip() const { return near_; }
    float FarClip() const { return far_; }
    void SetClipPlanes(float nearClip, float farClip);
    void SetNearClip(float nearClip) { SetClipPlanes(nearClip, far_); }
    void SetFarClip(float farClip) { SetClipPlanes(near_, farClip); }
    /// Draw order among cameras: lower first.
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    /// Bit i: draw renderers on layer i.
    std::uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    CameraClear ClearMode() const { return clear_; }
    void SetClearMode(CameraClear clear) { clear_ = clear; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& color) { background_ = color; }
    /// Orthographic cameras see `OrthographicSize()` world units above and below the centre.
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    float OrthographicSize() const { return orthoSize_; }
    void SetOrthographicSize(float halfHeight);

    /// Draws into `target` from now on. A camera whose target was released draws nothing
    /// until it gets another target or `ClearTarget()` sends it back to the screen.
    void SetTarget(Owned<RenderTexture> target);
    void ClearTarget();
    const Owned<RenderTexture>& Target() const { return target_; }
    bool TargetsScreen() const { return !hasTarget_; }
    /// Whether there is something to draw into (the screen, or a live target).
    bool HasLiveTarget() const { return !hasTarget_ || target_.IsAlive(); }

    /// Size of what it draws into, pixels (the screen: Screen::Width() × Screen::Height()).
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    /// World to camera space (x right, y up, z forward).
    Matrix4 ViewMatrix() const;
    /// Camera space to clip space (OpenGL depth range, −1..1).
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    /// A world point on the target: x, y in pixels from its bottom-left corner, z its
    /// distance in front of the camera along the camera's forward (world units; < 0 behind,
    /// where x and y come out mirrored, as perspective division gives them).
    Vector3 ProjectToScreen(const Vector3& world) const;
    /// The inverse: pixel (x, y) at distance z in front of the camera, to a world point.
    Vector3 ScreenToWorld(const Vector3& screen) const;

    /// Draws this camera now into its target (synchronously, also headless, where it is
    /// recorded). The regular frame is unchanged. False when there is no render system or
    /// no live target.
    bool Render();

    /// The first camera that is active and enabled and tagged "MainCamera", in creation
    /// order; null when there is none.
    static Camera* Main();

protected:
    /// A clone copies every setting; a camera's clone draws into the same target.
    std::unique_ptr<Component> CloneComponent() const override;

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float depth_ = 0.0f;
    std::uint32_t cullingMask_ = EVERYTHING;
    CameraClear clear_ = CameraClear::Sky;
    Color background_{0.19f, 0.3f, 0.47f, 1.0f};
    bool orthographic_ = false;
    float orthoSize_ = 5.0f;
    Owned<RenderTexture> target_;
    bool hasTarget_ = false;
};

} // namespace Engine
