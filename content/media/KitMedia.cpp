#include "content/media/KitMedia.h"

#include "content/media/ProceduralTextures.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "presentation/graphics/KitMasks.h"
#include "presentation/graphics/KitShader.h"

#include <algorithm>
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

constexpr std::pair<std::string_view, KitPattern> PATTERN_NAMES[] = {
    {"Plain", KitPattern::Plain},       {"Stripes", KitPattern::Stripes},
    {"Hoops", KitPattern::Hoops},       {"Halves", KitPattern::Halves},
    {"Sash", KitPattern::Sash},         {"Pinstripes", KitPattern::Pinstripes},
    {"Quarters", KitPattern::Quarters}, {"Chevron", KitPattern::Chevron}};

/// A faint weave, so a plain shirt does not look like plastic.
Color Weave(const Color& c, float u, float v, std::uint32_t seed) {
    float n = Hash01(static_cast<int>(u * 128), static_cast<int>(v * 128), seed);
    return Scale(c, 0.95f + 0.06f * n);
}

} // namespace

std::string_view KitPatternName(KitPattern pattern) {
    for (const auto& [name, known] : PATTERN_NAMES) {
        if (known == pattern) {
            return name;
        }
    }
    return "Plain";
}

KitPattern KitPatternFromMask(std::string_view mask) {
    const std::size_t slash = mask.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? mask : mask.substr(slash + 1);
    for (const auto& [known, pattern] : PATTERN_NAMES) {
        if (name == known) {
            return pattern;
        }
    }
    return KitPattern::Plain;
}

namespace {

/// Whether the shirt takes its second colour at (u, v) of its atlas region (u once round the
/// body, v up); the top rows are the collar.
bool ShirtSecondColour(KitPattern pattern, float u, float v) {
    if (v > 0.94f) {
        return true;
    }
    switch (pattern) {
    case KitPattern::Plain:
        return false;
    case KitPattern::Stripes:
        // Eight stripes in all.
        return std::fmod(u * 8.0f, 1.0f) > 0.5f;
    case KitPattern::Hoops:
        return std::fmod(v * 5.0f, 1.0f) > 0.5f;
    case KitPattern::Halves:
        return u > 0.25f && u < 0.75f;
    case KitPattern::Sash:
        return std::fabs(std::fmod(u * 2.0f + v * 0.8f, 1.0f) - 0.5f) < 0.12f;
    case KitPattern::Pinstripes:
        return std::fmod(u * 24.0f, 1.0f) < 0.14f;
    case KitPattern::Quarters:
        // The colours swap twice round the body and again half-way up.
        return (std::fmod(u * 2.0f, 1.0f) < 0.5f) != (v > 0.5f);
    case KitPattern::Chevron: {
        // A V pointing down across the chest and another across the back.
        const float across = std::fabs(std::fmod(u * 2.0f, 1.0f) - 0.5f) * 2.0f;
        return std::fabs(v - (0.55f + 0.3f * across)) < 0.07f;
    }
    }
    return false;
}

bool SockBand(float v) {
    return v > 0.8f && v < 0.88f;
}

bool BootFlash(float u, float v) {
    return std::fabs(v - 0.5f) < 0.08f && u > 0.2f && u < 0.8f;
}

/// A mask texel: the second colour's share, the boots', the sock band's, and the cloth's
/// brightness (see presentation/graphics/KitMasks.h for the channels).
Color MaskTexel(float second, float boots, float band, float brightness) {
    return Color{1.0f - second, 1.0f - boots, 1.0f - band, brightness};
}

/// The weave's brightness at (u, v).
float WeaveBrightness(float u, float v, std::uint32_t seed) {
    return std::min(1.0f, 0.95f + 0.06f * Hash01(static_cast<int>(u * 128), static_cast<int>(v * 128), seed));
}

} // namespace

std::shared_ptr<Engine::Texture> MakeKitTexture(const KitDesc& kit, const std::string& name) {
    Image img(SIZE, SIZE, Color32{40, 40, 40, 255});
    FillRegion(img, KitAtlas::SHIRT, [&](float u, float v) {
        return Weave(ShirtSecondColour(kit.pattern, u, v) ? kit.trim : kit.shirt, u, v, 11u);
    });
    FillRegion(img, KitAtlas::SHORTS, [&](float u, float v) {
        // A side stripe in the trim colour.
        bool stripe = std::fabs(std::fmod(u * 2.0f, 1.0f) - 0.25f) < 0.03f;
        return Weave(stripe ? kit.trim : kit.shorts, u, v, 12u);
    });
    FillRegion(img, KitAtlas::SOCKS,
               [&](float u, float v) { return Weave(SockBand(v) ? kit.trim : kit.socks, u, v, 13u); });
    FillRegion(img, KitAtlas::BOOTS, [&](float u, float v) {
        return BootFlash(u, v) ? Color{0.9f, 0.9f, 0.9f, 1} : Color{0.06f, 0.06f, 0.07f, 1};
    });
    FillRegion(img, KitAtlas::TRIM, [&](float, float) { return kit.trim; });
    return Engine::Texture::Create(std::move(img), Engine::TextureWrap::Clamp,
                                   Engine::TextureFilter::Trilinear, name);
}

Image MakeKitMask(KitPattern pattern, KitCut cut) {
    // Outside the parts: a dark first colour (no part samples it).
    Image img(SIZE, SIZE, Color32::FromColor(MaskTexel(0, 0, 0, 0.16f)));
    FillRegion(img, KitAtlas::SHIRT, [&](float u, float v) {
        return MaskTexel(ShirtSecondColour(pattern, u, v) ? 1.0f : 0.0f, 0, 0, WeaveBrightness(u, v, 11u));
    });
    // A team's shorts are in its second colour; the officials' in their shirt colour.
    const float shorts = cut == KitCut::Team ? 1.0f : 0.0f;
    FillRegion(img, KitAtlas::SHORTS,
               [&](float u, float v) { return MaskTexel(shorts, 0, 0, WeaveBrightness(u, v, 12u)); });
    FillRegion(img, KitAtlas::SOCKS, [&](float u, float v) {
        const bool band = SockBand(v);
        return MaskTexel(band ? 1.0f : 0.0f, 0, band ? 1.0f : 0.0f, WeaveBrightness(u, v, 13u));
    });
    FillRegion(img, KitAtlas::BOOTS, [&](float u, float v) {
        const bool flash = BootFlash(u, v);
        return MaskTexel(flash ? 1.0f : 0.0f, flash ? 0.0f : 1.0f, 0, 1.0f);
    });
    FillRegion(img, KitAtlas::TRIM, [&](float, float) { return MaskTexel(1.0f, 0, 0, 1.0f); });
    return img;
}

namespace {

/// The shirt seen from the front, in picture coordinates (0..1, y down): body and sleeves.
constexpr std::pair<float, float> SHIRT_OUTLINE[] = {
    {0.38f, 0.08f}, {0.62f, 0.08f}, {0.82f, 0.14f}, {0.98f, 0.34f}, {0.86f, 0.44f}, {0.74f, 0.34f},
    {0.74f, 0.95f}, {0.26f, 0.95f}, {0.26f, 0.34f}, {0.14f, 0.44f}, {0.02f, 0.34f}, {0.18f, 0.14f}};

bool InsideShirt(float x, float y) {
    bool inside = false;
    const std::size_t n = std::size(SHIRT_OUTLINE);
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const auto [xi, yi] = SHIRT_OUTLINE[i];
        const auto [xj, yj] = SHIRT_OUTLINE[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
            inside = !inside;
        }
    }
    return inside;
}

/// The V of the collar, in the second colour.
bool InCollar(float x, float y) {
    const float d = std::fabs(x - 0.5f);
    return d < 0.13f && y < 0.19f - d * (0.11f / 0.13f);
}

} // namespace

Image MakeKitPreviewMask(KitPattern pattern, int size) {
    Image img(size, size, Color32{255, 255, 255, 0});
    constexpr int SAMPLES = 2;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            int covered = 0;
            int second = 0;
            for (int sy = 0; sy < SAMPLES; ++sy) {
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    const float x = (px + (sx + 0.5f) / SAMPLES) / static_cast<float>(size);
                    const float y = (py + (sy + 0.5f) / SAMPLES) / static_cast<float>(size);
                    if (!InsideShirt(x, y)) {
                        continue;
                    }
                    ++covered;
                    // The front is half of the way round the body.
                    if (InCollar(x, y) || ShirtSecondColour(pattern, x * 0.5f, std::min(1.0f - y, 0.93f))) {
                        ++second;
                    }
                }
            }
            if (covered == 0) {
                continue;
            }
            Color texel = MaskTexel(static_cast<float>(second) / covered, 0, 0, 1.0f);
            texel.a = static_cast<float>(covered) / (SAMPLES * SAMPLES);
            img.Set(px, py, Color32::FromColor(texel));
        }
    }
    // A dark rim (the boot colour's share), so a shirt in a light colour reads on a light screen.
    const int rim = std::max(1, size / 128);
    Image outlined = img;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Color32 texel = img.At(px, py);
            if (texel.a == 0) {
                continue;
            }
            bool edge = false;
            for (int dy = -rim; dy <= rim && !edge; ++dy) {
                for (int dx = -rim; dx <= rim && !edge; ++dx) {
                    edge = img.At(px + dx, py + dy).a == 0;
                }
            }
            if (edge) {
                texel.g = 0;
                outlined.Set(px, py, texel);
            }
        }
    }
    return outlined;
}

namespace {

/// A mask is drawn only once something reads its pixels: a headless match never does.
std::shared_ptr<Engine::Texture> KitMaskOf(KitPattern pattern, KitCut cut, std::string name) {
    return Engine::Texture::Deferred(
        SIZE, SIZE, [pattern, cut] { return MakeKitMask(pattern, cut); }, Engine::TextureWrap::Clamp,
        Engine::TextureFilter::Trilinear, std::move(name));
}

} // namespace

std::string KitMaskPath(KitPattern pattern) {
    return std::string(KIT_MASK_FOLDER) + std::string(KitPatternName(pattern));
}

void RegisterKitMasks() {
    for (const auto& [name, pattern] : PATTERN_NAMES) {
        Engine::AssetCatalogue::Register<Engine::Texture>(KitMaskPath(pattern), [pattern = pattern]() {
            return KitMaskOf(pattern, KitCut::Team, KitMaskPath(pattern));
        });
    }
    Engine::AssetCatalogue::Register<Engine::Texture>(
        REFEREE_KIT_MASK, []() { return KitMaskOf(KitPattern::Plain, KitCut::Officials, REFEREE_KIT_MASK); });
    for (const auto& [name, pattern] : PATTERN_NAMES) {
        const std::string key = std::string(Graphics::KIT_PREVIEW_FOLDER) + std::string(name);
        Engine::AssetCatalogue::Register<Engine::Texture>(key, [pattern = pattern, key]() {
            return Engine::Texture::Create(MakeKitPreviewMask(pattern, KIT_PREVIEW_SIZE), Engine::TextureWrap::Clamp,
                                           Engine::TextureFilter::Bilinear, key);
        });
    }
    // The officials: black with white collar and cuffs (a match colours the shirt apart from
    // both teams).
    Engine::AssetCatalogue::Register<Engine::Material>(REFEREE_MATERIAL, []() {
        Graphics::RegisterKitShader();
        auto material = Engine::Material::Create(Graphics::KIT_SHADER, "Referee Kit");
        material->SetMainTexture(Graphics::KitMaskTexture(REFEREE_KIT_MASK));
        material->SetColor(Graphics::KitProperties::FIRST_COLOR, Color{0.07f, 0.07f, 0.08f, 1});
        material->SetColor(Graphics::KitProperties::SECOND_COLOR, Color{0.92f, 0.92f, 0.92f, 1});
        material->SetColor(Graphics::KitProperties::TEXT_COLOR, Color{0.92f, 0.92f, 0.92f, 1});
        return material;
    });
}

std::shared_ptr<Engine::Material> MakeKitMaterial(const KitDesc& kit, const std::string& name) {
    auto m = Engine::Material::Create(Engine::BuiltinShaders::LIT, name);
    m->SetMainTexture(MakeKitTexture(kit, name));
    m->SetFloat("_Specular", 0.06f);
    return m;
}

} // namespace Halvex::Content
