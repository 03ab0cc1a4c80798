#pragma once
/// The triangles one graphic contributes, in its rect transform's local units, before the
/// canvas moves them into screen pixels. Reused between builds, so a rebuild allocates only
/// when a screen grows.

#include "engine/core/MathTypes.h"
#include "engine/render/Image.h"
#include "engine/render/UiDrawList.h"

#include <cstdint>
#include <vector>

namespace Engine::Gui {

struct UiMesh {
    /// Positions in local units; colours already multiplied by the graphic's colour.
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    /// A quad from local (x0, y0)–(x1, y1) with uv (u0, v0)–(u1, v1), one colour.
    void AddQuad(const Vector2& p0, const Vector2& p1, const Vector2& uv0, const Vector2& uv1, Color32 c) {
        auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back(Vertex(p0.x, p0.y, uv0.x, uv0.y, c));
        vertices.push_back(Vertex(p0.x, p1.y, uv0.x, uv1.y, c));
        vertices.push_back(Vertex(p1.x, p1.y, uv1.x, uv1.y, c));
        vertices.push_back(Vertex(p1.x, p0.y, uv1.x, uv0.y, c));
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
        auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back(a);
        vertices.push_back(b);
        vertices.push_back(c);
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }
    static UiVertex Vertex(float x, float y, float u, float v, Color32 c) {
        UiVertex out;
        out.position = Vector2(x, y);
        out.uv = Vector2(u, v);
        out.r = c.r;
        out.g = c.g;
        out.b = c.b;
        out.a = c.a;
        return out;
    }
};

} // namespace Engine::Gui
