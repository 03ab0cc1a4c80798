#pragma once
/// The crest shapes of the team logos: masks that the logo material fills with a team's two
/// colours. Each is a generated texture by reference key, "Logos/" + the shape's name, as the
/// team database writes it.
///
/// Mask channels: red is the share of the first colour (the crest's field), green the share of
/// the second (its rim and band), blue the share of white (the centre dot); alpha the coverage.

#include "engine/render/Image.h"

#include <array>
#include <string_view>

namespace Halvex::Content {

inline constexpr std::array<std::string_view, 8> LOGO_SHAPES = {"Shield", "Circle",  "Diamond", "Star",
                                                                 "Hexagon", "Crown", "Pennant", "Castle"};

/// The `size` × `size` mask of a shape of LOGO_SHAPES (an unknown name draws a circle).
Engine::Image MakeLogoMask(std::string_view shape, int size);

/// Registers "Logos/<shape>" for every shape (again: replaces them).
void RegisterLogoMedia();

} // namespace Halvex::Content
