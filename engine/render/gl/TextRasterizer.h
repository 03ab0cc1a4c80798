#pragma once
/// Text to pixels with SDL_ttf and the DejaVu fonts (private to engine/render).

#include "engine/render/Image.h"
#include "engine/render/TextTexture.h"

#include <string>

namespace Engine::Detail {

/// `desc.text` centred in a transparent `width` × `height` image. An empty image, with the
/// reason in `error`, when the font cannot be opened.
Image RasterizeText(const TextTextureDesc& desc, int width, int height, std::string* error);

/// Whether RasterizeText would find its font for `desc` at `height` (an empty text needs none);
/// false, with the reason in `error`, when the font cannot be opened. Draws nothing.
bool CanRasterizeText(const TextTextureDesc& desc, int height, std::string* error);

/// Starts SDL_ttf once; false, with the reason in `error`, when it cannot start.
bool EnsureFontLibrary(std::string* error);

/// The folder of the DejaVu fonts: HALVEX_FONT_DIR when set, else the Debian folder.
std::string FontFolder();

} // namespace Engine::Detail
