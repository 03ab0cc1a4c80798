#pragma once
/// A render target: a colour buffer (8-bit RGBA) with an optional depth buffer, drawn into by
/// a camera (`Camera::SetTarget`, `Camera::Render`) or by the text renderer, and sampled like
/// a texture. Always an owned resource (see Owned.h): it goes with its owner object.

#include "engine/render/GpuResource.h"
#include "engine/render/Image.h"
#include "engine/render/Owned.h"
#include "engine/render/Texture.h"

#include <cstdint>

namespace Engine {

class Object;

enum class RenderTextureFormat { RGBA8 };

struct RenderTextureDesc {
    /// Pixels, 1..MAX_SIZE each.
    int width = 256;
    int height = 256;
    /// 0: no depth buffer; any other value: a 24-bit depth buffer.
    int depthBits = 0;
    RenderTextureFormat format = RenderTextureFormat::RGBA8;
    TextureWrap wrap = TextureWrap::Clamp;
};

class RenderTexture {
public:
    static constexpr int MAX_SIZE = 8192;

    /// A new render target bound to `owner` (nullptr: until released). A size outside
    /// 1..MAX_SIZE is refused with an error and gives an empty handle.
    static Owned<RenderTexture> Create(const RenderTextureDesc& desc, Object* owner);
    static Owned<RenderTexture> Create(int width, int height, int depthBits, Object* owner);

    explicit RenderTexture(const RenderTextureDesc& desc);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return desc_.width; }
    int Height() const { return desc_.height; }
    bool HasDepth() const { return desc_.depthBits != 0; }
    RenderTextureFormat Format() const { return desc_.format; }
    TextureWrap Wrap() const { return desc_.wrap; }
    const RenderTextureDesc& Desc() const { return desc_; }

    /// The colour pixels, top row first. Without a drawing backend (headless) the pixels are
    /// the cleared image: transparent black of the target's size.
    Image ReadPixels() const;

    GpuResourceId Id() const { return id_; }

    /// Live render targets (leak checks): Owned<RenderTexture>::LiveCount().
    static int LiveCount() { return Owned<RenderTexture>::LiveCount(); }

private:
    RenderTextureDesc desc_;
    GpuResourceId id_;
};

} // namespace Engine
