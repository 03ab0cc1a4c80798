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
    if (camera == nullptr || RenderSystem::Active() == nullptr || !still.IsAlive()) {
        return false;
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
