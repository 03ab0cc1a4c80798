#pragma once
/// A texture made from CPU pixels (procedural media, text, icons). The pixels stay readable
/// on the CPU; a backend uploads them on first use and again after every change.
/// Texture coordinates: (0, 0) is the bottom-left of the image as seen, (1, 1) its top-right.

#include "engine/core/LiveCounter.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine {

enum class TextureWrap { Clamp, Repeat };
enum class TextureFilter {
    /// Nearest texel, no mipmaps.
    Point,
    /// Linear, no mipmaps.
    Bilinear,
    /// Linear with mipmaps (and anisotropic filtering where the quality level allows it).
    Trilinear,
    /// Linear within the nearest mip level (and anisotropic filtering as Trilinear): half the
    /// reads of Trilinear, for a texture so soft that the step from one level to the next does
    /// not show.
    BilinearNearestMip
};

class Texture {
public:
    explicit Texture(Image pixels, TextureWrap wrap = TextureWrap::Repeat,
                     TextureFilter filter = TextureFilter::Trilinear, std::string name = "");
    ~Texture();
    /// Textures alive now (leak checks).
    static int LiveCount() { return LiveCounter<Texture>::Count(); }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> Create(Image pixels, TextureWrap wrap = TextureWrap::Repeat,
                                           TextureFilter filter = TextureFilter::Trilinear,
                                           std::string name = "");
    /// A 1 × 1 texture of one colour.
    static std::shared_ptr<Texture> Solid(Color32 color, std::string name = "");
    /// A `width` × `height` texture whose pixels `make` draws the first time anything reads
    /// them (Pixels, EditPixels, a backend's upload), then lets go of `make`: a texture that is
    /// never drawn (a headless match's kits and grass) never costs the drawing. `make` must
    /// draw an image of that size; an empty one reads as one white texel, as with Create.
    static std::shared_ptr<Texture> Deferred(int width, int height, std::function<Image()> make,
                                             TextureWrap wrap = TextureWrap::Repeat,
                                             TextureFilter filter = TextureFilter::Trilinear,
                                             std::string name = "");

    const std::string& Name() const { return name_; }
    int Width() const { return make_ ? deferredWidth_ : pixels_.Width(); }
    int Height() const { return make_ ? deferredHeight_ : pixels_.Height(); }
    const Image& Pixels() const {
        MakePixels();
        return pixels_;
    }
    /// Whether the pixels exist yet (false only for a Deferred texture nothing has read).
    bool PixelsMade() const { return !make_; }
    /// Replaces the pixels; the backend uploads them again before the next draw.
    void SetPixels(Image pixels);
    /// The pixels to change in place (glyph atlases); counts as a change, so the backend
    /// uploads them again before the next draw. Keep the size.
    Image& EditPixels() {
        MakePixels();
        ++version_;
        return pixels_;
    }
    TextureWrap Wrap() const { return wrap_; }
    TextureFilter Filter() const { return filter_; }

    GpuResourceId Id() const { return id_; }
    /// Grows with every change of the pixels.
    std::uint64_t Version() const { return version_; }

private:
    void MakePixels() const {
        if (make_) {
            DrawDeferred();
        }
    }
    void DrawDeferred() const;

    std::string name_;
    // A Deferred texture draws these on the first read; reading counts as no change.
    mutable Image pixels_;
    mutable std::function<Image()> make_;
    int deferredWidth_ = 0;
    int deferredHeight_ = 0;
    TextureWrap wrap_;
    TextureFilter filter_;
    GpuResourceId id_;
    std::uint64_t version_ = 1;
    LiveCounter<Texture> live_;
};

} // namespace Engine
