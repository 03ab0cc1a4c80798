/*
 * Turns a line of text into an image on the CPU. The font opens at a size derived from the image
 * height, a line that is too wide gets a smaller size, and the rendered surfaces are blended in,
 * outline first and fill on top. Drawing and the availability check share one font-opening step,
 * so a missing font gives both the same error.
 */
#include "engine/render/gl/TextRasterizer.h"

#include "engine/core/Math.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Engine::Detail {

bool EnsureFontLibrary(std::string* error) {
    // TTF_Init counts its calls, so it runs only while the count is zero; repeated calls here
    // leave the count at one.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        if (error != nullptr) {
            *error = std::string("the font library did not start: ") + TTF_GetError();
        }
        return false;
    }
    return true;
}

namespace {

struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct SurfaceFreer {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFreer>;

/// Blends the alpha coverage of a rendered text surface into `image` in `color`.
void Stamp(Image& image, SDL_Surface* surface, int left, int top, const Color& color) {
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return;
    }
    SDL_LockSurface(rgba.get());
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    Color32 c = Color32::FromColor(color);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, since a surface may pad them beyond four bytes a pixel.
        const std::uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) {
            // RGBA32 fixes the byte order on either endianness, so alpha is the fourth byte.
            int coverage = row[x * 4 + 3];
            if (coverage == 0) {
                continue;
            }
            Color32 src = c;
            // Adding 127 rounds to nearest: coverage 128 with colour alpha 128 gives 16511 / 255 =
            // 64.
            src.a = static_cast<std::uint8_t>((coverage * c.a + 127) / 255);
            image.Blend(left + x, top + y, src);
        }
    }
    SDL_UnlockSurface(rgba.get());
}

} // namespace

std::string FontFolder() {
    const char* dir = std::getenv("HALVEX_FONT_DIR");
    // A variable that is set but empty counts as unset.
    if (dir != nullptr && *dir != '\0') {
        return dir;
    }
    return "/usr/share/fonts/truetype/dejavu";
}

namespace {

/// The font a text of `desc` is drawn in, at its first size; null, with the reason in `error`,
/// when it does not open.
FontPtr OpenTextFont(const TextTextureDesc& desc, int height, int& size, std::string* error) {
    if (!EnsureFontLibrary(error)) {
        return nullptr;
    }
    std::string path = FontFolder() + (desc.bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    float scale = Clamp(desc.scale, 0.01f, 1.0f);
    // Height 64 at scale 0.5 opens size 32; tiny images still get size 4.
    size = std::max(4, static_cast<int>(std::lround(height * scale)));
    FontPtr font(TTF_OpenFont(path.c_str(), size));
    if (!font && error != nullptr) {
        *error = "cannot open the font " + path + ": " + TTF_GetError();
    }
    return font;
}

} // namespace

bool CanRasterizeText(const TextTextureDesc& desc, int height, std::string* error) {
    if (desc.text.empty()) {
        return true;
    }
    int size = 0;
    return OpenTextFont(desc, height, size, error) != nullptr;
}

Image RasterizeText(const TextTextureDesc& desc, int width, int height, std::string* error) {
    Image image(width, height);
    if (desc.text.empty() || image.IsEmpty()) {
        return image;
    }
    int size = 0;
    FontPtr font = OpenTextFont(desc, height, size, error);
    if (!font) {
        return Image();
    }
    int outline = std::max(0, desc.outlinePixels);
    // Shrink a line that is too wide until it fits, with a small margin.
    int textW = 0;
    int textH = 0;
    TTF_SizeUTF8(font.get(), desc.text.c_str(), &textW, &textH);
    // The room leaves out the outline on both sides and 1/32 of the width. Width 256 with outline
    // 2 leaves 244, so a 300-pixel line at size 48 drops to 39.
    int room = width - 2 * outline - width / 32;
    if (textW > room && textW > 0) {
        size = std::max(4, size * room / textW);
        TTF_SetFontSize(font.get(), size);
    }
    SDL_Color white{255, 255, 255, 255};
    SurfacePtr fill(TTF_RenderUTF8_Blended(font.get(), desc.text.c_str(), white));
    if (!fill) {
        if (error != nullptr) {
            *error = std::string("the text could not be drawn: ") + TTF_GetError();
        }
        return Image();
    }
    int left = (width - fill->w) / 2;
    int top = (height - fill->h) / 2;
    if (outline > 0) {
        // Set only after the fill is rendered, which must stay without an outline. The outlined
        // surface grows by this many pixels on each side, hence the shifted position below.
        TTF_SetFontOutline(font.get(), outline);
        SurfacePtr edge(TTF_RenderUTF8_Blended(font.get(), desc.text.c_str(), white));
        // If the outline fails to render, the fill is still drawn and no error is reported.
        if (edge) {
            Stamp(image, edge.get(), left - outline, top - outline, desc.outlineColor);
        }
    }
    Stamp(image, fill.get(), left, top, desc.color);
    return image;
}

} // namespace Engine::Detail
