#include "presentation/graphics/devtools/StadiumGrassBaker.h"

#include "presentation/graphics/devtools/DataFolder.h"

namespace Halvex::Graphics {

void StadiumGrassBaker::OnStart() {
    Engine::Spawn(Bake());
}

Engine::Task<void> StadiumGrassBaker::Bake() {
    // The scene draws a frame or two before it is what the bake should show.
    co_await Engine::Delay(WAIT_MS);
    DevTools::SaveScreenshot(savePath + FILE_NAME, textureQuality, &GetObject());
    co_await Engine::Delay(WAIT_MS);
}

} // namespace Halvex::Graphics
