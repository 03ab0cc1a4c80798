/*
 * Adds tinted, shifted copies of a graphic's triangles to its mesh. ModifyMesh passes one offset
 * to DrawUnder, which rebuilds the mesh with the copies first and the original last; setters ask
 * for a redraw only on a real change.
 */
#include "engine/gui/Shadow.h"

#include "engine/render/Image.h"

#include <cmath>
#include <vector>

namespace Engine::Gui {

namespace {

/// The graphic's own triangles while the copies go under them (kept between builds).
UiMesh& Scratch() {
    // One buffer serves all shadows, so two builds must not overlap; reuse saves allocations.
    static UiMesh scratch;
    return scratch;
}

} // namespace

void Shadow::SetEffectColor(const Color& color) {
    if (color != color_) {
        color_ = color;
        Redraw();
    }
}

void Shadow::SetEffectDistance(const Vector2& distance) {
    if (std::isfinite(distance.x) && std::isfinite(distance.y) && distance != distance_) {
        distance_ = distance;
        Redraw();
    }
}

void Shadow::SetUseGraphicAlpha(bool on) {
    if (on != useGraphicAlpha_) {
        useGraphicAlpha_ = on;
        Redraw();
    }
}

void Shadow::DrawUnder(UiMesh& mesh, const Vector2* offsets, int count) const {
    if (mesh.indices.empty()) {
        return;
    }
    UiMesh& original = Scratch();
    original.vertices.assign(mesh.vertices.begin(), mesh.vertices.end());
    original.indices.assign(mesh.indices.begin(), mesh.indices.end());
    mesh.Clear();
    const Color32 c = Color32::FromColor(color_);
    // The extra last pass adds the original unchanged, so it is drawn over its copies.
    for (int k = 0; k <= count; ++k) {
        const bool copy = k < count;
        auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (UiVertex v : original.vertices) {
            if (copy) {
                v.position += offsets[k];
                // Multiplies the alphas with rounding: 128 and 128 give 16511 / 255 = 64.
                v.a = useGraphicAlpha_ ? static_cast<std::uint8_t>((c.a * v.a + 127) / 255) : c.a;
                v.r = c.r;
                v.g = c.g;
                v.b = c.b;
            }
            mesh.vertices.push_back(v);
        }
        for (std::uint32_t i : original.indices) {
            // Indices are shifted to their own pass's vertices: with 4 vertices and one copy, the
            // original's start at 4.
            mesh.indices.push_back(base + i);
        }
    }
}

void Shadow::ModifyMesh(UiMesh& mesh) const {
    DrawUnder(mesh, &distance_, 1);
}

} // namespace Engine::Gui
