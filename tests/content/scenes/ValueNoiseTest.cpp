// The grass and stand noise: every pixel is the octave sum of the smoothed lattice hashes round
// it, on a lattice that wraps, whatever the image's size and cell count.

#include "content/media/ProceduralTextures.h"
#include "engine/core/Math.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

/// One pixel straight from the definition: each corner hashed where it is needed.
std::uint8_t NoiseAt(int x, int y, int size, int cells, std::uint32_t seed) {
    float sum = 0.0f;
    float weight = 0.0f;
    float amplitude = 1.0f;
    int c = cells;
    for (int octave = 0; octave < 4; ++octave, c *= 2, amplitude *= 0.5f) {
        const float fx = static_cast<float>(x) * c / size;
        const float fy = static_cast<float>(y) * c / size;
        const int x0 = static_cast<int>(std::floor(fx));
        const int y0 = static_cast<int>(std::floor(fy));
        float tx = fx - x0;
        float ty = fy - y0;
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        auto at = [&](int ix, int iy) {
            return Content::Hash01(((ix % c) + c) % c, ((iy % c) + c) % c, seed + static_cast<std::uint32_t>(octave));
        };
        const float v = Engine::LerpUnclamped(Engine::LerpUnclamped(at(x0, y0), at(x0 + 1, y0), tx),
                                              Engine::LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
        sum += v * amplitude;
        weight += amplitude;
    }
    return static_cast<std::uint8_t>(Engine::Clamp(sum / weight * 255.0f, 0.0f, 255.0f));
}

TEST(ValueNoise, EveryPixelIsTheOctaveSumOfItsLatticeCorners) {
    struct Case {
        int size;
        int cells;
        std::uint32_t seed;
    };
    // The shipped grass and stand noise, and sizes the lattice does not divide.
    const Case cases[] = {{256, 4, 7u}, {64, 4, 19u}, {50, 3, 5u}, {7, 5, 1u}, {1, 1, 0u}};
    for (const Case& k : cases) {
        const Engine::Image img = Content::ValueNoise(k.size, k.cells, k.seed);
        ASSERT_EQ(k.size, img.Width());
        ASSERT_EQ(k.size, img.Height());
        int wrong = 0;
        for (int y = 0; y < k.size; ++y) {
            for (int x = 0; x < k.size; ++x) {
                const Engine::Color32 p = img.At(x, y);
                const std::uint8_t want = NoiseAt(x, y, k.size, k.cells, k.seed);
                if (p.r != want || p.g != want || p.b != want || p.a != 255) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(0, wrong) << k.size << " px, " << k.cells << " cells, seed " << k.seed;
    }
}

} // namespace
} // namespace Halvex::Tests
