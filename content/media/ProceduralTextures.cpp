#include "content/media/ProceduralTextures.h"

#include "engine/core/Math.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace Halvex::Content {

float Hash01(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

Engine::Image ValueNoise(int size, int cells, std::uint32_t seed) {
    Engine::Image img(size, size);
    if (size <= 0 || cells <= 0) {
        return img;
    }
    constexpr int OCTAVES = 4;
    // Every pixel of a row shares its lattice row, and every lattice corner is shared by the
    // pixels of four cells: the corners' hashes are made once per octave into a table, and each
    // pixel column's cell and smoothed offset once per octave (rows use the same ones, the image
    // being square). The pixels are the same as hashing every corner at every pixel.
    struct Axis {
        int cell;
        int next;
        float t;
    };
    std::vector<Axis> axes(static_cast<size_t>(OCTAVES * size));
    std::vector<std::vector<float>> corners(OCTAVES);
    int c = cells;
    for (int octave = 0; octave < OCTAVES; ++octave, c *= 2) {
        std::vector<float>& table = corners[static_cast<size_t>(octave)];
        table.resize(static_cast<size_t>(c) * static_cast<size_t>(c));
        for (int iy = 0; iy < c; ++iy) {
            for (int ix = 0; ix < c; ++ix) {
                table[static_cast<size_t>(iy * c + ix)] = Hash01(ix, iy, seed + static_cast<std::uint32_t>(octave));
            }
        }
        for (int i = 0; i < size; ++i) {
            const float f = static_cast<float>(i) * c / size;
            const int i0 = static_cast<int>(std::floor(f));
            float t = f - i0;
            t = t * t * (3 - 2 * t);
            axes[static_cast<size_t>(octave * size + i)] = Axis{((i0 % c) + c) % c, ((i0 + 1) % c + c) % c, t};
        }
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float sum = 0.0f;
            float weight = 0.0f;
            float amplitude = 1.0f;
            c = cells;
            for (int octave = 0; octave < OCTAVES; ++octave, c *= 2, amplitude *= 0.5f) {
                const Axis& ax = axes[static_cast<size_t>(octave * size + x)];
                const Axis& ay = axes[static_cast<size_t>(octave * size + y)];
                const float* table = corners[static_cast<size_t>(octave)].data();
                const float* row0 = table + static_cast<ptrdiff_t>(ay.cell) * c;
                const float* row1 = table + static_cast<ptrdiff_t>(ay.next) * c;
                float v = Engine::LerpUnclamped(Engine::LerpUnclamped(row0[ax.cell], row0[ax.next], ax.t),
                                                Engine::LerpUnclamped(row1[ax.cell], row1[ax.next], ax.t), ay.t);
                sum += v * amplitude;
                weight += amplitude;
            }
            auto g = static_cast<std::uint8_t>(Engine::Clamp(sum / weight * 255.0f, 0.0f, 255.0f));
            img.Set(x, y, Engine::Color32{g, g, g, 255});
        }
    }
    return img;
}

Engine::Color Mix(const Engine::Color& a, const Engine::Color& b, float t) {
    return Engine::Color{Engine::Lerp(a.r, b.r, t), Engine::Lerp(a.g, b.g, t), Engine::Lerp(a.b, b.b, t),
                         Engine::Lerp(a.a, b.a, t)};
}

Engine::Color Scale(const Engine::Color& c, float k) {
    return Engine::Color{c.r * k, c.g * k, c.b * k, c.a};
}

} // namespace Halvex::Content
