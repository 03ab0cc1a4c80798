#include "content/media/ProceduralTextures.h"

#include "engine/core/Math.h"

#include <cmath>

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
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float sum = 0.0f;
            float weight = 0.0f;
            float amplitude = 1.0f;
            int c = cells;
            for (int octave = 0; octave < 4; ++octave, c *= 2, amplitude *= 0.5f) {
                float fx = static_cast<float>(x) * c / size;
                float fy = static_cast<float>(y) * c / size;
                int x0 = static_cast<int>(std::floor(fx));
                int y0 = static_cast<int>(std::floor(fy));
                float tx = fx - x0;
                float ty = fy - y0;
                tx = tx * tx * (3 - 2 * tx);
                ty = ty * ty * (3 - 2 * ty);
                auto at = [&](int ix, int iy) {
                    return Hash01(((ix % c) + c) % c, ((iy % c) + c) % c,
                                  seed + static_cast<std::uint32_t>(octave));
                };
                float v =
                    Engine::LerpUnclamped(Engine::LerpUnclamped(at(x0, y0), at(x0 + 1, y0), tx),
                                          Engine::LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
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
