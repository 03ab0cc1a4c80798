/*
 * Finds kit masks by path and paints the menu picture of a kit from one. KitMaskTexture keeps a
 * table of weak references, so callers own the textures and a path is acquired again once its last
 * holder lets go. KitPreviewTexture gets its picture mask through that same table, then colours it
 * texel by texel on the CPU with ColorKitTexel.
 */
#include "presentation/graphics/KitMasks.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "framework/database/KitEntry.h"
#include "presentation/graphics/KitShader.h"

#include <map>
#include <stdexcept>
#include <string>

namespace Halvex::Graphics {

std::shared_ptr<Engine::Texture> KitPreviewTexture(const Database::KitEntry& kit) {
    const std::string& pattern = kit.PreviewTexture.empty() ? kit.KitMaterial : kit.PreviewTexture;
    const std::size_t slash = pattern.find_last_of('/');
    // Only the last path part is kept: "Kits/Patterns/Stripes" gives "Stripes", looked up as
    // "Kits/Previews/Stripes".
    const std::string name = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    const std::shared_ptr<Engine::Texture> mask = KitMaskTexture(std::string(KIT_PREVIEW_FOLDER) + name);
    if (!mask) {
        return nullptr;
    }
    KitColorSet colors;
    colors.first = kit.Color1;
    colors.second = kit.Color2;
    const Engine::Image& shape = mask->Pixels();
    Engine::Image picture(shape.Width(), shape.Height());
    for (int y = 0; y < shape.Height(); ++y) {
        for (int x = 0; x < shape.Width(); ++x) {
            Engine::Color32 texel = shape.At(x, y);
            const std::uint8_t coverage = texel.a;
            // ColorKitTexel multiplies colour by alpha as brightness, but here alpha is coverage.
            // Full alpha keeps a half-covered edge texel (128) from being darkened to about half;
            // its coverage is put back after colouring.
            texel.a = 255;
            Engine::Color32 c = Engine::Color32::FromColor(ColorKitTexel(texel, colors));
            c.a = coverage;
            picture.Set(x, y, c);
        }
    }
    return Engine::Texture::Create(std::move(picture), Engine::TextureWrap::Clamp,
                                   Engine::TextureFilter::Bilinear, "KitPreview " + name);
}

std::shared_ptr<Engine::Texture> KitMaskTexture(std::string_view path) {
    if (path.empty()) {
        return nullptr;
    }
    // The catalogue lends the generated mask only while referenced, so the shared copy is
    // kept here for as long as some material holds it.
    static std::map<std::string, std::weak_ptr<Engine::Texture>, std::less<>> shared;
    const std::string key(path);
    // A path not seen before gets an empty entry here, and an empty or expired entry both lock to
    // null and fall through to loading.
    if (std::shared_ptr<Engine::Texture> kept = shared[key].lock()) {
        return kept;
    }
    try {
        Engine::Asset<Engine::Texture> mask = Engine::AssetCatalogue::Acquire<Engine::Texture>(key);
        // The copy is drawn from the generated mask when first read, not now: a match that
        // draws nothing never makes the pixels of either.
        std::shared_ptr<Engine::Texture> source = mask.Share();
        auto texture = Engine::Texture::Deferred(
            source->Width(), source->Height(), [source] { return source->Pixels(); }, source->Wrap(),
            source->Filter(), source->Name());
        Engine::AssetCatalogue::Drop(key);
        shared[key] = texture;
        return texture;
    } catch (const std::runtime_error& error) {
        // The entry stays empty after a failure, so a later call tries the path again, though the
        // warning is logged once.
        Engine::Log::WarningOnce("KitMasks." + key, "[KitMasks] No kit mask " + key + ": " + error.what());
        return nullptr;
    }
}

} // namespace Halvex::Graphics
