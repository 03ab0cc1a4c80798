#pragma once
/// What a screenshot of a football picture is checked for: colour counts by hue, the share of
/// grass in a region, and how far the picture is from one flat colour.

#include "engine/core/MathTypes.h"
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Halvex::Tests {

struct Hsv {
    float h; // degrees
    float s;
    float v;
};

inline Hsv ToHsv(Engine::Color32 c) {
    float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
    float mx = std::max({r, g, b});
    float mn = std::min({r, g, b});
    float d = mx - mn;
    float h = 0.0f;
    if (d > 0.0f) {
        if (mx == r) {
            h = 60.0f * std::fmod((g - b) / d, 6.0f);
        } else if (mx == g) {
            h = 60.0f * ((b - r) / d + 2.0f);
        } else {
            h = 60.0f * ((r - g) / d + 4.0f);
        }
    }
    if (h < 0.0f) {
        h += 360.0f;
    }
    return Hsv{h, mx > 0.0f ? d / mx : 0.0f, mx};
}

inline float HueDistance(float a, float b) {
    float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
}

/// Pixels of `img` (from row `firstRow` down) whose hue is within `hueTolerance` of
/// `reference`'s, saturated and bright enough to be that colour in light or shade.
inline int CountLike(const Engine::Image& img, const Engine::Color& reference, float hueTolerance,
                     int firstRow = 0) {
    Hsv want = ToHsv(Engine::Color32::FromColor(reference));
    int n = 0;
    for (int y = firstRow; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            Hsv p = ToHsv(img.At(x, y));
            if (p.s > 0.55f && p.v > 0.25f && HueDistance(p.h, want.h) < hueTolerance) {
                ++n;
            }
        }
    }
    return n;
}

/// Share (0..1) of every other pixel of the rectangle [x0, x1) × [y0, y1) that is grass green.
inline float GreenShare(const Engine::Image& img, int x0, int y0, int x1, int y1) {
    int green = 0;
    int total = 0;
    for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x < x1; x += 2) {
            Engine::Color32 c = img.At(x, y);
            green += (c.g > c.r + 20 && c.g > c.b + 20) ? 1 : 0;
            ++total;
        }
    }
    return total > 0 ? static_cast<float>(green) / static_cast<float>(total) : 0.0f;
}

/// Pixels within `reachX` across and `reachY` up or down of the screen point `p` (pixels from
/// the bottom-left) that differ by more than 24 levels between two pictures of one size.
inline int ChangedWithin(const Engine::Image& a, const Engine::Image& b, const Engine::Vector3& p, int reachX,
                         int reachY) {
    int n = 0;
    for (int dy = -reachY; dy <= reachY; ++dy) {
        for (int dx = -reachX; dx <= reachX; ++dx) {
            const int x = static_cast<int>(p.x) + dx;
            const int y = a.Height() - 1 - static_cast<int>(p.y) + dy;
            if (x < 0 || y < 0 || x >= a.Width() || y >= a.Height()) {
                continue;
            }
            const Engine::Color32 u = a.At(x, y);
            const Engine::Color32 v = b.At(x, y);
            n += std::abs(u.r - v.r) + std::abs(u.g - v.g) + std::abs(u.b - v.b) > 24 ? 1 : 0;
        }
    }
    return n;
}

/// Samples on a 9-pixel grid that differ clearly from the top-left pixel.
inline int DistinctSamples(const Engine::Image& img) {
    int distinct = 0;
    Engine::Color32 first = img.At(0, 0);
    for (int y = 0; y < img.Height(); y += 9) {
        for (int x = 0; x < img.Width(); x += 9) {
            Engine::Color32 c = img.At(x, y);
            distinct +=
                (std::abs(c.r - first.r) + std::abs(c.g - first.g) + std::abs(c.b - first.b) > 30) ? 1 : 0;
        }
    }
    return distinct;
}

} // namespace Halvex::Tests
