#pragma once
/// An OpenGL render system drawing into a hidden window of its own, for tests that look at
/// pixels. Null when no display can be opened; `error` then says why, and the test skips (or
/// falls back to the null backend) so it still runs without Xvfb.
/// Header only: the support library itself does not link the renderer; the suites that draw do.

#include "engine/render/RenderSystem.h"

#include <memory>
#include <string>

namespace Halvex::Tests {

inline std::unique_ptr<Engine::RenderSystem> OpenOffscreenGl(Engine::World& world, int width, int height,
                                                             std::string* error = nullptr) {
    Engine::RenderSystemOptions options;
    options.backend = Engine::RenderBackendKind::OpenGL;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    return Engine::RenderSystem::Create(world, options, error);
}

} // namespace Halvex::Tests
