#pragma once
/// An axis-aligned rectangle: position of its bottom-left corner and its size, in whatever
/// units its owner says (a rect transform's local units, screen pixels, ...).

#include "engine/core/MathTypes.h"

#include <algorithm>

namespace Engine::Gui {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges included.
    bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    /// The overlap of two rects (zero-sized where they do not meet).
    static Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::max(a.x, b.x);
        float y0 = std::max(a.y, b.y);
        float x1 = std::max(x0, std::min(a.XMax(), b.XMax()));
        float y1 = std::max(y0, std::min(a.YMax(), b.YMax()));
        return Rect{x0, y0, x1 - x0, y1 - y0};
    }
    static Rect FromMinMax(const Vector2& min, const Vector2& max) { return Rect{min.x, min.y, max.x - min.x, max.y - min.y}; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

/// Where text or a child sits inside a rect: upper row first, left to right.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// Horizontal share of the free space left of the content (0 left, 0.5 centre, 1 right).
inline float HorizontalShare(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
/// Vertical share of the free space above the content (0 top, 0.5 middle, 1 bottom).
inline float VerticalShareFromTop(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

} // namespace Engine::Gui
