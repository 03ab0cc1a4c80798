#include "content/media/ScreenPixels.h"

#include "content/media/MediaShaders.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace Halvex::Content {

void ScreenPixels::OnLateUpdate() {
    // Only shaders read the size: while nothing draws the frames it waits for the first drawn one.
    const Engine::World* world = Engine::World::Active();
    if (world != nullptr && !world->FramesDrawn()) {
        return;
    }
    const Engine::Camera* camera = Engine::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    const Engine::Vector4 size(static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight()),
                               0.0f, 0.0f);
    Engine::ShaderGlobals& globals = Engine::Graphics::Globals();
    // Set only on a change: every change counts as new global state for the renderer.
    if (globals.GetVector(MediaShaders::SCREEN_PIXELS) != size) {
        globals.SetVector(MediaShaders::SCREEN_PIXELS, size);
    }
}

} // namespace Halvex::Content
