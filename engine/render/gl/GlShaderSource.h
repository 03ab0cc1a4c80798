#pragma once
/// The GLSL the OpenGL backend compiles for a shader: version, keyword defines, the engine's
/// feature defines, the prelude (see Shader.h) and the shader's own body (private to
/// engine/render).
///
/// Engine features are compiled in, not branched on: a software rasteriser pays for a
/// skipped branch or an empty loop on every pixel, so each (shader, keywords, features) set is
/// a program of its own.

#include "engine/render/Shader.h"

#include <string>
#include <vector>

namespace Engine::Detail {

namespace ShaderFeature {
/// The main light's shadow map is read.
inline constexpr unsigned SHADOWS = 1u << 0;
/// Four filtered taps instead of one.
inline constexpr unsigned SOFT_SHADOWS = 1u << 1;
/// Point and spot lights are added.
inline constexpr unsigned LIGHTS = 1u << 2;
inline constexpr unsigned FOG = 1u << 3;
/// Vertices follow bone matrices.
inline constexpr unsigned SKINNED = 1u << 4;
} // namespace ShaderFeature

std::string VertexSource(const Shader& shader, const std::vector<std::string>& keywords, unsigned features);
std::string FragmentSource(const Shader& shader, const std::vector<std::string>& keywords, unsigned features);

/// The depth-only program of the shadow pass.
std::string ShadowVertexSource(bool skinned);
std::string ShadowFragmentSource();

} // namespace Engine::Detail
