/*
 * Keeps a texture's pixels on the CPU and makes sure there is at least one texel to read, whatever
 * it is given. Deferred stores a function in place of pixels; the first read runs it once through
 * DrawDeferred, while SetPixels drops it and raises the version.
 */
#include "engine/render/Texture.h"

#include <utility>

namespace Engine {

Texture::Texture(Image pixels, TextureWrap wrap, TextureFilter filter, std::string name)
    : name_(std::move(name)), pixels_(std::move(pixels)), wrap_(wrap), filter_(filter),
      id_(Detail::GpuResources::NewId()) {
    if (pixels_.IsEmpty()) {
        // An empty texture would have nothing to upload; it reads as one white texel.
        pixels_ = Image(1, 1, Color32{255, 255, 255, 255});
    }
}

Texture::~Texture() {
    Detail::GpuResources::Gone(id_);
}

std::shared_ptr<Texture> Texture::Create(Image pixels, TextureWrap wrap, TextureFilter filter,
                                         std::string name) {
    return std::make_shared<Texture>(std::move(pixels), wrap, filter, std::move(name));
}

std::shared_ptr<Texture> Texture::Solid(Color32 color, std::string name) {
    return Create(Image(1, 1, color), TextureWrap::Repeat, TextureFilter::Point, std::move(name));
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, std::function<Image()> make, TextureWrap wrap,
                                           TextureFilter filter, std::string name) {
    auto texture = std::make_shared<Texture>(Image(), wrap, filter, std::move(name));
    if (make && width > 0 && height > 0) {
        texture->make_ = std::move(make);
        texture->deferredWidth_ = width;
        texture->deferredHeight_ = height;
    }
    return texture;
}

void Texture::DrawDeferred() const {
    // The function is taken out before it runs, so it is called once and what it captured is freed
    // right after.
    Image drawn = std::exchange(make_, nullptr)();
    pixels_ = drawn.IsEmpty() ? Image(1, 1, Color32{255, 255, 255, 255}) : std::move(drawn);
}

void Texture::SetPixels(Image pixels) {
    // Drops a drawing still pending, which would otherwise replace the new pixels at the next
    // read.
    make_ = nullptr;
    pixels_ = pixels.IsEmpty() ? Image(1, 1, Color32{255, 255, 255, 255}) : std::move(pixels);
    ++version_;
}

} // namespace Engine
