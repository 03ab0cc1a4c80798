#pragma once
/// The GLSL the OpenGL backend compiles for a shader: version, keyword defines, the engine's
/// prelude (see Shader.h) and the shader's own body (private to engine/render).

#include "engine/render/Shader.h"

#include <string>
#include <vector>

namespace Engine::Detail {

std::string VertexSource(const Shader& shader, const std::vector<std::string>& keywords);
std::string FragmentSource(const Shader& shader, const std::vector<std::string>& keywords);

/// The depth-only program of the shadow pass.
std::string ShadowVertexSource();
std::string ShadowFragmentSource();

} // namespace Engine::Detail
