#include "content/media/KitMedia.h"

#include "content/media/ProceduralTextures.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <cmath>
#include <utility>

namespace Halvex::Content {

namespace {

using Engine::Color;
using Engine::Color32;
using Engine::Image;

constexpr int SIZE = 256;

/// Fills the atlas rectangle `r` (texture coordinates, v up) pixel by pixel; `f` gets the
/// position inside the rectangle in 0..1 (v up).
template <class F> void FillRegion(Image& img, const Engine::Vector4& r, F&& f) {
    int x0 = static_cast<int>(r.x * SIZE);
    int x1 = static_cast<int>((r.x + r.z) * SIZE);
    int yTop = SIZE - static_cast<int>((r.y + r.w) * SIZE);
    int yBottom = SIZE - static_cast<int>(r.y * SIZE);
    for (int y = yTop; y < yBottom; ++y) {
        for (int x = x0; x < x1; ++x) {
            float u = (x - x0 + 0.5f) / static_cast<float>(x1 - x0);
            float v = 1.0f - (y - yTop + 0.5f) / static_cast<float>(yBottom - yTop);
            img.Set(x, y, Color32::FromColor(f(u, v)));
        }
    }
}

/// A faint weave, so a plain shirt does not look like plastic.
Color Weave(const Color& c, float u, float v, std::uint32_t seed) {
    float n = Hash01(static_cast<int>(u * 128), static_cast<int>(v * 128), seed);
    return Scale(c, 0.95f + 0.06f * n);
}

} // namespace

KitPattern KitPatternFromMask(std::string_view mask) {
    const std::size_t slash = mask.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? mask : mask.substr(slash + 1);
    static constexpr std::pair<std::string_view, KitPattern> NAMES[] = {
        {"Plain", KitPattern::Plain},       {"Stripes", KitPattern::Stripes},
        {"Hoops", KitPattern::Hoops},       {"Halves", KitPattern::Halves},
        {"Sash", KitPattern::Sash},         {"Pinstripes", KitPattern::Pinstripes},
        {"Quarters", KitPattern::Quarters}, {"Chevron", KitPattern::Chevron}};
    for (const auto& [known, pattern] : NAMES) {
        if (name == known) {
            return pattern;
        }
    }
    return KitPattern::Plain;
}

std::shared_ptr<Engine::Texture> MakeKitTexture(const KitDesc& kit, const std::string& name) {
    Image img(SIZE, SIZE, Color32{40, 40, 40, 255});
    FillRegion(img, KitAtlas::SHIRT, [&](float u, float v) {
        bool second = false;
        switch (kit.pattern) {
        case KitPattern::Plain:
            break;
        case KitPattern::Stripes:
            // u runs once round the body: eight stripes in all.
            second = std::fmod(u * 8.0f, 1.0f) > 0.5f;
            break;
        case KitPattern::Hoops:
            second = std::fmod(v * 5.0f, 1.0f) > 0.5f;
            break;
        case KitPattern::Halves:
            second = u > 0.25f && u < 0.75f;
            break;
        case KitPattern::Sash:
            second = std::fabs(std::fmod(u * 2.0f + v * 0.8f, 1.0f) - 0.5f) < 0.12f;
            break;
        case KitPattern::Pinstripes:
            second = std::fmod(u * 24.0f, 1.0f) < 0.14f;
            break;
        case KitPattern::Quarters:
            // Quarters: the colours swap twice round the body and again half-way up.
            second = (std::fmod(u * 2.0f, 1.0f) < 0.5f) != (v > 0.5f);
            break;
        case KitPattern::Chevron: {
            // A V pointing down across the chest and another across the back (u runs once
            // round the body).
            const float across = std::fabs(std::fmod(u * 2.0f, 1.0f) - 0.5f) * 2.0f;
            second = std::fabs(v - (0.55f + 0.3f * across)) < 0.07f;
            break;
        }
        }
        // The top rows are the collar.
        if (v > 0.94f) {
            second = true;
        }
        return Weave(second ? kit.trim : kit.shirt, u, v, 11u);
    });
    FillRegion(img, KitAtlas::SHORTS, [&](float u, float v) {
        // A side stripe in the trim colour.
        bool stripe = std::fabs(std::fmod(u * 2.0f, 1.0f) - 0.25f) < 0.03f;
        return Weave(stripe ? kit.trim : kit.shorts, u, v, 12u);
    });
    FillRegion(img, KitAtlas::SOCKS, [&](float u, float v) {
        bool band = v > 0.8f && v < 0.88f;
        return Weave(band ? kit.trim : kit.socks, u, v, 13u);
    });
    FillRegion(img, KitAtlas::BOOTS, [&](float u, float v) {
        bool flash = std::fabs(v - 0.5f) < 0.08f && u > 0.2f && u < 0.8f;
        return flash ? Color{0.9f, 0.9f, 0.9f, 1} : Color{0.06f, 0.06f, 0.07f, 1};
    });
    FillRegion(img, KitAtlas::TRIM, [&](float, float) { return kit.trim; });
    return Engine::Texture::Create(std::move(img), Engine::TextureWrap::Clamp,
                                   Engine::TextureFilter::Trilinear, name);
}

std::shared_ptr<Engine::Material> MakeKitMaterial(const KitDesc& kit, const std::string& name) {
    auto m = Engine::Material::Create(Engine::BuiltinShaders::LIT, name);
    m->SetMainTexture(MakeKitTexture(kit, name));
    m->SetFloat("_Specular", 0.06f);
    return m;
}

} // namespace Halvex::Content
