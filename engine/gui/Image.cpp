/*
 * Turns a sprite, or a plain colour when there is none, into quads and triangles for the UI mesh.
 * The setters only store a value and mark the graphic dirty when it really changed; PopulateMesh
 * later reads those fields and picks the simple, sliced or filled builder by type. The builders
 * are const and work from the current rect, so they keep no state between rebuilds.
 */
#include "engine/gui/Image.h"

#include "engine/gui/RectTransform.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine::Gui {

namespace {

constexpr float TWO_PI = 6.28318530718f;

} // namespace

// Compares pointers, so changing the contents of the same shared sprite marks nothing dirty here.
// A new sprite dirties the layout, because PreferredSize is read from it.
void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite != sprite_) {
        sprite_ = std::move(sprite);
        SetLayoutDirty();
    }
}

void Image::SetType(ImageType type) {
    if (type != type_) {
        type_ = type;
        SetVerticesDirty();
    }
}

void Image::SetFillMethod(FillMethod method) {
    if (method != fillMethod_) {
        fillMethod_ = method;
        SetVerticesDirty();
    }
}

void Image::SetFillOrigin(FillOrigin origin) {
    if (origin != fillOrigin_) {
        fillOrigin_ = origin;
        SetVerticesDirty();
    }
}

void Image::SetFillClockwise(bool on) {
    if (on != fillClockwise_) {
        fillClockwise_ = on;
        SetVerticesDirty();
    }
}

void Image::SetFillAmount(float amount) {
    // NaN would pass through the clamp and differ from every stored value, so it is refused before
    // either step.
    if (!std::isfinite(amount)) {
        return;
    }
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount != fillAmount_) {
        fillAmount_ = amount;
        SetVerticesDirty();
    }
}

void Image::SetFillCenter(bool on) {
    if (on != fillCenter_) {
        fillCenter_ = on;
        SetVerticesDirty();
    }
}

Vector2 Image::PreferredSize() const {
    return sprite_ ? sprite_->Size() : Vector2(0.0f);
}

// The sprite's texture wins over the material's; with neither, an empty reference is returned.
TextureRef Image::MainTexture() const {
    if (sprite_ && sprite_->texture) {
        return TextureRef(sprite_->texture);
    }
    if (const Material* m = GetMaterial()) {
        return m->MainTexture();
    }
    return TextureRef();
}

void Image::PopulateMesh(UiMesh& mesh) const {
    Color32 c = VertexColor();
    switch (type_) {
    case ImageType::Sliced:
        // Without a sprite or a border there is nothing to slice, so the image falls through to
        // the simple quad. This test is also what lets PopulateSliced use the sprite without
        // checking it.
        if (sprite_ && sprite_->border != Vector4(0.0f)) {
            PopulateSliced(mesh, c);
            return;
        }
        break;
    case ImageType::Filled:
        PopulateFilled(mesh, c);
        return;
    case ImageType::Simple:
        break;
    }
    PopulateSimple(mesh, c);
}

void Image::PopulateSimple(UiMesh& mesh, Color32 c) const {
    RectTransform* rt = GetRectTransform();
    if (rt == nullptr) {
        return;
    }
    Rect r = rt->GetRect();
    Rect uv = sprite_ ? sprite_->UvRect() : Rect{0.0f, 0.0f, 1.0f, 1.0f};
    mesh.AddQuad(r.Min(), r.Max(), uv.Min(), uv.Max(), c);
}

void Image::PopulateSliced(UiMesh& mesh, Color32 c) const {
    RectTransform* rt = GetRectTransform();
    if (rt == nullptr) {
        return;
    }
    const Rect r = rt->GetRect();
    const Rect uv = sprite_->UvRect();
    const Rect px = sprite_->PixelRect();
    const Vector4 b = sprite_->border; // left, bottom, right, top (pixels)
    const float ppu = sprite_->pixelsPerUnit;
    // Borders in local units, shrunk together when the rect is smaller than both of them.
    float l = b.x / ppu;
    float bo = b.y / ppu;
    float ri = b.z / ppu;
    float t = b.w / ppu;
    // For example, borders of 30 and 10 in a rect 20 wide give k = 0.5 and become 15 and 5, which
    // leaves the middle column no width. The sum is checked above zero to keep the division valid.
    if (l + ri > r.width && l + ri > 0.0f) {
        float k = r.width / (l + ri);
        l *= k;
        ri *= k;
    }
    if (bo + t > r.height && bo + t > 0.0f) {
        float k = r.height / (bo + t);
        bo *= k;
        t *= k;
    }
    const std::array<float, 4> xs{r.x, r.x + l, r.XMax() - ri, r.XMax()};
    const std::array<float, 4> ys{r.y, r.y + bo, r.YMax() - t, r.YMax()};
    // Texture coordinates per sprite pixel. The inner uvs use the full pixel borders even when the
    // drawn borders were shrunk, so a shrunk corner still shows its whole part of the sprite.
    const float du = px.width > 0.0f ? uv.width / px.width : 0.0f;
    const float dv = px.height > 0.0f ? uv.height / px.height : 0.0f;
    const std::array<float, 4> us{uv.x, uv.x + b.x * du, uv.XMax() - b.z * du, uv.XMax()};
    const std::array<float, 4> vs{uv.y, uv.y + b.y * dv, uv.YMax() - b.w * dv, uv.YMax()};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter_) {
                continue;
            }
            // A missing border or a fully shrunk middle gives a part without area, which is left
            // out of the mesh.
            if (xs[x + 1] - xs[x] <= 0.0f || ys[y + 1] - ys[y] <= 0.0f) {
                continue;
            }
            mesh.AddQuad(Vector2(xs[x], ys[y]), Vector2(xs[x + 1], ys[y + 1]), Vector2(us[x], vs[y]),
                         Vector2(us[x + 1], vs[y + 1]), c);
        }
    }
}

void Image::PopulateFilled(UiMesh& mesh, Color32 c) const {
    RectTransform* rt = GetRectTransform();
    if (rt == nullptr || fillAmount_ <= 0.0f) {
        return;
    }
    const Rect r = rt->GetRect();
    const Rect uv = sprite_ ? sprite_->UvRect() : Rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Maps a point of the rect to the sprite's uv at that place, so a partial fill cuts the sprite
    // off instead of squeezing it. A rect without width or height uses fraction 0 rather than
    // dividing by zero.
    auto uvAt = [&](const Vector2& p) {
        float fx = r.width > 0.0f ? (p.x - r.x) / r.width : 0.0f;
        float fy = r.height > 0.0f ? (p.y - r.y) / r.height : 0.0f;
        return Vector2(uv.x + fx * uv.width, uv.y + fy * uv.height);
    };
    const float f = fillAmount_;
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        Vector2 p0 = r.Min();
        Vector2 p1 = r.Max();
        int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        float len = (p1[axis] - p0[axis]) * f;
        // Origin 1 keeps the far edge fixed, and any other value keeps the near edge. With x from
        // 0 to 200, amount 0.25 and origin 1, the quad runs from 150 to 200 and its uvs from 0.75
        // to 1 of the sprite's width.
        if (fillOrigin_ == 1) {
            p0[axis] = p1[axis] - len;
        } else {
            p1[axis] = p0[axis] + len;
        }
        mesh.AddQuad(p0, p1, uvAt(p0), uvAt(p1), c);
        return;
    }
    // Radial: a fan from the centre, swept from the origin's edge through the corners passed.
    const Vector2 centre = r.Center();
    const float hw = r.width * 0.5f;
    const float hh = r.height * 0.5f;
    if (hw <= 0.0f || hh <= 0.0f) {
        return;
    }
    // Angles clockwise from straight up.
    auto edgePoint = [&](float a) {
        // Follows the direction until it meets a side: tx is the distance to the left or right
        // side, ty to the top or bottom, and the nearer one is hit first. A direction almost
        // parallel to a side gets a huge distance instead of a division by nearly zero.
        Vector2 d(std::sin(a), std::cos(a));
        float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
        float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    // Indexed by fill origin: bottom is half a turn from the top, right a quarter, top zero and
    // left three quarters. The clamp below keeps an origin outside 0 to 3 inside the table.
    static const float ORIGIN_ANGLE[] = {TWO_PI * 0.5f, TWO_PI * 0.25f, 0.0f, TWO_PI * 0.75f};
    const float start = ORIGIN_ANGLE[std::clamp(fillOrigin_, 0, 3)];
    const float sweep = f * TWO_PI * (fillClockwise_ ? 1.0f : -1.0f);
    // Angle from straight up to the top right corner; the others follow by symmetry. A square
    // gives 45, 135, 225 and 315 degrees.
    const float cornerA = std::atan2(hw, hh);
    const std::array<float, 4> corners{cornerA, TWO_PI * 0.5f - cornerA, TWO_PI * 0.5f + cornerA, TWO_PI - cornerA};
    // Points along the sweep, as distances from its start: 0, every corner inside it, its end.
    const float total = std::fabs(sweep);
    std::array<float, 6> along{};
    int count = 0;
    along[count++] = 0.0f;
    for (float corner : corners) {
        float rel = fillClockwise_ ? corner - start : start - corner;
        // The difference can be negative, so two full turns are added before fmod, giving a
        // distance from 0 up to one turn in the sweep's direction.
        rel = std::fmod(rel + 2.0f * TWO_PI, TWO_PI);
        // Corners passed by the sweep need a point of their own, or the triangle's straight edge
        // would cut them off. Those at either end are skipped, since they would only add a
        // triangle without area.
        if (rel > 1e-5f && rel < total - 1e-5f) {
            along[count++] = rel;
        }
    }
    // At most four corners: a plain insertion sort.
    for (int i = 2; i < count; ++i) {
        // Index 0 holds the start and is not moved. Sorting is needed because corners are visited
        // by absolute angle: clockwise from the bottom of a square, their distances come out as
        // 225, 315, 45 and 135 degrees.
        for (int j = i; j > 1 && along[j - 1] > along[j]; --j) {
            std::swap(along[j - 1], along[j]);
        }
    }
    // Start, up to four corners and the end fill at most the six slots.
    along[count++] = total;
    std::array<float, 6> angles{};
    for (int i = 0; i < count; ++i) {
        angles[i] = fillClockwise_ ? start + along[i] : start - along[i];
    }
    UiVertex middle = UiMesh::Vertex(centre.x, centre.y, uvAt(centre).x, uvAt(centre).y, c);
    // Each neighbouring pair of points makes one triangle with the centre. A quarter turn from the
    // top of a square has points at 0, 45 and 90 degrees, so two triangles.
    for (int i = 0; i + 1 < count; ++i) {
        Vector2 a = edgePoint(angles[i]);
        Vector2 b = edgePoint(angles[i + 1]);
        Vector2 ua = uvAt(a);
        Vector2 ub = uvAt(b);
        mesh.AddTriangle(middle, UiMesh::Vertex(a.x, a.y, ua.x, ua.y, c), UiMesh::Vertex(b.x, b.y, ub.x, ub.y, c));
    }
}

} // namespace Engine::Gui
