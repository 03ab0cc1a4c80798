#pragma once
/// A team's flag as a texture: the pattern its logo names ("Flags/" + Plain, Bicolour,
/// Tricolour, Cross, Diagonal or Band) in the logo's two colours. An unknown pattern draws
/// plain.

#include <memory>

namespace Engine {
class Image;
class Texture;
} // namespace Engine
namespace Halvex::Database {
class LogoEntry;
}

namespace Halvex::UI::MatchThemes {

inline constexpr int FLAG_TEXTURE_WIDTH = 96;
inline constexpr int FLAG_TEXTURE_HEIGHT = 64;

Engine::Image TeamFlagImage(const Database::LogoEntry& logo);
std::shared_ptr<Engine::Texture> TeamFlagTexture(const Database::LogoEntry& logo);

} // namespace Halvex::UI::MatchThemes
