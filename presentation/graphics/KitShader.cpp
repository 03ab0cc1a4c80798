/*
 * Colours kit masks in two parallel ways: a fragment shader for lit surfaces and CPU functions for
 * pictures. RegisterKitShader derives the shader's description from the built-in lit one and swaps
 * in its own properties and fragment source. ColorKitTexel repeats the shader's mixing steps
 * without tint, light or fog, so a change to the mixing in one must be made in the other as well.
 */
#include "presentation/graphics/KitShader.h"

#include "engine/render/Shader.h"

#include <algorithm>

namespace Halvex::Graphics {

namespace {

// Alpha darkens the cloth and is not opacity: the output alpha is fixed at 1.
constexpr const char* KIT_FRAGMENT = R"(
void main() {
    vec4 m = texture(_MainTex, v_Uv * _MainTex_ST.xy + _MainTex_ST.zw);
    vec3 c = mix(_FirstColor.rgb, _SecondColor.rgb, 1.0 - m.r);
    c = mix(c, _SockAccessoriesColor.rgb, (1.0 - m.b) * _SockAccessoriesColor.a);
    c = mix(c, _BootColor.rgb, 1.0 - m.g);
    vec3 albedo = c * m.a * _Color.rgb * v_Color.rgb;
    vec3 lit = HxLighting(albedo, HxFacingNormal(v_Normal), v_WorldPos, _Specular);
    hx_FragColor = vec4(HxFog(lit, v_WorldPos), 1.0);
}
)";

Engine::ShaderProperty ColorProperty(const char* name, const Engine::Vector4& v) {
    return Engine::ShaderProperty{name, Engine::ShaderPropertyType::Color, v, "white"};
}

// Linear blend, `a` at t = 0 and `b` at t = 1: red 1.0 and 0.2 at t = 0.5 give 0.6. The inputs'
// own alpha is dropped.
Engine::Color Mix(const Engine::Color& a, const Engine::Color& b, float t) {
    return Engine::Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

} // namespace

void RegisterKitShader() {
    // The built-in lit shader must already be registered when this first runs, as its description
    // is read without a null check.
    if (Engine::Shader::Find(KIT_SHADER)) {
        return;
    }
    // The lit shader's set-up (shadows, queue, culling) with the kit's colouring.
    Engine::ShaderDesc kit = Engine::Shader::Find(Engine::BuiltinShaders::LIT)->Desc();
    kit.name = std::string(KIT_SHADER);
    kit.keywords.clear();
    kit.properties = {ColorProperty("_Color", Engine::Vector4(1.0f)),
                      Engine::ShaderProperty{"_MainTex", Engine::ShaderPropertyType::Texture,
                                             Engine::Vector4(0.0f), "white"},
                      ColorProperty(KitProperties::FIRST_COLOR, Engine::Vector4(1.0f)),
                      ColorProperty(KitProperties::SECOND_COLOR, Engine::Vector4(1.0f)),
                      ColorProperty(KitProperties::BOOT_COLOR, Engine::Vector4(0.06f, 0.06f, 0.07f, 1.0f)),
                      ColorProperty(KitProperties::SOCK_ACCESSORIES_COLOR, Engine::Vector4(0.0f)),
                      ColorProperty(KitProperties::TEXT_COLOR, Engine::Vector4(1.0f)),
                      Engine::ShaderProperty{"_Specular", Engine::ShaderPropertyType::Float,
                                             Engine::Vector4(0.06f, 0, 0, 0), "white"}};
    kit.fragmentSource = KIT_FRAGMENT;
    Engine::Shader::Register(kit);
}

Engine::Color ColorKitTexel(const Engine::Color32& mask, const KitColorSet& colors) {
    const Engine::Color m = mask.ToColor();
    // The order decides what covers what: the band goes over the two kit colours and the boots
    // over both. A red of 0.25 takes 0.75 of the second colour, while a green of 0 shows pure boot
    // colour whatever the other mixes gave.
    Engine::Color c = Mix(colors.first, colors.second, 1.0f - m.r);
    c = Mix(c, colors.sockAccessories, (1.0f - m.b) * colors.sockAccessories.a);
    c = Mix(c, colors.boots, 1.0f - m.g);
    return Engine::Color{c.r * m.a, c.g * m.a, c.b * m.a, 1.0f};
}

Engine::Image ColorKitMask(const Engine::Image& mask, const KitColorSet& colors) {
    Engine::Image out(mask.Width(), mask.Height());
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = 0; x < mask.Width(); ++x) {
            out.Set(x, y, Engine::Color32::FromColor(ColorKitTexel(mask.At(x, y), colors)));
        }
    }
    return out;
}

} // namespace Halvex::Graphics
