#pragma once
/// The OpenGL 3.3 core backend (private to engine/render; engine types only here).

#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>

namespace Engine::Detail {

/// Starts the OpenGL backend: with a hidden window and context of its own when `offscreen`,
/// else in the context current on this thread. Null, with the reason in `error`, when there
/// is no display or no OpenGL 3.3.
std::unique_ptr<RenderBackend> CreateGlBackend(bool offscreen, std::string* error);

} // namespace Engine::Detail
