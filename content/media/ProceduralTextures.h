#pragma once
/// Small pixel generators for our media: tileable value noise and a seeded hash, so the media
/// look the same on every run without touching the game's random source.

#include "engine/render/Image.h"

#include <cstdint>

namespace Halvex::Content {

/// A hash of (x, y, seed) in [0, 1).
float Hash01(std::int32_t x, std::int32_t y, std::uint32_t seed);

/// Tileable value noise: `size` × `size` grey pixels, `cells` lattice cells across, summed over
/// a few octaves; alpha is opaque.
Engine::Image ValueNoise(int size, int cells, std::uint32_t seed);

/// `a` to `b` by t in [0, 1].
Engine::Color Mix(const Engine::Color& a, const Engine::Color& b, float t);
/// Each component times `k` (alpha kept).
Engine::Color Scale(const Engine::Color& c, float k);

} // namespace Halvex::Content
