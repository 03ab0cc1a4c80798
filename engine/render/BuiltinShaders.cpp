// The engine's own shaders: what any scene needs without authored shaders of its own.

#include "engine/render/Shader.h"

#include <vector>

namespace Engine::Detail {

namespace {

// The named helpers below all go through here, so each property carries a vector and a texture
// name whatever its type; the parts a type does not use keep their zero or "white" default.
ShaderProperty Prop(const char* name, ShaderPropertyType type, Vector4 value = Vector4(0.0f),
                    const char* texture = "white") {
    return ShaderProperty{name, type, value, texture};
}

ShaderProperty ColorProp(const char* name, Vector4 value) {
    return Prop(name, ShaderPropertyType::Color, value);
}

ShaderProperty TextureProp(const char* name, const char* fallback = "white") {
    return Prop(name, ShaderPropertyType::Texture, Vector4(0.0f), fallback);
}

ShaderProperty FloatProp(const char* name, float value) {
    return Prop(name, ShaderPropertyType::Float, Vector4(value, 0, 0, 0));
}

// The `#ifdef` names must match the keywords listed for the lit shader below. The cutoff test
// comes before lighting, so a discarded pixel costs no lighting work. Emission is added after
// lighting, so shade does not darken it, but before fog, so distance still hides it.
constexpr const char* LIT_FRAGMENT = R"(
void main() {
    vec4 albedo = texture(_MainTex, v_Uv * _MainTex_ST.xy + _MainTex_ST.zw) * _Color * v_Color;
#ifdef _ALPHATEST
    if (albedo.a < _Cutoff) discard;
#endif
    vec3 c = HxLighting(albedo.rgb, HxFacingNormal(v_Normal), v_WorldPos, _Specular);
#ifdef _EMISSION
    c += _EmissionColor.rgb * texture(_EmissionMap, v_Uv).rgb;
#endif
    hx_FragColor = vec4(HxFog(c, v_WorldPos), albedo.a);
}
)";

constexpr const char* UNLIT_FRAGMENT = R"(
void main() {
    vec4 c = texture(_MainTex, v_Uv * _MainTex_ST.xy + _MainTex_ST.zw) * _Color * v_Color;
    hx_FragColor = vec4(HxFog(c.rgb, v_WorldPos), c.a);
}
)";

// `d` is 0 at the middle of the quad, 1 at the middle of each edge and about 1.41 in the corners,
// which are therefore fully transparent. With softness 0.6 the blob is solid up to d = 0.4; at d =
// 0.7 the smoothstep gives 0.5, so a colour alpha of 0.5 comes out as 0.25.
constexpr const char* BLOB_FRAGMENT = R"(
void main() {
    float d = length(v_Uv * 2.0 - 1.0);
    float a = _Color.a * (1.0 - smoothstep(1.0 - _Softness, 1.0, d));
    hx_FragColor = vec4(_Color.rgb, a);
}
)";

// Vertex ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3): one triangle that covers the
// screen without a vertex buffer. Depth 1 puts it on the far plane. `v_WorldPos` carries the
// offset from the camera to the far plane, not a position, and the fragment stage relies on that.
constexpr const char* SKY_VERTEX = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 1.0, 1.0);
    vec4 w = hx_InverseViewProjection * vec4(p, 1.0, 1.0);
    v_WorldPos = w.xyz / w.w - hx_CameraPosition;
}
)";

// Both branches meet at the horizon colour when d.y is 0, and splitting by sign keeps the base of
// `pow` from going negative. Exponents below 1 make the colour leave the horizon quickly: at d.y =
// 0.1 the sky share is already about 0.28. The sun is a tight disc plus a wide, faint glow; with
// size 600 the disc term falls to about 0.1 at 5 degrees off centre.
constexpr const char* SKY_FRAGMENT = R"(
void main() {
    vec3 d = normalize(v_WorldPos);
    vec3 c;
    if (d.y >= 0.0) {
        c = mix(_HorizonColor.rgb, _SkyColor.rgb, pow(d.y, 0.55));
    } else {
        c = mix(_HorizonColor.rgb, _GroundColor.rgb, pow(-d.y, 0.35));
    }
    float sun = max(dot(d, hx_MainLightDirection), 0.0);
    c += _SunColor.rgb * (pow(sun, _SunSize) + 0.15 * pow(sun, 8.0));
    hx_FragColor = vec4(c, 1.0);
}
)";

} // namespace

std::vector<ShaderDesc> BuiltinShaderDescs() {
    std::vector<ShaderDesc> out;

    ShaderDesc lit;
    lit.name = std::string(BuiltinShaders::LIT);
    // White colour and white texture leave the product unchanged. The emission colour starts
    // black, so switching on `_EMISSION` adds no light until a material sets a colour.
    lit.properties = {ColorProp("_Color", Vector4(1)),
                      TextureProp("_MainTex"),
                      ColorProp("_EmissionColor", Vector4(0, 0, 0, 1)),
                      TextureProp("_EmissionMap"),
                      FloatProp("_Specular", 0.0f),
                      FloatProp("_Cutoff", 0.5f)};
    lit.keywords = {"_EMISSION", "_ALPHATEST"};
    lit.fragmentSource = LIT_FRAGMENT;
    out.push_back(lit);

    // Copied once the lit description is complete, so later edits to its properties, keywords or
    // source reach this variant too; only the blending state differs.
    ShaderDesc transparent = lit;
    transparent.name = std::string(BuiltinShaders::TRANSPARENT);
    transparent.blend = BlendMode::AlphaBlend;
    transparent.cull = CullMode::Off;
    // A blended surface that wrote depth would hide whatever is drawn behind it afterwards.
    transparent.depthWrite = false;
    transparent.renderQueue = TRANSPARENT_QUEUE;
    transparent.castsShadows = false;
    out.push_back(transparent);

    ShaderDesc unlit;
    unlit.name = std::string(BuiltinShaders::UNLIT);
    unlit.properties = {ColorProp("_Color", Vector4(1)), TextureProp("_MainTex")};
    unlit.fragmentSource = UNLIT_FRAGMENT;
    out.push_back(unlit);

    ShaderDesc unlitTransparent = unlit;
    unlitTransparent.name = std::string(BuiltinShaders::UNLIT_TRANSPARENT);
    unlitTransparent.blend = BlendMode::AlphaBlend;
    unlitTransparent.cull = CullMode::Off;
    unlitTransparent.depthWrite = false;
    unlitTransparent.renderQueue = TRANSPARENT_QUEUE;
    unlitTransparent.castsShadows = false;
    out.push_back(unlitTransparent);

    ShaderDesc blob;
    blob.name = std::string(BuiltinShaders::BLOB_SHADOW);
    blob.properties = {ColorProp("_Color", Vector4(0, 0, 0, 0.5f)), FloatProp("_Softness", 0.6f)};
    blob.fragmentSource = BLOB_FRAGMENT;
    blob.blend = BlendMode::AlphaBlend;
    blob.depthWrite = false;
    blob.renderQueue = TRANSPARENT_QUEUE - 100;
    blob.castsShadows = false;
    blob.depthOffset = 2.0f;
    out.push_back(blob);

    ShaderDesc sky;
    sky.name = std::string(BuiltinShaders::SKY);
    sky.properties = {ColorProp("_SkyColor", Vector4(0.25f, 0.45f, 0.8f, 1)),
                      ColorProp("_HorizonColor", Vector4(0.7f, 0.8f, 0.9f, 1)),
                      ColorProp("_GroundColor", Vector4(0.3f, 0.3f, 0.3f, 1)),
                      ColorProp("_SunColor", Vector4(1, 0.95f, 0.8f, 1)), FloatProp("_SunSize", 600.0f)};
    // The two sky stages belong together, since the fragment code reads the direction its vertex
    // code writes. The other descriptions here set only a fragment source.
    sky.vertexSource = SKY_VERTEX;
    sky.fragmentSource = SKY_FRAGMENT;
    sky.cull = CullMode::Off;
    sky.depthWrite = false;
    sky.castsShadows = false;
    out.push_back(sky);

    return out;
}

} // namespace Engine::Detail
