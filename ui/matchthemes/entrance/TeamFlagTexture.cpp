/*
 * Draws a team's flag pixel by pixel from the pattern name and two colours of its logo, then wraps
 * the image in a texture. TeamFlagImage starts from a sheet of the first colour and asks
 * SecondColour which pixels to overpaint. TeamFlagTexture uploads the result under the logo's full
 * flag name, and builds a new texture on every call.
 */
#include "ui/matchthemes/entrance/TeamFlagTexture.h"

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "framework/database/LogoEntry.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace Halvex::UI::MatchThemes {

namespace {

constexpr std::string_view FLAG_FOLDER = "Flags/";

/// Whether pixel (x, y) of a w × h flag takes the second colour.
bool SecondColour(std::string_view pattern, int x, int y, int w, int h) {
    if (pattern == "Bicolour") {
        return x >= w / 2;
    }
    if (pattern == "Tricolour") {
        // At 96 pixels wide the middle stripe is x 32 to 63.
        return x >= w / 3 && x < 2 * w / 3;
    }
    if (pattern == "Cross") {
        // The upright sits a third of the way along, not in the centre: on 96 × 64, x 25 to 39,
        // crossed by y 25 to 39.
        return std::abs(x - w / 3) < w / 12 || std::abs(y - h / 2) < h / 8;
    }
    if (pattern == "Diagonal") {
        // Compares x / w with y / h by cross-multiplying, which avoids integer division rounding
        // both to 0.
        return x * h > y * w;
    }
    if (pattern == "Band") {
        return y >= h / 3 && y < 2 * h / 3;
    }
    return false;
}

} // namespace

Engine::Image TeamFlagImage(const Database::LogoEntry& logo) {
    std::string_view pattern = logo.TeamFlag;
    // A name without the folder prefix is matched as it stands.
    if (pattern.starts_with(FLAG_FOLDER)) {
        pattern.remove_prefix(FLAG_FOLDER.size());
    }
    const Engine::Color32 first = Engine::Color32::FromColor(logo.TeamLogoColor1);
    const Engine::Color32 second = Engine::Color32::FromColor(logo.TeamLogoColor2);
    Engine::Image image(FLAG_TEXTURE_WIDTH, FLAG_TEXTURE_HEIGHT, first);
    for (int y = 0; y < FLAG_TEXTURE_HEIGHT; ++y) {
        for (int x = 0; x < FLAG_TEXTURE_WIDTH; ++x) {
            if (SecondColour(pattern, x, y, FLAG_TEXTURE_WIDTH, FLAG_TEXTURE_HEIGHT)) {
                image.Set(x, y, second);
            }
        }
    }
    return image;
}

std::shared_ptr<Engine::Texture> TeamFlagTexture(const Database::LogoEntry& logo) {
    return Engine::Texture::Create(TeamFlagImage(logo), Engine::TextureWrap::Clamp,
                                   Engine::TextureFilter::Bilinear, logo.TeamFlag);
}

} // namespace Halvex::UI::MatchThemes
