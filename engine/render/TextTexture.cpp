/*
 * Turns a text request into either a render target, written by the active render system's backend,
 * or a CPU texture that callers with equal requests share. Create makes the target before it looks
 * for a render system, so the caller gets the target even when no text can be written. Shared
 * finds live textures in a map and puts the drawing itself off until the pixels are first read.
 */
#include "engine/render/TextTexture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/TextRasterizer.h"

#include <map>
#include <tuple>

namespace Engine {

namespace {

/// Everything that shows in a text texture.
auto KeyOf(const TextTextureDesc& d, int width, int height) {
    auto colour = [](const Color& c) { return std::make_tuple(c.r, c.g, c.b, c.a); };
    return std::make_tuple(d.text, colour(d.color), d.scale, width, height, d.bold, d.outlinePixels,
                           colour(d.outlineColor));
}
using SharedKey = decltype(KeyOf(TextTextureDesc{}, 0, 0));

} // namespace

Owned<RenderTexture> TextTexture::Create(const TextTextureDesc& desc, Object* owner) {
    RenderTextureDesc rt;
    rt.width = desc.resolution;
    rt.height = desc.height > 0 ? desc.height : desc.resolution;
    rt.depthBits = 0;
    rt.wrap = TextureWrap::Repeat;
    Owned<RenderTexture> target = RenderTexture::Create(rt, owner);
    RenderTexture* t = target.Get();
    if (t == nullptr) {
        return target;
    }
    RenderSystem* system = RenderSystem::Active();
    if (system == nullptr) {
        Log::WarningOnce("text-texture-no-system",
                         "[TextTexture] No render system: text textures stay empty");
        return target;
    }
    system->Backend().WriteText(*t, desc);
    return target;
}

std::shared_ptr<Texture> TextTexture::Shared(const TextTextureDesc& desc) {
    const int width = desc.resolution;
    const int height = desc.height > 0 ? desc.height : desc.resolution;
    if (width < 1 || height < 1 || width > RenderTexture::MAX_SIZE || height > RenderTexture::MAX_SIZE) {
        Log::Error("[TextTexture] A text texture of {0} x {1} is out of range", width, height);
        return nullptr;
    }
    // Weak, so the map keeps no texture alive: once the last holder lets go, the next request
    // makes a new one.
    static std::map<SharedKey, std::weak_ptr<Texture>> shared;
    // The key takes the height as worked out above, so resolution 256 with height 0 and with
    // height 256 share one texture.
    const SharedKey key = KeyOf(desc, width, height);
    if (std::shared_ptr<Texture> held = shared[key].lock()) {
        return held;
    }
    // The lookup above added an empty entry for this key. It counts as expired and goes here too,
    // so a request that fails below leaves nothing in the map.
    std::erase_if(shared, [](const auto& entry) { return entry.second.expired(); });
    // The text is drawn when its pixels are first read (a headless match reads none); whether
    // its font opens is known now, so a text that cannot be drawn still gives no texture.
    std::string error;
    if (!Detail::CanRasterizeText(desc, height, &error)) {
        Log::ErrorOnce("text-raster", Format("[TextTexture] No text drawn: {0}", error));
        return nullptr;
    }
    // The function holds its own copy of the request, since it may run after the caller's is gone.
    auto texture = Texture::Deferred(
        width, height,
        [desc, width, height] {
            std::string why;
            Image pixels = Detail::RasterizeText(desc, width, height, &why);
            if (pixels.IsEmpty()) {
                // The font went after the texture was made: the text stays blank.
                Log::ErrorOnce("text-raster", Format("[TextTexture] No text drawn: {0}", why));
                return Image(width, height);
            }
            return pixels;
        },
        TextureWrap::Repeat, TextureFilter::Bilinear, "Text " + desc.text);
    shared[key] = texture;
    return texture;
}

} // namespace Engine
