#pragma once
/// On-demand capture of the main camera into a render target of its own, as the screen
/// transition's still. A renderer that draws no pixels (headless) is not asked to draw it: the
/// target keeps its size and stays blank, so the transition runs the same way without walking
/// the scene.

#include "engine/render/Owned.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

class Object;

class ScreenCapture {
public:
    /// Makes a render target of `width` × `height` pixels with a depth buffer of `depthBits`,
    /// owned by `owner`, renders the main camera into it once, now, and gives the camera its
    /// normal output back. Empty (nothing left allocated) when there is no main camera, no
    /// render system or no valid size.
    static Owned<RenderTexture> CaptureMainCamera(int width, int height, int depthBits, Object* owner);
    /// Renders the main camera into `still` once, now (over what it held), and gives the camera
    /// its normal output back. False, with `still` untouched, when there is no main camera, no
    /// render system or no live still.
    static bool CaptureMainCameraInto(const Owned<RenderTexture>& still);
};

} // namespace Engine
