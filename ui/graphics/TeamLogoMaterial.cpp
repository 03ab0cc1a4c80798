/*
 * Turns a team's crest mask and two colours into a finished texture on the CPU, then wraps it in a
 * fresh copy of the base logo material. Finished textures are remembered by weak pointer, so equal
 * logos share one while it is in use. The colour-bar path instead waits for its material to load
 * and writes the two colours into a copy. Both paths register the shaders before they touch a
 * material.
 */
#include "ui/graphics/TeamLogoMaterial.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "framework/database/LogoEntry.h"

#include <cstdio>
#include <stdexcept>

namespace Halvex::UI::Graphics {

namespace {

// Emission works as a lower limit on the colour, not as an addition. An opaque texel of 0.8 tinted
// by a _Color of 0.5 comes to 0.4, and white emission with the same texture lifts it back to 0.8.
// The limit is scaled by the final alpha, so transparent parts of the crest do not light up.
constexpr const char* LOGO_FRAGMENT = R"(
void main() {
    vec4 c = texture(_BaseMap, v_Uv) * _Color * v_Color;
#ifdef _EMISSION
    c.rgb = max(c.rgb, _EmissionColor.rgb * texture(_EmissionMap, v_Uv).rgb * c.a);
#endif
    hx_FragColor = c;
}
)";

// The split is made from the v coordinate alone: 0.5 and above takes the first colour, below it
// the second. No texture is sampled here.
constexpr const char* SCOREBOARD_FRAGMENT = R"(
void main() {
    vec4 c = (v_Uv.y >= 0.5 ? _FirstColor : _SecondColor) * _Color * v_Color;
    hx_FragColor = c;
}
)";

Engine::ShaderProperty ColorProperty(const char* name, Engine::Vector4 value) {
    return Engine::ShaderProperty{name, Engine::ShaderPropertyType::Color, value, "white"};
}

Engine::ShaderProperty TextureProperty(const char* name) {
    return Engine::ShaderProperty{name, Engine::ShaderPropertyType::Texture, Engine::Vector4(0.0f), "white"};
}

// The render state both shaders share: alpha blended, drawn from both sides, and without depth
// writes, so these surfaces do not hide what is drawn behind them later.
Engine::ShaderDesc Overlay(const char* name, const char* fragment) {
    Engine::ShaderDesc desc;
    desc.name = name;
    desc.fragmentSource = fragment;
    desc.blend = Engine::BlendMode::AlphaBlend;
    desc.cull = Engine::CullMode::Off;
    desc.depthWrite = false;
    desc.renderQueue = Engine::TRANSPARENT_QUEUE;
    desc.castsShadows = false;
    return desc;
}

// Colours are reduced to 8 bits a channel first, so two that differ by less than that get the same
// key. Opaque red gives "FF0000FF"; the eight digits and the terminator fit in the buffer.
std::string ColourKey(const Engine::Color& c) {
    const Engine::Color32 b = Engine::Color32::FromColor(c);
    char text[10];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", b.r, b.g, b.b, b.a);
    return text;
}

/// The mask's red share takes the first colour, green the second, blue white; alpha is kept.
Engine::Image Colour(const Engine::Image& mask, const Engine::Color& first, const Engine::Color& second) {
    Engine::Image out(mask.Width(), mask.Height());
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = 0; x < mask.Width(); ++x) {
            const Engine::Color m = mask.At(x, y).ToColor();
            // A mask texel of (0.5, 0, 0.5) with pure red as first colour gives (1, 0.5, 0.5),
            // half red and half white. The alpha of the two team colours plays no part.
            const Engine::Color c{m.r * first.r + m.g * second.r + m.b, m.r * first.g + m.g * second.g + m.b,
                                  m.r * first.b + m.g * second.b + m.b, m.a};
            out.Set(x, y, Engine::Color32::FromColor(c));
        }
    }
    return out;
}

} // namespace

void TeamLogoMaterial::RegisterShaders() {
    // The initialiser of a local static runs once, even when several threads arrive together, so
    // neither shader is registered twice.
    static const bool registered = [] {
        Engine::ShaderDesc logo = Overlay(LOGO_SHADER, LOGO_FRAGMENT);
        logo.properties = {ColorProperty("_Color", Engine::Vector4(1.0f)), TextureProperty(MASK_TEXTURE),
                           ColorProperty("_EmissionColor", Engine::Vector4(0, 0, 0, 1)),
                           TextureProperty("_EmissionMap")};
        logo.keywords = {"_EMISSION"};
        Engine::Shader::Register(logo);

        Engine::ShaderDesc bar = Overlay(SCOREBOARD_SHADER, SCOREBOARD_FRAGMENT);
        bar.properties = {ColorProperty("_Color", Engine::Vector4(1.0f)), TextureProperty("_MainTex"),
                          ColorProperty(MASK_COLOR_1, Engine::Vector4(1.0f)),
                          ColorProperty(MASK_COLOR_2, Engine::Vector4(1.0f))};
        Engine::Shader::Register(bar);
        return true;
    }();
    (void)registered;
}

void TeamLogoMaterial::Describe(Engine::AssetFields& f) {
    DataAsset::Describe(f);
    f.Field("ScoreboardMaterial", ScoreboardMaterial);
    f.Field("mainMaterial", mainMaterial);
}

std::shared_ptr<Engine::Material> TeamLogoMaterial::GetColoredMaterial(const Database::LogoEntry& logo) {
    return GetColoredMaterial(ColoredTexture(logo));
}

std::shared_ptr<Engine::Material>
TeamLogoMaterial::GetColoredMaterial(const std::shared_ptr<Engine::Texture>& texture) {
    RegisterShaders();
    if (!mainMaterial) {
        throw std::runtime_error("[TeamLogoMaterial] mainMaterial is not set");
    }
    auto material = std::make_shared<Engine::Material>(*mainMaterial->GetMaterial());
    material->SetTexture(MASK_TEXTURE, texture);
    // The emission map is the same texture as the base map, so with white emission a dark tint
    // cannot pull the crest below its own colours.
    material->SetTexture("_EmissionMap", texture);
    material->SetColor("_EmissionColor", Engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    material->EnableKeyword("_EMISSION");
    return material;
}

std::shared_ptr<Engine::Texture> TeamLogoMaterial::ColoredTexture(const Database::LogoEntry& logo) {
    // Red and white on a shield give "Logos/Shield#FF0000FFFFFFFFFF". Each colour is always eight
    // digits, so the two need no separator.
    const std::string key =
        logo.TeamLogoMaterial + "#" + ColourKey(logo.TeamLogoColor1) + ColourKey(logo.TeamLogoColor2);
    // The lookup inserts an empty entry for a new key. Locking that, or an entry whose texture has
    // died, gives null and falls through to making the texture.
    if (std::shared_ptr<Engine::Texture> kept = coloured_[key].lock()) {
        return kept;
    }
    // Dead entries are swept only when a texture has to be made. The sweep also takes the entry
    // just looked up, which is written again at the end.
    std::erase_if(coloured_, [](const auto& entry) { return entry.second.expired(); });
    Engine::Image pixels;
    try {
        // The mask is only read here: the reference goes at once, and the mask with it.
        Engine::Asset<Engine::Texture> mask = Engine::AssetCatalogue::Acquire<Engine::Texture>(logo.TeamLogoMaterial);
        pixels = Colour(mask->Pixels(), logo.TeamLogoColor1, logo.TeamLogoColor2);
        Engine::AssetCatalogue::Drop(logo.TeamLogoMaterial);
    } catch (const std::exception& e) {
        // A logo drawn in its first colour still tells the sides apart.
        Engine::Log::Warning("[TeamLogoMaterial] No logo texture \"{0}\" ({1}): a plain one instead",
                             logo.TeamLogoMaterial, std::string(e.what()));
        pixels = Engine::Image(1, 1, Engine::Color32::FromColor(logo.TeamLogoColor1));
    }
    auto texture = Engine::Texture::Create(std::move(pixels), Engine::TextureWrap::Clamp,
                                           Engine::TextureFilter::Bilinear, "TeamLogo " + key);
    // Only a weak pointer is stored; the returned one keeps the texture alive until a material
    // takes it.
    coloured_[key] = texture;
    return texture;
}

Engine::Task<std::shared_ptr<Engine::Material>> TeamLogoMaterial::GetScoreboardMaterial(Engine::Color color1,
                                                                                     Engine::Color color2) {
    RegisterShaders();
    Engine::Asset<Engine::MaterialAsset> loaded = co_await ScoreboardMaterial.LoadAsync();
    Engine::MaterialAsset* asset = loaded.Get();
    if (asset == nullptr) {
        throw std::runtime_error("[TeamLogoMaterial] the scoreboard material is gone");
    }
    auto material = std::make_shared<Engine::Material>(*asset->GetMaterial());
    material->SetColor(MASK_COLOR_1, color1);
    material->SetColor(MASK_COLOR_2, color2);
    // Two texels, one above the other, with the first colour in row 0. Point filtering keeps the
    // edge between them hard, where bilinear would blend the colours across the bar.
    Engine::Image bar(1, 2);
    bar.Set(0, 0, Engine::Color32::FromColor(color1));
    bar.Set(0, 1, Engine::Color32::FromColor(color2));
    material->SetMainTexture(
        Engine::Texture::Create(std::move(bar), Engine::TextureWrap::Clamp, Engine::TextureFilter::Point, "ScoreboardColors"));
    co_return material;
}

} // namespace Halvex::UI::Graphics
