#pragma once
/// Text drawn into a new render target, square unless asked otherwise (shirt numbers and
/// names, labels): DejaVu Sans glyphs (fonts-dejavu-core), centred, on a transparent
/// background. Each call makes a new owned render target; its owner releases it (see
/// Owned.h). Headless, the request is recorded and the target stays cleared.

#include "engine/core/MathTypes.h"
#include "engine/render/Owned.h"
#include "engine/render/RenderTexture.h"

#include <memory>
#include <string>

namespace Engine {

class Object;

struct TextTextureDesc {
    /// UTF-8.
    std::string text;
    Color color{1, 1, 1, 1};
    /// Glyph height as a share of the texture's height (0..1]; a line too wide for the
    /// texture is shrunk until it fits.
    float scale = 0.6f;
    /// Width of the texture, pixels; its height too unless `height` is given.
    int resolution = 256;
    /// Height of the texture, pixels; 0: square (`resolution`). Glyph heights are a share of it.
    int height = 0;
    bool bold = true;
    /// An outline of this many pixels around every glyph (0: none).
    int outlinePixels = 0;
    Color outlineColor{0, 0, 0, 1};
};

class Texture;

class TextTexture {
public:
    /// A new render target of `desc.resolution` × (`desc.height` or `desc.resolution`) pixels
    /// (RGBA8, no depth, wrap repeat) with the text drawn in, owned by `owner`.
    static Owned<RenderTexture> Create(const TextTextureDesc& desc, Object* owner);
    /// The same pixels drawn once on the CPU into a texture (bilinear, wrap repeat) that every
    /// caller asking for the same text shares while one of them holds it: the lettering of
    /// many bodies of one look costs one texture. It keeps its pixels, so a render system
    /// started later draws it too. Null when the size is out of range or no font opens.
    static std::shared_ptr<Texture> Shared(const TextTextureDesc& desc);
};

} // namespace Engine
