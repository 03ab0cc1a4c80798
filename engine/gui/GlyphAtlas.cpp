#include "engine/gui/GlyphAtlas.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <map>

namespace Engine::Gui {

namespace {

/// Faces tried after the asked-for one, most alike first.
const char* const FALLBACK_FILES[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                                      "DejaVuSerif.ttf", "DejaVuMathTeXGyre.ttf"};

const char* StyleFile(FontStyle style) {
    switch (style) {
    case FontStyle::SansBold:
        return "DejaVuSans-Bold.ttf";
    case FontStyle::Mono:
        return "DejaVuSansMono.ttf";
    case FontStyle::Sans:
        break;
    }
    return "DejaVuSans.ttf";
}

constexpr int PADDING = 1;

std::uint64_t generation = 0;

/// The smallest power of two from `floor` that holds `n`, at most the largest page.
int PageSide(int n, int floor) {
    int side = floor;
    while (side < n && side < GlyphAtlas::MAX_SIZE) {
        side *= 2;
    }
    return side;
}

} // namespace

std::uint64_t GlyphAtlas::Generation() {
    return generation;
}

GlyphAtlas& GlyphAtlas::Get(FontStyle style, int pixelSize) {
    // Never destroyed: an atlas's texture reports its GPU copy gone when it goes, and at exit
    // the registry it reports to may already be gone.
    static auto* atlases = new std::map<std::pair<int, int>, std::unique_ptr<GlyphAtlas>>();
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto& slot = (*atlases)[{static_cast<int>(style), pixelSize}];
    if (!slot) {
        slot = std::make_unique<GlyphAtlas>(style, pixelSize);
    }
    return *slot;
}

GlyphAtlas::GlyphAtlas(FontStyle style, int pixelSize) : style_(style), pixelSize_(pixelSize) {
    std::string primary = StyleFile(style);
    files_.push_back(primary);
    for (const char* file : FALLBACK_FILES) {
        if (file != primary) {
            files_.emplace_back(file);
        }
    }
    // The first face that opens gives the metrics; the others open when a character needs them.
    while (chain_.empty() && opened_ < files_.size()) {
        OpenNextFace();
    }
    if (!chain_.empty()) {
        ascent_ = chain_.front()->Ascent();
        descent_ = chain_.front()->Descent();
        lineSkip_ = chain_.front()->LineSkip();
    } else {
        // No font at all: boxes of a plausible size, so layouts still hold.
        ascent_ = pixelSize * 4 / 5;
        descent_ = -pixelSize / 5;
        lineSkip_ = pixelSize + pixelSize / 6;
    }
    // Glyphs are drawn at their rasterised size on whole pixels: nearest texels are exact.
    // Clear white between glyphs, like the glyphs' own clear texels: an atlas of white texels
    // is kept by the renderer as its alpha alone, a quarter of the memory. The first page is
    // one row of a few glyphs; it grows as text needs more.
    const int width = PageSide(pixelSize * 2, 32);
    const int height = PageSide(lineSkip_ + PADDING, 16);
    texture_ = Texture::Create(Image(width, height, Color32{255, 255, 255, 0}), TextureWrap::Clamp,
                               TextureFilter::Point, Format("GlyphAtlas {0} {1}px", primary, pixelSize));
}

const FontFace* GlyphAtlas::OpenNextFace() {
    std::shared_ptr<FontFace> face = FontFace::GetFile(files_[opened_++], pixelSize_);
    if (face) {
        chain_.push_back(face);
    }
    return face.get();
}

const FontFace* GlyphAtlas::FaceFor(char32_t c) {
    for (const auto& f : chain_) {
        if (f->HasGlyph(c)) {
            return f.get();
        }
    }
    while (opened_ < files_.size()) {
        if (const FontFace* f = OpenNextFace(); f != nullptr && f->HasGlyph(c)) {
            return f;
        }
    }
    return nullptr;
}

bool GlyphAtlas::HasCharacter(char32_t c) {
    return FaceFor(c) != nullptr;
}

int GlyphAtlas::Kerning(char32_t left, char32_t right) const {
    return chain_.empty() ? 0 : chain_.front()->Kerning(left, right);
}

bool GlyphAtlas::Pack(const Image& image, AtlasGlyph& glyph) {
    const int w = image.Width();
    const int h = image.Height();
    auto full = [this] {
        if (!fullLogged_) {
            fullLogged_ = true;
            Log::Warning("[Text] The glyph atlas of {0} px is full; further characters draw as boxes", pixelSize_);
        }
        return false;
    };
    if (w > MAX_SIZE || h > MAX_SIZE) {
        return full();
    }
    for (;;) {
        int x = shelfX_;
        int y = shelfY_;
        if (x + w + PADDING > PageWidth()) {
            x = 0;
            y = shelfY_ + shelfHeight_ + PADDING;
        }
        if (w <= PageWidth() && y + h <= PageHeight()) {
            if (x == 0 && y != shelfY_) {
                shelfY_ = y;
                shelfHeight_ = 0;
            }
            shelfX_ = x;
            break;
        }
        // A glyph wider than the page widens it; else the page grows toward a square.
        if (!Grow(w > PageWidth() || PageHeight() >= PageWidth())) {
            return full();
        }
    }
    Image& px = texture_->EditPixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            px.Set(shelfX_ + x, shelfY_ + y, image.At(x, y));
        }
    }
    glyph.width = w;
    glyph.height = h;
    glyph.pageX = shelfX_;
    glyph.pageY = shelfY_;
    SetUv(glyph);
    shelfX_ += w + PADDING;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

bool GlyphAtlas::Grow(bool wider) {
    const int width = PageWidth();
    const int height = PageHeight();
    if (wider && width >= MAX_SIZE) {
        wider = false;
    } else if (!wider && height >= MAX_SIZE) {
        wider = true;
    }
    const int newWidth = wider ? width * 2 : width;
    const int newHeight = wider ? height : height * 2;
    if (newWidth > MAX_SIZE || newHeight > MAX_SIZE) {
        return false;
    }
    Image page(newWidth, newHeight, Color32{255, 255, 255, 0});
    const std::uint8_t* from = texture_->Pixels().Bytes().data();
    std::uint8_t* to = page.Bytes().data();
    const auto row = static_cast<size_t>(width) * 4;
    const auto newRow = static_cast<size_t>(newWidth) * 4;
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        std::copy_n(from + y * row, row, to + y * newRow);
    }
    texture_->SetPixels(std::move(page));
    for (auto& [c, g] : glyphs_) {
        if (g.width > 0 && g.height > 0) {
            SetUv(g);
        }
    }
    ++generation;
    return true;
}

void GlyphAtlas::SetUv(AtlasGlyph& glyph) const {
    const auto w = static_cast<float>(PageWidth());
    const auto h = static_cast<float>(PageHeight());
    glyph.uv0 = Vector2(static_cast<float>(glyph.pageX) / w, 1.0f - static_cast<float>(glyph.pageY + glyph.height) / h);
    glyph.uv1 = Vector2(static_cast<float>(glyph.pageX + glyph.width) / w, 1.0f - static_cast<float>(glyph.pageY) / h);
}

AtlasGlyph GlyphAtlas::Missing() {
    // A hollow box as tall as capitals, when not even the replacement character exists.
    AtlasGlyph g;
    int w = std::max(3, pixelSize_ / 2);
    int h = std::max(4, ascent_ * 7 / 10);
    Image box(w, h, Color32{255, 255, 255, 0});
    int t = std::max(1, pixelSize_ / 16);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (x < t || y < t || x >= w - t || y >= h - t) {
                box.Set(x, y, Color32{255, 255, 255, 255});
            }
        }
    }
    if (Pack(box, g)) {
        g.left = std::max(1, pixelSize_ / 12);
        g.top = h;
    }
    g.advance = w + 2 * std::max(1, pixelSize_ / 12);
    g.found = false;
    return g;
}

const AtlasGlyph& GlyphAtlas::Glyph(char32_t c) {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) {
        return it->second;
    }
    AtlasGlyph g;
    const FontFace* face = FaceFor(c);
    if (face == nullptr) {
        if (c == REPLACEMENT) {
            g = Missing();
        } else {
            g = Glyph(REPLACEMENT);
            g.found = false;
        }
        return glyphs_.emplace(c, g).first->second;
    }
    GlyphMetrics m;
    face->Metrics(c, m);
    g.advance = m.advance;
    if (c != U' ' && c != U'\t' && m.maxX > m.minX && m.maxY > m.minY) {
        // The face renders the glyph on a line box of its own height with the baseline at its
        // ascent; keep only the rows and columns the outline covers.
        Image full = face->Rasterize(c);
        if (!full.IsEmpty()) {
            int x0 = full.Width();
            int y0 = full.Height();
            int x1 = -1;
            int y1 = -1;
            for (int y = 0; y < full.Height(); ++y) {
                for (int x = 0; x < full.Width(); ++x) {
                    if (full.At(x, y).a != 0) {
                        x0 = std::min(x0, x);
                        y0 = std::min(y0, y);
                        x1 = std::max(x1, x);
                        y1 = std::max(y1, y);
                    }
                }
            }
            if (x1 >= x0 && y1 >= y0) {
                Image cut(x1 - x0 + 1, y1 - y0 + 1);
                for (int y = y0; y <= y1; ++y) {
                    for (int x = x0; x <= x1; ++x) {
                        cut.Set(x - x0, y - y0, full.At(x, y));
                    }
                }
                if (Pack(cut, g)) {
                    // The rendered box starts at the pen, or at minX when it reaches left of it.
                    g.left = x0 + std::min(0, m.minX);
                    g.top = face->Ascent() - y0;
                } else {
                    g.width = 0;
                    g.height = 0;
                }
            }
        }
    }
    return glyphs_.emplace(c, g).first->second;
}

} // namespace Engine::Gui
