#pragma once
/// The shaders of our procedural media: mown grass, goal nets, the player's body (skin and
/// shirt lettering), ground overlays and the markings. Registered once, on first use.

#include <string_view>

namespace Halvex::Content {

namespace MediaShaders {
/// Grass with mowing stripes across the length: _Color, _StripeColor, _StripeWidth,
/// _StripeOrigin (x), _NoiseTex, _NoiseScale. For a flat mesh lying on level ground (its normal straight up).
inline constexpr std::string_view GRASS = "Halvex/Grass";
/// The soft shadow on the ground right under the ball, fading as it rises: a square that its
/// vertex shader lays round the foot of the global _BallPosition wherever its mesh stands
/// (the corners are its texture coordinates), so the pixels far from the ball cost nothing.
/// Give it a mesh as large as the ground the ball can reach, so it is culled only with that.
inline constexpr std::string_view CONTACT_SHADOW = "Halvex/ContactShadow";
/// Painted lines on the grass: lit, pulled towards the camera, casting nothing. Each vertex
/// carries in its second texture coordinates its offset (x, z) from the middle of its line;
/// a line narrower on the screen than _MinLinePixels is widened about its middle to that, with
/// the main camera's size in pixels read from the global SCREEN_PIXELS (x, y).
inline constexpr std::string_view MARKINGS = "Halvex/Markings";
inline constexpr const char* SCREEN_PIXELS = "_ScreenPixels";
/// A goal net: a see-through mesh of _CellSize cells with lines _LineWidth wide in _Color,
/// double-sided; the global _NetsFactor bulges it outwards around the global _BallPosition.
inline constexpr std::string_view NET = "Halvex/Net";
/// The player's body: skin in _SkinColor where the vertex colour's red is set; the shirt
/// number (_PlayerNumberRenderTexture) where green is set and the name
/// (_PlayerNameRenderTexture) where blue is set, at the second texture coordinates, both
/// tinted by _LetteringColor (white keeps the text textures' own colour).
inline constexpr std::string_view PLAYER_BODY = "Halvex/PlayerBody";
/// Unlit flat marks on the ground (selection rings): _Color, pulled towards the camera.
inline constexpr std::string_view GROUND_OVERLAY = "Halvex/GroundOverlay";
/// Flags on poles, lit on both faces. A vertex's colour alpha says how much of it is cloth: the
/// cloth takes its colour from _MainTex (at its texture coordinates) and waves about its rest
/// plane as its second texture coordinates say (x: metres from the pole, y: the flag's own
/// phase), the wave's amplitude a metre, speed (radians a game second) and wavenumber (radians
/// a metre) in _Wave; the cloth must run along cross(up, its normal), away from the pole. The
/// rest (the pole) is drawn in its vertex colour and stands still. Both times _Color.
inline constexpr std::string_view FLAG = "Halvex/Flag";
/// Advertising boards: _Color background, _TextColor lettering where _MainTex (a text
/// texture) has coverage; _Glow blends from lit (0) to self-lit (1).
inline constexpr std::string_view AD_BOARD = "Halvex/AdBoard";
} // namespace MediaShaders

/// Registers the shaders above (once; later calls do nothing).
void RegisterMediaShaders();

} // namespace Halvex::Content
