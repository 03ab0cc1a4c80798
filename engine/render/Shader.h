#pragma once
/// Shaders: a name, the properties and keywords they declare (the metadata a material and
/// the headless renderer read) and their GLSL sources (only the OpenGL backend reads those).
///
/// Sources are GLSL 3.30 bodies. The engine puts "#version", one "#define" per enabled
/// keyword and its prelude in front of them; the prelude declares every property as a uniform
/// of its own name (float, int, vec4 for colours and vectors, sampler2D for textures; a
/// texture property `_X` also gets `_X_ST`, its scale and offset) and offers:
///  - vertex stage: attributes hx_Position, hx_Normal, hx_Uv, hx_Uv2, hx_Color; uniforms
///    hx_Model, hx_NormalMatrix, hx_View, hx_Projection, hx_ViewProjection, hx_CameraPosition,
///    hx_Time (game seconds, real seconds, 0, 0); `HxStandardVertex(localPosition, localNormal)`
///    writes the varyings below and gl_Position. An empty vertex source means just that.
///  - fragment stage: varyings v_WorldPos, v_Normal, v_Uv, v_Uv2, v_Color (0..1); output
///    hx_FragColor; `HxLighting(albedo, normal, worldPos, specular)` (main light with shadow,
///    the additional lights, ambient), `HxShadow(worldPos, normal)` (1 lit, 0 in shadow),
///    `HxFog(colour, worldPos)`.
/// A global shader value (ShaderGlobals) reaches every program that declares a uniform of its
/// name itself (`uniform float _NetsFactor;`) and has no property of that name.

#include "engine/core/MathTypes.h"
#include "engine/render/GpuResource.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class ShaderPropertyType { Float, Int, Color, Vector, Texture };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    /// Default for numbers, colours and vectors (a float or an int reads x).
    Vector4 defaultValue{0.0f};
    /// Default for textures: "white", "black", "grey" or "clear".
    std::string defaultTexture = "white";
};

enum class BlendMode {
    Opaque,
    /// Source alpha over the destination; drawn after the opaque queue, back to front.
    AlphaBlend,
    Additive,
};

enum class CullMode { Back, Front, Off };

/// Draw order: lower queues first. Opaque below TRANSPARENT_QUEUE, sorted front to back;
/// the rest back to front.
constexpr int OPAQUE_QUEUE = 2000;
constexpr int ALPHA_TEST_QUEUE = 2450;
constexpr int TRANSPARENT_QUEUE = 3000;

struct ShaderDesc {
    std::string name;
    std::vector<ShaderProperty> properties;
    /// Keywords a material may enable; each becomes a "#define" in the sources.
    std::vector<std::string> keywords;
    std::string vertexSource;
    std::string fragmentSource;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthWrite = true;
    int renderQueue = OPAQUE_QUEUE;
    /// Drawn into the main light's shadow map by renderers that cast shadows.
    bool castsShadows = true;
    /// Depth pulled towards the camera (decals on the ground: markings, blob shadows), in
    /// units of the smallest depth step.
    float depthOffset = 0.0f;
};

class Shader {
public:
    explicit Shader(ShaderDesc desc);

    /// The registered shader called `name` (the built-in ones are always there), or null.
    static std::shared_ptr<const Shader> Find(std::string_view name);
    /// Adds a shader to the table. A name taken already is refused with an error (false).
    static bool Register(ShaderDesc desc);

    const std::string& Name() const { return desc_.name; }
    const ShaderDesc& Desc() const { return desc_; }
    const std::vector<ShaderProperty>& Properties() const { return desc_.properties; }
    /// The declared property called `name`, or null.
    const ShaderProperty* FindProperty(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return FindProperty(name) != nullptr; }
    bool DeclaresKeyword(std::string_view keyword) const;
    int RenderQueue() const { return desc_.renderQueue; }

    GpuResourceId Id() const { return id_; }

private:
    ShaderDesc desc_;
    GpuResourceId id_;
};

/// Names of the built-in shaders.
namespace BuiltinShaders {
/// Lit, opaque: _Color, _MainTex; keyword _EMISSION with _EmissionColor, _EmissionMap.
inline constexpr std::string_view LIT = "Halvex/Lit";
/// Unlit, opaque: _Color, _MainTex.
inline constexpr std::string_view UNLIT = "Halvex/Unlit";
/// Lit, alpha-blended, double-sided: _Color, _MainTex.
inline constexpr std::string_view TRANSPARENT = "Halvex/Transparent";
/// Unlit, alpha-blended: _Color, _MainTex (overlays, markers, UI quads in the world).
inline constexpr std::string_view UNLIT_TRANSPARENT = "Halvex/UnlitTransparent";
/// Soft round shadow on the ground: _Color (alpha = darkness), _Softness.
inline constexpr std::string_view BLOB_SHADOW = "Halvex/BlobShadow";
/// Sky gradient for cameras that clear to the sky: _SkyColor, _HorizonColor, _GroundColor,
/// _SunColor, _SunSize.
inline constexpr std::string_view SKY = "Halvex/Sky";
} // namespace BuiltinShaders

} // namespace Engine
