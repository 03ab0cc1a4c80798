/*
 * Opens fonts through SDL_ttf and shares one face per file name and pixel size, held in a map for
 * the whole process. A style is first turned into a file name, then follows the same lookup as a
 * direct file request. An open face answers questions about its glyphs and renders them into
 * images whose alpha holds the coverage.
 */
#include "engine/render/FontFace.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/gl/TextRasterizer.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <map>
#include <utility>

namespace Engine {

// Defined here so that the header needs no SDL_ttf types.
struct FontFace::Handle {
    TTF_Font* font = nullptr;
};

namespace {

const char* StyleFile(FontStyle style) {
    switch (style) {
    case FontStyle::SansBold:
        return "DejaVuSans-Bold.ttf";
    case FontStyle::Mono:
        return "DejaVuSansMono.ttf";
    // Leaves the switch for the return below, which also covers values outside the enum.
    case FontStyle::Sans:
        break;
    }
    return "DejaVuSans.ttf";
}

std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>>& Faces() {
    // Never destroyed: the fonts stay open to the end of the process, past SDL_ttf's own end.
    static auto* faces = new std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>>();
    return *faces;
}

} // namespace

std::string FontFace::FontFolder() {
    return Detail::FontFolder();
}

std::shared_ptr<FontFace> FontFace::Get(FontStyle style, int pixelSize) {
    return GetFile(StyleFile(style), pixelSize);
}

std::shared_ptr<FontFace> FontFace::GetFile(const std::string& fileName, int pixelSize) {
    // Clamped before the key is made, so requests for sizes 2 and 4 share one face.
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto key = std::make_pair(fileName, pixelSize);
    auto it = Faces().find(key);
    if (it != Faces().end()) {
        return it->second;
    }
    std::string error;
    std::shared_ptr<FontFace> face;
    // SDL_ttf has to be initialised before a font can be opened; a failure here leaves `face` null
    // and takes the same path as a missing file.
    if (Detail::EnsureFontLibrary(&error)) {
        std::string path = FontFolder() + "/" + fileName;
        TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
        if (font != nullptr) {
            // The face takes over the handle and frees it in its destructor.
            face = std::make_shared<FontFace>(fileName, pixelSize, new Handle{font});
        } else {
            error = Format("cannot open {0}: {1}", path, TTF_GetError());
        }
    }
    if (!face) {
        // Keyed by file name alone, so a missing file is logged once, not once per size.
        Log::ErrorOnce("font-" + fileName, Format("[Font] {0}", error));
    }
    // A missing face is remembered too, so the error is not retried every call.
    Faces()[key] = face;
    return face;
}

FontFace::FontFace(std::string fileName, int pixelSize, Handle* handle)
    : fileName_(std::move(fileName)), pixelSize_(pixelSize), handle_(handle) {
    ascent_ = TTF_FontAscent(handle_->font);
    descent_ = TTF_FontDescent(handle_->font);
    lineSkip_ = TTF_FontLineSkip(handle_->font);
}

FontFace::~FontFace() {
    // Once SDL_ttf has shut down, closing a font is no longer valid, so then only the wrapper is
    // freed.
    if (TTF_WasInit() != 0) {
        TTF_CloseFont(handle_->font);
    }
    delete handle_;
}

bool FontFace::HasGlyph(char32_t codepoint) const {
    return TTF_GlyphIsProvided32(handle_->font, static_cast<Uint32>(codepoint)) != 0;
}

bool FontFace::Metrics(char32_t codepoint, GlyphMetrics& out) const {
    // Leaves `out` untouched for a missing glyph, rather than filling it from the font's
    // placeholder.
    if (!HasGlyph(codepoint)) {
        return false;
    }
    return TTF_GlyphMetrics32(handle_->font, static_cast<Uint32>(codepoint), &out.minX, &out.maxX, &out.minY,
                              &out.maxY, &out.advance) == 0;
}

int FontFace::Kerning(char32_t left, char32_t right) const {
    return TTF_GetFontKerningSizeGlyphs32(handle_->font, static_cast<Uint32>(left), static_cast<Uint32>(right));
}

Image FontFace::Rasterize(char32_t codepoint) const {
    if (!HasGlyph(codepoint)) {
        return Image();
    }
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(handle_->font, static_cast<Uint32>(codepoint), white);
    if (surface == nullptr) {
        return Image();
    }
    // A fixed R, G, B, A byte order, whatever SDL_ttf returned, is what lets the loop read alpha
    // at byte 3 of each pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) {
        return Image();
    }
    // At least one pixel each way, so a glyph without size differs from the empty image that means
    // missing or failed.
    Image image(std::max(1, rgba->w), std::max(1, rgba->h));
    SDL_LockSurface(rgba);
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch because they may be padded beyond four bytes per pixel. In a
        // row, x = 2 reads its alpha from byte 11.
        const std::uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) {
            image.Set(x, y, Color32{255, 255, 255, row[x * 4 + 3]});
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace Engine
