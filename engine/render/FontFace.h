#pragma once
/// A font at one pixel size, for the UI's glyph atlases: which characters it has, their
/// metrics and their coverage images. SDL_ttf reads the DejaVu fonts (fonts-dejavu-core) from
/// the folder `FontFolder()` names; faces are shared and live until the process ends.
/// Works without a display (headless text layout). Main thread only.

#include "engine/render/Image.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

enum class FontStyle {
    /// DejaVu Sans: body text and numbers.
    Sans,
    /// DejaVu Sans Bold: labels and buttons.
    SansBold,
    /// DejaVu Sans Mono: debug overlays.
    Mono
};

/// Metrics of one glyph in pixels, y up from the baseline.
struct GlyphMetrics {
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
};

class FontFace {
public:
    /// The face of `style` at `pixelSize` (clamped to 4..512). Null (with one error logged)
    /// when its file cannot be opened.
    static std::shared_ptr<FontFace> Get(FontStyle style, int pixelSize);
    /// The face of the font file `fileName` (in FontFolder()) at `pixelSize`; null if missing.
    static std::shared_ptr<FontFace> GetFile(const std::string& fileName, int pixelSize);
    /// The folder of the fonts: HALVEX_FONT_DIR when set, else the Debian DejaVu folder.
    static std::string FontFolder();

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& FileName() const { return fileName_; }
    int PixelSize() const { return pixelSize_; }
    /// Pixels above and below (negative) the baseline, and the distance between baselines.
    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    int LineSkip() const { return lineSkip_; }

    bool HasGlyph(char32_t codepoint) const;
    /// False when the face has no such glyph.
    bool Metrics(char32_t codepoint, GlyphMetrics& out) const;
    /// Extra advance between two glyphs, pixels (usually 0 or negative).
    int Kerning(char32_t left, char32_t right) const;
    /// The glyph as white pixels whose alpha is the coverage, `Ascent() - Descent()` rows tall
    /// with the baseline at row `Ascent()`, `advance` wide (at least 1); empty if missing.
    Image Rasterize(char32_t codepoint) const;

    struct Handle;
    FontFace(std::string fileName, int pixelSize, Handle* handle);

private:
    std::string fileName_;
    int pixelSize_;
    Handle* handle_;
    int ascent_ = 0;
    int descent_ = 0;
    int lineSkip_ = 0;
};

} // namespace Engine
