#pragma once
/// What the screen transition needs from the renderer and from the interface toolkit, as small
/// interfaces: the renderer captures the main camera into a render target, a full-screen raw
/// image shows that target, and a canvas group's alpha fades it. The renderer's capture service
/// and the toolkit's raw image and canvas group implement these.

#include <memory>

namespace Halvex {

/// One still of the main camera in a render target of its own. Destroying it releases the
/// target.
class IScreenStill {
public:
    virtual ~IScreenStill() = default;
};

/// The renderer's on-demand capture of the main camera.
class IScreenCapture {
public:
    virtual ~IScreenCapture() = default;
    /// The current screen size in pixels.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    /// Makes a render target of `width` × `height` pixels with a depth buffer of `depthBits`,
    /// renders the main camera into it once, now, and restores the camera's normal output.
    /// Empty when there is nothing to capture (no main camera).
    virtual std::unique_ptr<IScreenStill> CaptureMainCamera(int width, int height, int depthBits) = 0;
};

/// The full-screen raw image that shows a still.
class ITransitionImage {
public:
    virtual ~ITransitionImage() = default;
    /// Shows `still` (null: nothing). The image does not own it; the caller clears the image
    /// before releasing the still.
    virtual void SetTexture(const IScreenStill* still) = 0;
};

/// The canvas group whose alpha shows or hides the image.
class ITransitionGroup {
public:
    virtual ~ITransitionGroup() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

} // namespace Halvex
