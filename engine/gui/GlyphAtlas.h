#pragma once
/// The glyphs of one font at one pixel size, packed into one texture as text needs them.
///
/// A glyph comes from the first face of the chain that has it: the asked-for DejaVu face, then
/// DejaVu Sans, Sans Bold, Sans Mono, Serif and the maths face. A character no face has is drawn
/// as the replacement mark (U+FFFD, or a hollow box if no face has that either), never an
/// error.
/// Atlases are shared per (style, size) and live until the process ends. Main thread only.
///
/// A page starts small and doubles (height, then width) up to MAX_SIZE whenever a glyph does
/// not fit: most atlases hold a few dozen glyphs, and a page of the largest size for each would
/// be megabytes of clear texels. Growing keeps every glyph's pixels where they were, but moves
/// every uv of the atlas; Generation() tells the canvases to build their texts again.

#include "engine/render/FontFace.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine::Gui {

struct AtlasGlyph {
    /// Offset of the glyph image's top-left from the pen on the baseline, pixels (y up).
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int advance = 0;
    /// Top-left of the image on the page, pixels from the page's top-left.
    int pageX = 0;
    int pageY = 0;
    /// uv of the image: bottom-left and top-right (they move when the page grows).
    Vector2 uv0{0.0f};
    Vector2 uv1{0.0f};
    /// False when this is the replacement mark standing in for a missing character.
    bool found = true;
};

class GlyphAtlas {
public:
    /// The largest page, each way: a font that fills it draws further characters as boxes.
    static constexpr int MAX_SIZE = 1024;
    /// The replacement mark drawn for characters no font has.
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    /// The shared atlas for `style` at `pixelSize` (clamped to 4..512).
    static GlyphAtlas& Get(FontStyle style, int pixelSize);

    FontStyle Style() const { return style_; }
    int PixelSize() const { return pixelSize_; }
    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    int LineSkip() const { return lineSkip_; }
    /// The glyph of `c`, packed on first use (the replacement mark for a missing one).
    const AtlasGlyph& Glyph(char32_t c);
    /// Kerning between two characters of the primary face, pixels.
    int Kerning(char32_t left, char32_t right) const;
    /// Whether any face of the chain has `c`.
    bool HasCharacter(char32_t c);

    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    int PageWidth() const { return texture_->Width(); }
    int PageHeight() const { return texture_->Height(); }
    /// Grows whenever the page of any atlas grows: uvs taken before then are stale.
    static std::uint64_t Generation();

    GlyphAtlas(FontStyle style, int pixelSize);

private:
    /// The first face of the chain that has `c`, opening faces not yet opened on the way; null
    /// when none has it.
    const FontFace* FaceFor(char32_t c);
    /// Opens the next file of the chain; its face, or null when it does not open.
    const FontFace* OpenNextFace();
    bool Pack(const Image& image, AtlasGlyph& glyph);
    /// Doubles the page's height (or its width, once it is as tall as wide); false at MAX_SIZE.
    bool Grow(bool wider);
    void SetUv(AtlasGlyph& glyph) const;
    AtlasGlyph Missing();

    FontStyle style_;
    int pixelSize_;
    /// The chain's files in order, and the faces of the first `opened_` of them that opened: a
    /// fallback face is opened only when a character is missing from those before it (most
    /// atlases never need one, and each open face holds its tables).
    std::vector<std::string> files_;
    size_t opened_ = 0;
    std::vector<std::shared_ptr<FontFace>> chain_;
    int ascent_ = 0;
    int descent_ = 0;
    int lineSkip_ = 0;
    std::shared_ptr<Texture> texture_;
    std::unordered_map<char32_t, AtlasGlyph> glyphs_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    bool fullLogged_ = false;
};

} // namespace Engine::Gui
