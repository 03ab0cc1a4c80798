#pragma once
/// A UTF-8 string drawn in a rect with a DejaVu face (see GlyphAtlas for the fallback chain
/// and the replacement mark).
///
/// Sizes are UI units (reference units under a screen-space canvas); glyphs are rasterised at
/// the canvas's pixel size (font size × scale factor) so they stay sharp on any screen. Lines
/// break at "\n" and, when wrapping is on, at spaces (a word longer than the rect breaks
/// between characters). Lines that do not fit the rect's height still draw unless vertical
/// overflow is off. Invalid UTF-8 bytes draw as the replacement mark.

#include "engine/gui/Graphic.h"
#include "engine/gui/LayoutElement.h"
#include "engine/gui/Rect.h"
#include "engine/render/FontFace.h"

#include <string>

namespace Engine::Gui {

class GlyphAtlas;

class Text : public Graphic, public ILayoutElement {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    FontStyle GetFontStyle() const { return style_; }
    void SetFontStyle(FontStyle style);
    /// UI units, default 28 (clamped to 1..1000).
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    /// Break lines to the rect's width (default true).
    bool Wrap() const { return wrap_; }
    void SetWrap(bool on);
    /// Draw lines below the rect's bottom (default true); false drops them.
    bool VerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(bool on);
    /// Distance between baselines as a multiple of the face's (default 1).
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);

    /// Width of the widest line unbroken, UI units.
    float PreferredWidth() const override;
    /// Height of all lines broken to the current rect width (unbroken when wrapping is off).
    float PreferredHeight() const override;
    /// Characters of the text that no face has (drawn as the replacement mark).
    int MissingCharacterCount() const;

    void PopulateMesh(UiMesh& mesh) const override;
    TextureRef MainTexture() const override;
    const char* Kind() const override { return "Text"; }
    bool SnapsToPixels() const override { return true; }
    const std::string* RecordedText() const override { return &text_; }

private:
    /// Pixels per UI unit the glyphs are drawn at.
    float PixelScale() const;
    GlyphAtlas& Atlas() const;
    /// Lays the text out in a box `width` wide (infinite when ≤ 0); calls `emit` per glyph
    /// with its pen position (pixels from the top-left of the block, y down) and returns the
    /// block's size in pixels.
    template <class Emit> Vector2 Layout(float widthPx, Emit&& emit) const;

    std::string text_;
    FontStyle style_ = FontStyle::Sans;
    float fontSize_ = 28.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    bool verticalOverflow_ = true;
    float lineSpacing_ = 1.0f;
    std::u32string decoded_;
};

} // namespace Engine::Gui
