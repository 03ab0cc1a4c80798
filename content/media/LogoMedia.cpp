/*
 * Draws each crest by point sampling instead of rasterising edges. ShapeOf turns a name into a
 * yes-or-no test for a point, MakeLogoMask puts a grid of points in each pixel through that test
 * and sorts the hits into rim, dot, band and field, and RegisterLogoMedia gives the catalogue a
 * function per shape that draws the mask and wraps it in a clamped texture. Everything before the
 * pixel loop works in crest coordinates, -1 to 1 with y up, so a shape is independent of the
 * mask's size.
 */
#include "content/media/LogoMedia.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Halvex::Content {

namespace {

constexpr int LOGO_SIZE = 128;
/// The field sits inside a rim of this share of the crest's size.
constexpr float FIELD_SCALE = 0.84f;
// In crest coordinates, which span 2 across the mask: 0.22 of height is about 14 of 128 pixels.
constexpr float BAND_HALF_HEIGHT = 0.11f;
// Larger than the band's half height, so the dot bulges out above and below the band.
constexpr float DOT_RADIUS = 0.2f;
// Per axis: 4 × 4 = 16 points a pixel, so coverage moves in steps of 1/16.
constexpr int SUPERSAMPLES = 4;

struct Point {
    float x;
    float y;
};

// Even-odd rule: each edge crossed to the right of the point flips the answer, so concave outlines
// work and the winding does not matter. Comparing both ends with the same strict test counts a
// shared corner once and skips level edges, which also keeps the division from meeting zero.
bool InPolygon(const std::vector<Point>& polygon, float x, float y) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// Corners run clockwise from straight up, `turn` being in radians. A positive `inner` puts a notch
// between each two corners: 5 corners give 10 points 36 degrees apart, the odd ones at the inner
// radius. Zero gives the plain polygon.
std::vector<Point> Regular(int corners, float outer, float inner, float turn) {
    std::vector<Point> out;
    const int points = inner > 0.0f ? corners * 2 : corners;
    for (int i = 0; i < points; ++i) {
        const float r = inner > 0.0f && i % 2 == 1 ? inner : outer;
        const float a = turn + 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
        out.push_back({r * std::sin(a), r * std::cos(a)});
    }
    return out;
}

/// Whether (x, y), in [-1, 1] with y up, lies inside the shape.
using Inside = std::function<bool(float, float)>;

// The polygon lives inside the returned function, so it outlasts this call and is built once per
// mask, not once per sample. "Circle" has no branch of its own and takes the final return.
Inside ShapeOf(std::string_view shape) {
    if (shape == "Shield") {
        return [](float x, float y) {
            if (y > 0.86f || std::abs(x) > 0.78f) {
                return false;
            }
            if (y >= 0.1f) {
                return true;
            }
            // Below y = 0.1 the sides close in half an ellipse as wide as the straight part, so
            // they join without a step; its lowest point is 0.1 - 1.02 = -0.92.
            const float u = x / 0.78f;
            const float v = (y - 0.1f) / 1.02f;
            return u * u + v * v < 1.0f;
        };
    }
    if (shape == "Diamond") {
        return [](float x, float y) { return std::abs(x) / 0.8f + std::abs(y) / 0.95f < 1.0f; };
    }
    if (shape == "Star") {
        return [polygon = Regular(5, 0.97f, 0.45f, 0.0f)](float x, float y) { return InPolygon(polygon, x, y); };
    }
    if (shape == "Hexagon") {
        return [polygon = Regular(6, 0.93f, 0.0f, 0.0f)](float x, float y) { return InPolygon(polygon, x, y); };
    }
    if (shape == "Crown") {
        return [polygon = std::vector<Point>{{-0.85f, -0.72f},
                                              {0.85f, -0.72f},
                                              {0.92f, 0.62f},
                                              {0.45f, 0.08f},
                                              {0.0f, 0.88f},
                                              {-0.45f, 0.08f},
                                              {-0.92f, 0.62f}}](float x, float y) { return InPolygon(polygon, x, y); };
    }
    if (shape == "Pennant") {
        return [polygon = std::vector<Point>{{-0.8f, 0.86f}, {0.8f, 0.86f}, {0.8f, -0.2f}, {0.0f, -0.95f}, {-0.8f, -0.2f}}](
                   float x, float y) { return InPolygon(polygon, x, y); };
    }
    if (shape == "Castle") {
        return [polygon = std::vector<Point>{{-0.85f, -0.85f}, {0.85f, -0.85f}, {0.85f, 0.78f}, {0.55f, 0.78f},
                                              {0.55f, 0.5f},   {0.18f, 0.5f},   {0.18f, 0.78f}, {-0.18f, 0.78f},
                                              {-0.18f, 0.5f},  {-0.55f, 0.5f},  {-0.55f, 0.78f}, {-0.85f, 0.78f}}](
                   float x, float y) { return InPolygon(polygon, x, y); };
    }
    return [](float x, float y) { return x * x + y * y < 0.92f * 0.92f; };
}

} // namespace

Engine::Image MakeLogoMask(std::string_view shape, int size) {
    const Inside inside = ShapeOf(shape);
    Engine::Image mask(size, size);
    const float samples = static_cast<float>(SUPERSAMPLES * SUPERSAMPLES);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float field = 0.0f;
            float rim = 0.0f;
            float white = 0.0f;
            for (int sy = 0; sy < SUPERSAMPLES; ++sy) {
                for (int sx = 0; sx < SUPERSAMPLES; ++sx) {
                    const float x = ((static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / SUPERSAMPLES) /
                                         static_cast<float>(size)) * 2.0f - 1.0f;
                    // Row 0 is the top of the crest, hence the flip of y.
                    const float y = 1.0f - ((static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / SUPERSAMPLES) /
                                            static_cast<float>(size)) * 2.0f;
                    if (!inside(x, y)) {
                        continue;
                    }
                    // Dividing the point by 0.84 tests it against the shape shrunk about the
                    // centre: the circle of radius 0.92 has its rim from about 0.77 outwards. This
                    // comes first so that the band stops at the rim, and the dot before the band
                    // so that it lies on top.
                    if (!inside(x / FIELD_SCALE, y / FIELD_SCALE)) {
                        rim += 1.0f;
                    } else if (x * x + y * y < DOT_RADIUS * DOT_RADIUS) {
                        white += 1.0f;
                    } else if (std::abs(y) < BAND_HALF_HEIGHT) {
                        rim += 1.0f;
                    } else {
                        field += 1.0f;
                    }
                }
            }
            const float covered = field + rim + white;
            if (covered == 0.0f) {
                continue;
            }
            // Colour is shared among the points that hit, alpha among all 16, so edges do not
            // darken. With 8 hits, 6 of rim and 2 of field, the pixel is red 0.25, green 0.75,
            // alpha 0.5.
            mask.Set(px, py,
                     Engine::Color32::FromColor(
                         Engine::Color{field / covered, rim / covered, white / covered, covered / samples}));
        }
    }
    return mask;
}

void RegisterLogoMedia() {
    for (std::string_view shape : LOGO_SHAPES) {
        const std::string name(shape);
        // The function holds its own copy of the name, because the loop's string ends with each
        // pass.
        Engine::AssetCatalogue::Register<Engine::Texture>("Logos/" + name, [name]() {
            return Engine::Texture::Create(MakeLogoMask(name, LOGO_SIZE), Engine::TextureWrap::Clamp,
                                           Engine::TextureFilter::Bilinear, "Logos/" + name);
        });
    }
}

} // namespace Halvex::Content
