/*
 * Builds the GLSL text for a shader by joining strings, with no GL calls. A shared header puts the
 * version first, then the defines, the engine uniforms and the shader's own properties; each stage
 * then adds its prelude of inputs, outputs and helper functions, and last the shader's body, which
 * can use all that stands above it. Both stages of one program must be built with the same
 * keywords and features, since the defines decide which uniforms and varyings exist. The shadow
 * pass takes a shorter route that skips the header and the shader's own code.
 */
#include "engine/render/gl/GlShaderSource.h"

#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

namespace Engine::Detail {

namespace {

// Goes into both stages, after the defines that its #ifdef blocks test. The fourth components of
// the light arrays carry extra data: the range in hx_LightPosition, the cosine where a cone
// reaches full strength in hx_LightColor, and the cosine where it ends in hx_LightSpot. A value of
// -1.5 or less in the last means the light has no cone, which is unambiguous because no cosine
// goes below -1.
constexpr const char* COMMON = R"(
uniform mat4 hx_Model;
uniform mat3 hx_NormalMatrix;
uniform mat4 hx_View;
uniform mat4 hx_Projection;
uniform mat4 hx_ViewProjection;
uniform mat4 hx_InverseViewProjection;
uniform vec3 hx_CameraPosition;
uniform vec4 hx_Time;
uniform vec3 hx_MainLightDirection;
uniform vec3 hx_MainLightColor;
uniform vec3 hx_AmbientColor;
uniform vec4 hx_FogColor;
uniform vec3 hx_FogParams;
#ifdef HX_SHADOWS
uniform mat4 hx_ShadowMatrix;
uniform vec4 hx_ShadowParams;
#endif
#ifdef HX_LIGHTS
uniform int hx_LightCount;
uniform vec4 hx_LightPosition[HX_MAX_LIGHTS];
uniform vec4 hx_LightColor[HX_MAX_LIGHTS];
uniform vec4 hx_LightSpot[HX_MAX_LIGHTS];
#endif
)";

// The attribute locations are a contract with whoever sets up the mesh's vertex arrays, and
// ShadowVertexSource repeats 0 and 5. The bone index is an integer attribute, so it must be fed
// through glVertexAttribIPointer, and it must stay below HX_MAX_BONES. The outputs have to match
// the inputs of FRAGMENT_PRELUDE in name and type, v_ShadowCoord included.
constexpr const char* VERTEX_PRELUDE = R"(
layout(location = 0) in vec3 hx_Position;
layout(location = 1) in vec3 hx_Normal;
layout(location = 2) in vec2 hx_Uv;
layout(location = 3) in vec2 hx_Uv2;
layout(location = 4) in vec4 hx_Color;
layout(location = 5) in uint hx_BoneIndex;
#ifdef HX_SKINNED
uniform mat4 hx_Bones[HX_MAX_BONES];
#endif
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_Uv;
out vec2 v_Uv2;
out vec4 v_Color;
#ifdef HX_SHADOWS
out vec3 v_ShadowCoord;
#endif

// Skinned vertices follow their bone (rigid, so its rotation turns the normal); others the
// object's matrix.
mat4 HxObjectToWorld() {
#ifdef HX_SKINNED
    return hx_Bones[hx_BoneIndex];
#else
    return hx_Model;
#endif
}

void HxStandardVertex(vec3 localPosition, vec3 localNormal) {
    mat4 m = HxObjectToWorld();
    vec4 w = m * vec4(localPosition, 1.0);
    v_WorldPos = w.xyz;
#ifdef HX_SKINNED
    v_Normal = normalize(mat3(m) * localNormal);
#else
    v_Normal = normalize(hx_NormalMatrix * localNormal);
#endif
    v_Uv = hx_Uv;
    v_Uv2 = hx_Uv2;
    v_Color = hx_Color;
#ifdef HX_SHADOWS
    // The sun's shadow map is an orthographic projection, so the map coordinates are an affine
    // function of the position: worked out at the vertices, they come exact to every pixel.
    // The lookup stands off the surface by a texel and a half along its normal, against acne.
    vec4 sp = hx_ShadowMatrix * vec4(w.xyz + v_Normal * (hx_ShadowParams.z * 1.5), 1.0);
    v_ShadowCoord = sp.xyz / sp.w * 0.5 + 0.5;
#endif
    gl_Position = hx_ViewProjection * w;
}
)";

// Serves shaders that bring no vertex body; HxStandardVertex fills every varying the fragment
// prelude reads.
constexpr const char* DEFAULT_VERTEX = R"(
void main() {
    HxStandardVertex(hx_Position, hx_Normal);
}
)";

// Point and spot light fades smoothly to nothing at its range: at distance 5 with range 10 the
// factor is 1 - 25/100 = 0.75, squared to 0.5625. Shadows reach full strength a twelfth of the map
// in from its border; at 0.05 from it the fade is 0.6. Fog runs between hx_FogParams.x and y,
// which must differ: with 10 and 50, a fragment at distance 30 keeps half its colour. In
// HxLighting, viewDir stays zero without a highlight, so each use of it sits behind the same
// specular test.
constexpr const char* FRAGMENT_PRELUDE = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec2 v_Uv2;
in vec4 v_Color;
out vec4 hx_FragColor;
#ifdef HX_SHADOWS
in vec3 v_ShadowCoord;
uniform sampler2DShadow hx_ShadowMap;
#endif

vec3 HxFacingNormal(vec3 n) {
    n = normalize(n);
    return gl_FrontFacing ? n : -n;
}

// The sun's light reaching the fragment (1 unshadowed). hx_ShadowParams: y strength, z size
// of a shadow-map texel in world units.
float HxShadow() {
#ifdef HX_SHADOWS
    vec3 c = v_ShadowCoord;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) {
        return 1.0;
    }
    float d = c.z - 0.0004;
#ifdef HX_SOFT_SHADOWS
    float o = 0.75 / float(textureSize(hx_ShadowMap, 0).x);
    float lit = 0.25 * (texture(hx_ShadowMap, vec3(c.xy + vec2(-o, -o), d)) +
                        texture(hx_ShadowMap, vec3(c.xy + vec2(o, -o), d)) +
                        texture(hx_ShadowMap, vec3(c.xy + vec2(-o, o), d)) +
                        texture(hx_ShadowMap, vec3(c.xy + vec2(o, o), d)));
#else
    float lit = texture(hx_ShadowMap, vec3(c.xy, d));
#endif
    // Fade out towards the edge of the shadowed region instead of ending in a hard line.
    vec2 edge = min(c.xy, 1.0 - c.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, lit, hx_ShadowParams.y * fade);
#else
    return 1.0;
#endif
}

// `normal` is of unit length (every caller normalizes it, or passes a constant one). The way
// to the eye is only worked out for a surface with a highlight: most surfaces have none, and
// the software rasteriser would pay for it on every pixel of them.
vec3 HxLighting(vec3 albedo, vec3 normal, vec3 worldPos, float specular) {
    vec3 n = normal;
    float ndl = max(dot(n, hx_MainLightDirection), 0.0);
    float shadow = HxShadow();
    vec3 light = hx_MainLightColor * (ndl * shadow);
    vec3 specularSum = vec3(0.0);
    vec3 viewDir = vec3(0.0);
    if (specular > 0.0) {
        viewDir = normalize(hx_CameraPosition - worldPos);
        vec3 h = normalize(hx_MainLightDirection + viewDir);
        specularSum = hx_MainLightColor * (specular * pow(max(dot(n, h), 0.0), 32.0) * shadow * step(0.0001, ndl));
    }
#ifdef HX_LIGHTS
    for (int i = 0; i < hx_LightCount; ++i) {
        vec3 toLight = hx_LightPosition[i].xyz - worldPos;
        float dist = length(toLight);
        vec3 l = toLight / max(dist, 1e-4);
        float fall = clamp(1.0 - (dist * dist) / (hx_LightPosition[i].w * hx_LightPosition[i].w), 0.0, 1.0);
        fall *= fall;
        if (hx_LightSpot[i].w > -1.5) {
            float cosAngle = dot(-l, hx_LightSpot[i].xyz);
            fall *= smoothstep(hx_LightSpot[i].w, hx_LightColor[i].w, cosAngle);
        }
        float d = max(dot(n, l), 0.0);
        light += hx_LightColor[i].rgb * (d * fall);
        if (specular > 0.0) {
            vec3 h = normalize(l + viewDir);
            specularSum += hx_LightColor[i].rgb * (specular * pow(max(dot(n, h), 0.0), 32.0) * fall * step(0.0001, d));
        }
    }
#endif
    return albedo * (hx_AmbientColor + light) + specularSum;
}

vec3 HxFog(vec3 color, vec3 worldPos) {
#ifdef HX_FOG
    float dist = length(worldPos - hx_CameraPosition);
    float f = clamp((hx_FogParams.y - dist) / (hx_FogParams.y - hx_FogParams.x), 0.0, 1.0);
    return mix(hx_FogColor.rgb, color, f);
#else
    return color;
#endif
}
)";

// The order matters: #version has to come before everything else, and the defines before the code
// that tests them. Using one header for both stages also keeps uniforms shared by name equal in
// type, which linking requires.
std::string Header(const Shader& shader, const std::vector<std::string>& keywords, unsigned features) {
    std::string s = "#version 330 core\n";
    // Taking the array sizes from the C++ constants keeps the shader arrays as long as the
    // engine's own limits.
    s += "#define HX_MAX_LIGHTS " + std::to_string(Light::MAX_ADDITIONAL_LIGHTS) + "\n";
    s += "#define HX_MAX_BONES " + std::to_string(SkinnedMeshRenderer::MAX_BONES) + "\n";
    const std::pair<unsigned, const char*> names[] = {{ShaderFeature::SHADOWS, "HX_SHADOWS"},
                                                      {ShaderFeature::SOFT_SHADOWS, "HX_SOFT_SHADOWS"},
                                                      {ShaderFeature::LIGHTS, "HX_LIGHTS"},
                                                      {ShaderFeature::FOG, "HX_FOG"},
                                                      {ShaderFeature::SKINNED, "HX_SKINNED"}};
    // Each set bit becomes a define: features 12 (LIGHTS and FOG) gives HX_LIGHTS and HX_FOG.
    // SOFT_SHADOWS has an effect only together with SHADOWS, because its code is nested inside
    // that block.
    for (const auto& [bit, name] : names) {
        if ((features & bit) != 0) {
            s += std::string("#define ") + name + " 1\n";
        }
    }
    // Keywords are pasted in unchanged, so each must be a valid GLSL identifier.
    for (const std::string& k : keywords) {
        s += "#define " + k + " 1\n";
    }
    s += COMMON;
    // Property names become global uniforms, so they must not repeat a name declared in COMMON.
    for (const ShaderProperty& p : shader.Properties()) {
        switch (p.type) {
        case ShaderPropertyType::Float:
            s += "uniform float " + p.name + ";\n";
            break;
        case ShaderPropertyType::Int:
            s += "uniform int " + p.name + ";\n";
            break;
        case ShaderPropertyType::Color:
        case ShaderPropertyType::Vector:
            s += "uniform vec4 " + p.name + ";\n";
            break;
        case ShaderPropertyType::Texture:
            s += "uniform sampler2D " + p.name + ";\n";
            // A texture brings a second uniform with it: a property named Foo also declares the
            // vec4 Foo_ST, and no other property may take that name.
            s += "uniform vec4 " + p.name + "_ST;\n";
            break;
        }
    }
    return s;
}

} // namespace

std::string VertexSource(const Shader& shader, const std::vector<std::string>& keywords, unsigned features) {
    std::string s = Header(shader, keywords, features);
    s += VERTEX_PRELUDE;
    const std::string& body = shader.Desc().vertexSource;
    // A custom body replaces the default as a whole, so it must define main itself, and write the
    // varyings its fragment stage reads.
    s += body.empty() ? DEFAULT_VERTEX : body;
    return s;
}

// Unlike the vertex stage this has no default: the shader's body must supply main and write
// hx_FragColor.
std::string FragmentSource(const Shader& shader, const std::vector<std::string>& keywords,
                           unsigned features) {
    std::string s = Header(shader, keywords, features);
    s += FRAGMENT_PRELUDE;
    s += shader.Desc().fragmentSource;
    return s;
}

// Declares just what is needed to place a vertex, with the same bone or model matrix choice as
// HxObjectToWorld. The shader's own vertex body takes no part, so a shape it changes still casts
// the shadow of the plain mesh.
std::string ShadowVertexSource(bool skinned) {
    std::string s = "#version 330 core\n";
    if (skinned) {
        s += "#define HX_SKINNED 1\n";
    }
    s += "#define HX_MAX_BONES " + std::to_string(SkinnedMeshRenderer::MAX_BONES) + "\n";
    s += R"(
layout(location = 0) in vec3 hx_Position;
layout(location = 5) in uint hx_BoneIndex;
uniform mat4 hx_Model;
uniform mat4 hx_ViewProjection;
#ifdef HX_SKINNED
uniform mat4 hx_Bones[HX_MAX_BONES];
#endif
void main() {
#ifdef HX_SKINNED
    mat4 m = hx_Bones[hx_BoneIndex];
#else
    mat4 m = hx_Model;
#endif
    gl_Position = hx_ViewProjection * (m * vec4(hx_Position, 1.0));
}
)";
    return s;
}

// Depth is written without help from the fragment stage, so an empty main is enough and no colour
// output is declared.
std::string ShadowFragmentSource() {
    return "#version 330 core\nvoid main() {}\n";
}

} // namespace Engine::Detail
