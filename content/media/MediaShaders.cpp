/*
 * Holds the GLSL of the media shaders as text and describes each to the engine in a ShaderDesc:
 * its properties with defaults, its sources and its drawing state. The sources use material
 * properties such as _Color without declaring them, but declare the globals _BallPosition,
 * _NetsFactor and _ScreenPixels themselves. A name in a property list must therefore match its use
 * in the GLSL exactly. Several shaders give the mesh's normals, colours or second texture
 * coordinates a meaning of their own, so a mesh has to be built for the shader that draws it.
 */
#include "content/media/MediaShaders.h"

#include "engine/render/Shader.h"

namespace Halvex::Content {

namespace {

using Engine::ShaderDesc;
using Engine::ShaderProperty;
using Engine::ShaderPropertyType;
using Engine::Vector4;

ShaderProperty Color(const char* name, Vector4 v) {
    return ShaderProperty{name, ShaderPropertyType::Color, v, "white"};
}
// The value travels in the first component of the vector; the rest stay zero.
ShaderProperty Float(const char* name, float v) {
    return ShaderProperty{name, ShaderPropertyType::Float, Vector4(v, 0, 0, 0), "white"};
}
ShaderProperty Texture(const char* name, const char* fallback = "white") {
    return ShaderProperty{name, ShaderPropertyType::Texture, Vector4(0.0f), fallback};
}

/// How far round the ball's foot the contact shadow reaches, in widths of its falloff: beyond,
/// it would darken by less than half a level of an 8-bit colour.
constexpr const char* CONTACT_SHADOW_REACH = "2.5";

// Works from world position, so the mesh's texture coordinates play no part. With width 5 and
// origin 0, x = 12 gives t = 0.2 and the first colour, x = 7 gives t = 0.7 and the second. `edge`
// is the distance to the nearest border in stripe widths; once a pixel spans more than that, the
// colour slides towards the even mix. The pixel's span is taken from x before fract, whose jumps
// would spoil the derivative. The noise scales the colour between 0.86 and 1.14.
constexpr const char* GRASS_FRAGMENT = R"(
void main() {
    vec2 p = v_WorldPos.xz;
    // Stripes across the length, blended over one pixel at their edges so that far stripes
    // do not shimmer.
    float x = (p.x - _StripeOrigin) / _StripeWidth;
    float t = fract(x * 0.5);
    float side = t < 0.5 ? 0.0 : 1.0;
    float edge = min(min(t, abs(t - 0.5)), 1.0 - t) * 2.0;
    float stripe = mix(0.5, side, clamp(edge / max(fwidth(x), 1e-4), 0.0, 1.0));
    vec3 base = mix(_Color.rgb, _StripeColor.rgb, stripe);
    float n = texture(_NoiseTex, p * _NoiseScale).r;
    base *= 0.86 + 0.28 * n;
    // The pitch lies flat on the ground: straight up, its normal needs no interpolating.
    vec3 c = HxLighting(base, vec3(0.0, 1.0, 0.0), v_WorldPos, 0.0);
    hx_FragColor = vec4(HxFog(c, v_WorldPos), 1.0);
}
)";

// The contact shadow's square follows the ball wherever its mesh stands: its corners are its
// texture coordinates, spread round the ball's foot as far as the shadow shows.
constexpr const char* CONTACT_SHADOW_VERTEX = R"(
uniform vec4 _BallPosition;

void main() {
    float h = max(_BallPosition.y, 0.0);
    float reach = CONTACT_REACH * (0.25 + h * 0.35);
    vec2 corner = hx_Uv * 2.0 - 1.0;
    vec3 w = vec3(_BallPosition.x, 0.0, _BallPosition.z) + vec3(corner.x, 0.0, corner.y) * reach;
    v_WorldPos = w;
    v_Normal = vec3(0.0, 1.0, 0.0);
    v_Uv = corner;
    v_Uv2 = vec2(0.0);
    v_Color = vec4(1.0);
    gl_Position = hx_ViewProjection * vec4(w, 1.0);
}
)";

// Soft, and the softer and fainter the higher the ball. Darkening what lies under it by the
// same share as darkening the grass's colour before it is lit: the grass is lit in proportion
// to its colour and has no highlight.
constexpr const char* CONTACT_SHADOW_FRAGMENT = R"(
uniform vec4 _BallPosition;

void main() {
    float h = max(_BallPosition.y, 0.0);
    float a = (0.45 / (1.0 + h * 1.5)) * exp(-dot(v_Uv, v_Uv) * (CONTACT_REACH * CONTACT_REACH));
    hx_FragColor = vec4(HxFog(vec3(0.0), v_WorldPos), a);
}
)";

// Projects the line's middle and this vertex to pixels and drops the part of the offset that runs
// along the line, leaving the half width on the screen. At 1.5 pixels the least half width is
// 0.75, so a vertex 0.25 pixels out moves 3 times as far; the factor stops at 8. A middle close to
// or behind the camera, a global size still at zero, or a vertex without an offset leaves the line
// as modelled. The mesh's normal has to hold the line's direction, so the true normal is passed on
// by hand.
constexpr const char* MARKINGS_VERTEX = R"(
uniform vec4 _ScreenPixels;

vec2 HxPixels(vec3 localPosition) {
    vec4 c = hx_ViewProjection * (hx_Model * vec4(localPosition, 1.0));
    return c.xy / max(c.w, 1e-5) * 0.5 * _ScreenPixels.xy;
}

void main() {
    // Seen edge-on from afar a line can be thinner than a pixel and, drawn without
    // multisampling, break up or vanish: it is widened about its middle until it is not.
    // The normal carries the line's direction (a marking lies flat, so it is lit from up).
    vec3 offset = vec3(hx_Uv2.x, 0.0, hx_Uv2.y);
    vec3 middle = hx_Position - offset;
    float widen = 1.0;
    vec4 m = hx_ViewProjection * (hx_Model * vec4(middle, 1.0));
    if (m.w > 0.1 && _ScreenPixels.y > 0.0) {
        vec2 at = HxPixels(middle);
        vec2 across = HxPixels(hx_Position) - at;
        vec2 along = HxPixels(middle + hx_Normal) - at;
        if (dot(along, along) > 1e-8) {
            vec2 t = normalize(along);
            across -= dot(across, t) * t;
        }
        float pixels = length(across);
        float least = 0.5 * _MinLinePixels;
        widen = pixels > 1e-4 ? clamp(least / pixels, 1.0, 8.0) : 1.0;
    }
    HxStandardVertex(middle + offset * widen, vec3(0.0, 1.0, 0.0));
}
)";

// The push is the whole _NetsFactor at the ball and falls off smoothly, to about 0.29 of it one
// unit away. Distance is measured in world space but the push is along the local normal, so a
// scaled model scales its bulge. The normal is passed on unbent, so the bulge does not change the
// shading.
constexpr const char* NET_VERTEX = R"(
uniform float _NetsFactor;
uniform vec4 _BallPosition;

void main() {
    vec3 world = (hx_Model * vec4(hx_Position, 1.0)).xyz;
    float d = length(world - _BallPosition.xyz);
    float push = _NetsFactor * exp(-(d * d) / 0.8);
    vec3 local = hx_Position + hx_Normal * push;
    HxStandardVertex(local, hx_Normal);
}
)";

// Texture coordinates must be in the same unit as _CellSize. `f` is 0 in the middle of a cell and
// 1 at its borders, so a cord straddles each border, half its width on either side. With the
// defaults it takes 0.025 / 0.14, about 0.18 of a cell. When a pixel spans half a cell, fade is
// about 0.36 and the cord keeps about 0.55 of its alpha; the clamp stops that share falling below
// 0.475.
constexpr const char* NET_FRAGMENT = R"(
void main() {
    vec2 g = v_Uv / _CellSize;
    vec2 w = fwidth(g);
    vec2 f = abs(fract(g) - 0.5) * 2.0;
    // Coverage of the cord across the cell, widened to at least a pixel and faded by how much
    // of the pixel it covers, so a far net reads as a light veil instead of flickering.
    vec2 lw = vec2(_LineWidth) / _CellSize;
    vec2 cover = clamp((f - (1.0 - lw)) / max(w * 2.0, 1e-4) + 0.5, 0.0, 1.0);
    float a = max(cover.x, cover.y);
    float fade = clamp(lw.x / max(w.x, 1e-4), 0.25, 1.0);
    a *= _Color.a * mix(1.0, fade, 0.7);
    if (a < 0.02) discard;
    vec3 c = HxLighting(_Color.rgb, HxFacingNormal(v_Normal), v_WorldPos, 0.0);
    hx_FragColor = vec4(HxFog(c, v_WorldPos), a);
}
)";

// Green is tested before blue, and a vertex with neither is skin, whatever its red. Lettering is
// cut out at half alpha instead of blended, so the body can stay an opaque shader. _Color tints
// skin and lettering alike.
constexpr const char* BODY_FRAGMENT = R"(
void main() {
    vec3 albedo = _SkinColor.rgb;
    if (v_Color.g > 0.5) {
        vec4 t = texture(_PlayerNumberRenderTexture, v_Uv2);
        if (t.a < 0.5) discard;
        albedo = t.rgb * _LetteringColor.rgb;
    } else if (v_Color.b > 0.5) {
        vec4 t = texture(_PlayerNameRenderTexture, v_Uv2);
        if (t.a < 0.5) discard;
        albedo = t.rgb * _LetteringColor.rgb;
    }
    albedo *= _Color.rgb;
    vec3 c = HxLighting(albedo, normalize(v_Normal), v_WorldPos, 0.08);
    hx_FragColor = vec4(HxFog(c, v_WorldPos), 1.0);
}
)";

// Transparency comes from _Color alone; the vertex colour tints but its alpha is not read.
constexpr const char* OVERLAY_FRAGMENT = R"(
void main() {
    hx_FragColor = vec4(HxFog(_Color.rgb * v_Color.rgb, v_WorldPos), _Color.a);
}
)";

// Reads just the texture's alpha, so lettering takes _TextColor whatever colour the text was drawn
// in. At a _Glow of 0.35 the result is 65 % lit colour and 35 % plain colour, which keeps boards
// readable in shade.
constexpr const char* BOARD_FRAGMENT = R"(
void main() {
    float t = texture(_MainTex, v_Uv * _MainTex_ST.xy + _MainTex_ST.zw).a;
    vec3 albedo = mix(_Color.rgb, _TextColor.rgb, t);
    vec3 lit = HxLighting(albedo, normalize(v_Normal), v_WorldPos, 0.1);
    hx_FragColor = vec4(HxFog(mix(lit, albedo, _Glow), v_WorldPos), 1.0);
}
)";

// The cloth's displacement off its rest plane grows from nothing at the pole, and its normal
// leans with the slope of the wave, so the folds catch the light.
constexpr const char* FLAG_VERTEX = R"(
void main() {
    float cloth = hx_Color.a;
    float s = hx_Uv2.x;
    float phase = _Wave.y * hx_Time.x - _Wave.z * s + hx_Uv2.y;
    float d = cloth * _Wave.x * s * sin(phase);
    float slope = cloth * _Wave.x * (sin(phase) - s * _Wave.z * cos(phase));
    vec3 n = normalize(hx_Normal);
    vec3 along = cross(vec3(0.0, 1.0, 0.0), n);
    HxStandardVertex(hx_Position + n * d, normalize(n - along * slope));
}
)";

// Vertex alpha chooses between the vertex colour (0, the pole) and the texture (1, the cloth). The
// normal is turned to the viewer because both faces are drawn.
constexpr const char* FLAG_FRAGMENT = R"(
void main() {
    vec3 cloth = texture(_MainTex, v_Uv * _MainTex_ST.xy + _MainTex_ST.zw).rgb;
    vec3 albedo = _Color.rgb * mix(v_Color.rgb, cloth, v_Color.a);
    vec3 c = HxLighting(albedo, HxFacingNormal(v_Normal), v_WorldPos, 0.05);
    hx_FragColor = vec4(HxFog(c, v_WorldPos), 1.0);
}
)";

} // namespace

// Grass is registered first and its presence stands for the whole set, so it has to stay among the
// shaders registered here. The engine's lit shader must already be registered, since the markings
// are built from its description.
void RegisterMediaShaders() {
    if (Engine::Shader::Find(MediaShaders::GRASS)) {
        return;
    }
    ShaderDesc grass;
    grass.name = std::string(MediaShaders::GRASS);
    grass.properties = {Color("_Color", Vector4(0.2f, 0.43f, 0.16f, 1)),
                        Color("_StripeColor", Vector4(0.24f, 0.5f, 0.19f, 1)),
                        Float("_StripeWidth", 5.0f),
                        Float("_StripeOrigin", 0.0f),
                        Texture("_NoiseTex", "grey"),
                        Float("_NoiseScale", 0.08f)};
    grass.fragmentSource = GRASS_FRAGMENT;
    grass.castsShadows = false;
    Engine::Shader::Register(grass);

    ShaderDesc contact;
    contact.name = std::string(MediaShaders::CONTACT_SHADOW);
    // Both stages get the same reach: the vertex shader spreads the square by it and the fragment
    // shader multiplies it back into the -1 to 1 coordinates. Changing one alone would change the
    // shadow's size instead of where it is cut off.
    contact.vertexSource = std::string("#define CONTACT_REACH ") + CONTACT_SHADOW_REACH + "\n" + CONTACT_SHADOW_VERTEX;
    contact.fragmentSource = std::string("#define CONTACT_REACH ") + CONTACT_SHADOW_REACH + "\n" + CONTACT_SHADOW_FRAGMENT;
    contact.blend = Engine::BlendMode::AlphaBlend;
    contact.depthWrite = false;
    // The transparent shaders keep distinct queues: this shadow at 100 below the common value,
    // ground overlays at 50 below, nets at the value itself.
    contact.renderQueue = Engine::TRANSPARENT_QUEUE - 100;
    contact.castsShadows = false;
    // The square lies at height 0, level with the pitch, and would flicker against the grass
    // without an offset.
    contact.depthOffset = 2.0f;
    Engine::Shader::Register(contact);

    // A copy of the lit shader's description, so markings keep its properties and fragment shader
    // and follow changes to them; the additions are the least width and the vertex shader that
    // uses it.
    ShaderDesc markings = Engine::Shader::Find(Engine::BuiltinShaders::LIT)->Desc();
    markings.name = std::string(MediaShaders::MARKINGS);
    markings.properties.push_back(Float("_MinLinePixels", 1.5f));
    markings.vertexSource = MARKINGS_VERTEX;
    markings.castsShadows = false;
    markings.depthOffset = 2.0f;
    Engine::Shader::Register(markings);

    ShaderDesc net;
    net.name = std::string(MediaShaders::NET);
    net.properties = {Color("_Color", Vector4(0.95f, 0.95f, 0.95f, 0.9f)), Float("_CellSize", 0.14f),
                      Float("_LineWidth", 0.025f)};
    net.vertexSource = NET_VERTEX;
    net.fragmentSource = NET_FRAGMENT;
    net.blend = Engine::BlendMode::AlphaBlend;
    // Seen from either side, and without depth writes, so that one part of the net does not hide
    // another behind it.
    net.cull = Engine::CullMode::Off;
    net.depthWrite = false;
    net.renderQueue = Engine::TRANSPARENT_QUEUE;
    net.castsShadows = false;
    Engine::Shader::Register(net);

    ShaderDesc body;
    body.name = std::string(MediaShaders::PLAYER_BODY);
    body.properties = {Color("_Color", Vector4(1.0f)), Color("_SkinColor", Vector4(0.8f, 0.62f, 0.5f, 1)),
                       Color("_LetteringColor", Vector4(1.0f)),
                       Texture("_PlayerNumberRenderTexture", "clear"),
                       Texture("_PlayerNameRenderTexture", "clear")};
    body.fragmentSource = BODY_FRAGMENT;
    Engine::Shader::Register(body);

    ShaderDesc overlay;
    overlay.name = std::string(MediaShaders::GROUND_OVERLAY);
    overlay.properties = {Color("_Color", Vector4(1, 0.85f, 0.1f, 1))};
    overlay.fragmentSource = OVERLAY_FRAGMENT;
    overlay.blend = Engine::BlendMode::AlphaBlend;
    overlay.depthWrite = false;
    overlay.renderQueue = Engine::TRANSPARENT_QUEUE - 50;
    overlay.castsShadows = false;
    // More than the markings' 2, so a ring crossing a painted line shows on top of it.
    overlay.depthOffset = 3.0f;
    Engine::Shader::Register(overlay);

    ShaderDesc board;
    board.name = std::string(MediaShaders::AD_BOARD);
    board.properties = {Color("_Color", Vector4(0.05f, 0.1f, 0.3f, 1)), Color("_TextColor", Vector4(1.0f)),
                        Texture("_MainTex", "clear"), Float("_Glow", 0.35f)};
    board.fragmentSource = BOARD_FRAGMENT;
    Engine::Shader::Register(board);

    ShaderDesc flag;
    flag.name = std::string(MediaShaders::FLAG);
    // _Wave is written out because the helpers make no vector property. By default cloth 2 metres
    // from the pole swings up to 0.14 metres, a wave is about 1.26 metres long and repeats about
    // every 2.4 seconds; the fourth component is not read.
    flag.properties = {Color("_Color", Vector4(1.0f)), Texture("_MainTex"),
                       ShaderProperty{"_Wave", ShaderPropertyType::Vector, Vector4(0.07f, 2.6f, 5.0f, 0.0f), "white"}};
    flag.vertexSource = FLAG_VERTEX;
    flag.fragmentSource = FLAG_FRAGMENT;
    flag.cull = Engine::CullMode::Off;
    Engine::Shader::Register(flag);
}

} // namespace Halvex::Content
