#include "engine/render/ScreenCapture.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

Owned<RenderTexture> ScreenCapture::CaptureMainCamera(int width, int height, int depthBits, Object* owner) {
    Camera* camera = Camera::Main();
    if (camera == nullptr || RenderSystem::Active() == nullptr || width <= 0 || height <= 0) {
        return {};
    }
    Owned<RenderTexture> still = RenderTexture::Create(width, height, depthBits, owner);
    if (!still.IsAlive()) {
        return {};
    }
    if (!CaptureMainCameraInto(still)) {
        still.Release();
        return {};
    }
    return still;
}

bool ScreenCapture::CaptureMainCameraInto(const Owned<RenderTexture>& still) {
    Camera* camera = Camera::Main();
    const RenderSystem* render = RenderSystem::Active();
    if (camera == nullptr || render == nullptr || !still.IsAlive()) {
        return false;
    }
    // A renderer that draws no pixels would leave the still as blank as it is: drawing the
    // scene for it would only walk every renderer (and settle every pose) for nobody to see.
    if (!render->Draws()) {
        return true;
    }
    const bool toScreen = camera->TargetsScreen();
    const Owned<RenderTexture> previous = camera->Target();
    camera->SetTarget(still);
    const bool drawn = camera->Render();
    if (toScreen) {
        camera->ClearTarget();
    } else {
        camera->SetTarget(previous);
    }
    return drawn;
}

} // namespace Engine
