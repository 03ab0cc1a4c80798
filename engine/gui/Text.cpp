/*
 * Decodes a string to code points, breaks them into lines and emits one textured quad per visible
 * glyph. Layout is the shared core: the preferred sizes run it with an empty callback to measure,
 * and PopulateMesh runs it once to measure and again to draw. It works in screen pixels with y
 * down, so results are divided by PixelScale to return to UI units. The decoded characters must
 * stay in step with the stored string, which SetText ensures.
 */
#include "engine/gui/Text.h"

#include "engine/gui/Canvas.h"
#include "engine/gui/GlyphAtlas.h"
#include "engine/gui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine::Gui {

namespace {

/// UTF-8 to code points; a malformed sequence gives one replacement character per bad byte.
void DecodeUtf8(const std::string& in, std::u32string& out) {
    out.clear();
    size_t i = 0;
    while (i < in.size()) {
        auto b = static_cast<unsigned char>(in[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // For multi-byte characters the last byte must lie inside the string. The added 1 keeps a
        // plain ASCII byte from failing this test.
        if (extra < 0 || i + static_cast<size_t>(extra) >= in.size() + (extra == 0 ? 1 : 0)) {
            // A byte that cannot start a character, or a sequence cut short by the end.
            out.push_back(GlyphAtlas::REPLACEMENT);
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(in[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2 → 0x82 → 0x20AC.
            c = (c << 6) | (n & 0x3F);
        }
        static const char32_t MIN_OF[] = {0, 0x80, 0x800, 0x10000};
        // Also rejects values written with more bytes than they need, surrogates and anything past
        // the Unicode limit.
        if (!ok || c < MIN_OF[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(GlyphAtlas::REPLACEMENT);
            // Skips just the lead byte, so a valid character after it survives: C3 41 gives a
            // replacement mark and then "A".
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
}

} // namespace

void Text::SetText(std::string text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    DecodeUtf8(text_, decoded_);
    SetLayoutDirty();
}

void Text::SetFontStyle(FontStyle style) {
    if (style != style_) {
        style_ = style;
        SetLayoutDirty();
    }
}

void Text::SetFontSize(float size) {
    if (!std::isfinite(size)) {
        return;
    }
    size = std::clamp(size, 1.0f, 1000.0f);
    if (size != fontSize_) {
        fontSize_ = size;
        SetLayoutDirty();
    }
}

void Text::SetAlignment(TextAnchor alignment) {
    if (alignment != alignment_) {
        alignment_ = alignment;
        // Alignment moves the lines without changing the measured size, so the layout stays valid.
        SetVerticesDirty();
    }
}

void Text::SetWrap(bool on) {
    if (on != wrap_) {
        wrap_ = on;
        SetLayoutDirty();
    }
}

void Text::SetVerticalOverflow(bool on) {
    if (on != verticalOverflow_) {
        verticalOverflow_ = on;
        SetVerticesDirty();
    }
}

void Text::SetLineSpacing(float spacing) {
    if (std::isfinite(spacing) && spacing != lineSpacing_) {
        lineSpacing_ = spacing;
        SetLayoutDirty();
    }
}

float Text::PixelScale() const {
    Canvas* c = GetCanvas();
    float s = c != nullptr ? c->ScaleFactor() : 1.0f;
    // Callers divide by this, so a scale that is not positive counts as 1.
    return s > 0.0f ? s : 1.0f;
}

GlyphAtlas& Text::Atlas() const {
    // The atlas is chosen by whole pixel size: 28 units at a scale of 1.5 use 42 pixels. It is
    // looked up on each call and so follows a changed canvas scale.
    return GlyphAtlas::Get(style_, static_cast<int>(std::lround(fontSize_ * PixelScale())));
}

TextureRef Text::MainTexture() const {
    return TextureRef(Atlas().GetTexture());
}

// Calls `emit` once per line with its index, the character range [from, to) and the drawn width.
// Passes with the same width and unchanged settings give the same lines, which PopulateMesh relies
// on.
template <class Emit> Vector2 Text::Layout(float widthPx, Emit&& emit) const {
    GlyphAtlas& atlas = Atlas();
    const float skip = static_cast<float>(atlas.LineSkip()) * lineSpacing_;
    const float lineHeight = static_cast<float>(atlas.Ascent() - atlas.Descent());
    const bool wrapping = wrap_ && widthPx > 0.0f;
    const size_t n = decoded_.size();
    float widest = 0.0f;
    int lines = 0;
    size_t start = 0;
    // The test is ≤ so that text ending in "\n" still gets its empty last line, and empty text
    // gets one empty line.
    while (start <= n) {
        // One line: as many characters as fit, broken after the last space that fits.
        size_t end = start;
        size_t breakAt = std::u32string::npos;
        float width = 0.0f;
        float widthAtBreak = 0.0f;
        char32_t prev = 0;
        while (end < n && decoded_[end] != U'\n') {
            char32_t c = decoded_[end];
            float adv = static_cast<float>(atlas.Glyph(c).advance + (prev != 0 ? atlas.Kerning(prev, c) : 0));
            // `end > start` puts at least one character on a line, without which a very narrow box
            // would loop forever. Spaces may run past the edge, as they are dropped at a break.
            if (wrapping && width + adv > widthPx && end > start && c != U' ') {
                break;
            }
            if (c == U' ') {
                breakAt = end;
                widthAtBreak = width;
            }
            width += adv;
            prev = c;
            ++end;
        }
        size_t next;
        bool brokeHere = end < n && decoded_[end] != U'\n';
        // Goes back to the last space and skips it. With no kerning, 10-pixel characters and a
        // 50-pixel box, "aaa bbb" stops at the second b, then ends the line at 3 with width 30 and
        // resumes at 4. A space that opens the line does not count, since breaking there would
        // leave the line empty.
        if (brokeHere && breakAt != std::u32string::npos && breakAt > start) {
            next = breakAt + 1;
            end = breakAt;
            width = widthAtBreak;
        } else if (brokeHere) {
            next = end;
        } else {
            // Steps over the newline. At the end of the text it passes n, but the check at the
            // bottom has already ended the loop by then.
            next = end + 1;
        }
        // Trailing spaces take no room at a break.
        size_t drawEnd = end;
        float drawWidth = width;
        while (brokeHere && drawEnd > start && decoded_[drawEnd - 1] == U' ') {
            --drawEnd;
            drawWidth -= static_cast<float>(atlas.Glyph(U' ').advance);
        }
        emit(atlas, lines, start, drawEnd, drawWidth);
        widest = std::max(widest, drawWidth);
        ++lines;
        start = next;
        if (end >= n) {
            break;
        }
    }
    // The last line adds its full glyph height rather than a line skip: three lines measure
    // lineHeight + 2 × skip. Empty text measures 0 although a line was emitted.
    float height = n == 0 ? 0.0f : lineHeight + static_cast<float>(lines - 1) * skip;
    return Vector2(widest, height);
}

float Text::PreferredWidth() const {
    // A width of 0 turns wrapping off, so "\n" alone breaks lines.
    Vector2 size = Layout(0.0f, [](GlyphAtlas&, int, size_t, size_t, float) {});
    return size.x / PixelScale();
}

float Text::PreferredHeight() const {
    RectTransform* rt = GetRectTransform();
    float width = rt != nullptr && wrap_ ? rt->Size().x * PixelScale() : 0.0f;
    Vector2 size = Layout(width, [](GlyphAtlas&, int, size_t, size_t, float) {});
    return size.y / PixelScale();
}

int Text::MissingCharacterCount() const {
    GlyphAtlas& atlas = Atlas();
    int missing = 0;
    for (char32_t c : decoded_) {
        // Newlines are consumed by Layout and never drawn, so they are not counted. A repeated
        // missing character counts each time.
        if (c != U'\n' && !atlas.Glyph(c).found) {
            ++missing;
        }
    }
    return missing;
}

void Text::PopulateMesh(UiMesh& mesh) const {
    RectTransform* rt = GetRectTransform();
    if (rt == nullptr || decoded_.empty()) {
        return;
    }
    const Rect r = rt->GetRect();
    const float s = PixelScale();
    const float inv = 1.0f / s;
    const float boxW = r.width * s;
    const float boxH = r.height * s;
    const Color32 color = VertexColor();
    // Measure first for the vertical placement, then emit.
    Vector2 block = Layout(wrap_ ? boxW : 0.0f, [](GlyphAtlas&, int, size_t, size_t, float) {});
    // Distance from the box top to the block: a 40-pixel block in a 100-pixel box with a share of
    // 0.5 starts at 30. It turns negative when the block is taller than the box.
    const float top = (boxH - block.y) * VerticalShareFromTop(alignment_);
    const float hShare = HorizontalShare(alignment_);
    Layout(wrap_ ? boxW : 0.0f, [&](GlyphAtlas& atlas, int line, size_t from, size_t to, float width) {
        const float skip = static_cast<float>(atlas.LineSkip()) * lineSpacing_;
        const float baseline = top + static_cast<float>(atlas.Ascent()) + static_cast<float>(line) * skip;
        // Tests the bottom of the line, with half a pixel of slack for rounding. Returning skips
        // this line only, as Layout carries on.
        if (!verticalOverflow_ && baseline - static_cast<float>(atlas.Descent()) > boxH + 0.5f) {
            return;
        }
        float pen = (boxW - width) * hShare;
        char32_t prev = 0;
        for (size_t i = from; i < to; ++i) {
            char32_t c = decoded_[i];
            const AtlasGlyph& g = atlas.Glyph(c);
            if (prev != 0) {
                pen += static_cast<float>(atlas.Kerning(prev, c));
            }
            // Glyphs without a bitmap add no quad but still advance the pen.
            if (g.width > 0 && g.height > 0) {
                float x0 = r.x + (pen + static_cast<float>(g.left)) * inv;
                // Flips the axis: the baseline counts pixels down from the top, while the rect's y
                // grows upwards.
                float y1 = r.YMax() - (baseline - static_cast<float>(g.top)) * inv;
                float x1 = x0 + static_cast<float>(g.width) * inv;
                float y0 = y1 - static_cast<float>(g.height) * inv;
                mesh.AddQuad(Vector2(x0, y0), Vector2(x1, y1), g.uv0, g.uv1, color);
            }
            pen += static_cast<float>(g.advance);
            prev = c;
        }
    });
}

} // namespace Engine::Gui
