#pragma once
/// Where the developer tools write: the game's data folder (the folder of its preference file),
/// and only there.

#include <filesystem>
#include <optional>
#include <string_view>

namespace Engine {
class Object;
}

namespace Halvex::Graphics::DevTools {

/// The game's data folder.
std::filesystem::path DataFolder();

/// `relative` (authored data, "Arts/screen.png") under `folder`, or none when it would lead out
/// of it: an absolute path or one whose ".." climbs above the folder. A leading "/" reads as
/// the folder itself ("/SCreen.png" is `folder`/SCreen.png), as the tools' texts join it.
std::optional<std::filesystem::path> JoinInside(const std::filesystem::path& folder,
                                                std::string_view relative);

/// Draws the main camera at `scale` times the screen's size and writes it as a PNG file at
/// `relative` inside the data folder, making its folders. False (with an error logged) when the
/// path leads out of the folder, nothing could be drawn or the file could not be written.
bool SaveScreenshot(std::string_view relative, int scale, Engine::Object* owner);

} // namespace Halvex::Graphics::DevTools
