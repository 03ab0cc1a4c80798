/*
 * Collects vertices and indices for simple shapes and turns them into a Mesh. Shapes are computed
 * in local space; MakeVertex fills in the current colour and mapped coordinates, AddVertex applies
 * the current transform, and AddTriangle picks the winding from an outward direction. Transform,
 * colour and UV rectangle are therefore state that must be set before a shape is added, and
 * changing them leaves earlier vertices alone. Build cuts the index list at the recorded sub-mesh
 * starts and copies everything out, so the builder can go on being used.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace Engine {

namespace {

/// Two unit vectors perpendicular to `axis` and to each other.
std::pair<Vector3, Vector3> Perpendiculars(const Vector3& axis) {
    // The hint must not be parallel to the axis, or the cross product vanishes. For axis (0, 1, 0)
    // the hint is x, giving p = (0, 0, 1) and q = (1, 0, 0).
    Vector3 hint = std::fabs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    Vector3 p = Normalized(Cross(hint, axis));
    Vector3 q = Normalized(Cross(axis, p));
    return {p, q};
}

float Cosd(float degrees) {
    return static_cast<float>(std::cos(static_cast<double>(degrees) * DEG_TO_RAD));
}
float Sind(float degrees) {
    return static_cast<float>(std::sin(static_cast<double>(degrees) * DEG_TO_RAD));
}

} // namespace

MeshBuilder::MeshBuilder(std::string name) : name_(std::move(name)) {}

int MeshBuilder::BeginSubMesh() {
    // Only the start is stored; a sub-mesh ends where the next one begins, or at the last index.
    subMeshStarts_.push_back(static_cast<std::uint32_t>(indices_.size()));
    return CurrentSubMesh();
}

void MeshBuilder::SetTransform(const Matrix4& m) {
    transform_ = m;
    // The inverse transpose keeps normals perpendicular under uneven scale. Stretching x by 2
    // turns normal (1, 1, 0) into (0.5, 1, 0) and the surface direction (1, -1, 0) into (2, -1,
    // 0), whose dot product is still 0. The matrix must be invertible.
    normalMatrix_ = glm::transpose(glm::inverse(m));
}

Vector2 MeshBuilder::MapUv(const Vector2& uv) const {
    // The rectangle is an origin (x, y) and a size (z, w): with (0.5, 0, 0.5, 1), u = 0.5 becomes
    // 0.75.
    return Vector2(uvRect_.x + uv.x * uvRect_.z, uvRect_.y + uv.y * uvRect_.w);
}

// Position and normal stay local here, since AddVertex transforms them; doing it in both places
// would apply the transform twice.
Vertex MeshBuilder::MakeVertex(const Vector3& localPos, const Vector3& localNormal, const Vector2& uv) const {
    Vertex v;
    v.position = localPos;
    v.normal = localNormal;
    v.uv = MapUv(uv);
    v.color = color_;
    return v;
}

std::uint32_t MeshBuilder::AddVertex(Vertex v) {
    v.position = MultiplyPoint(transform_, v.position);
    // The w of 0 leaves translation out, and normalizing undoes any change of length from scaling.
    v.normal = Normalized(Vector3(normalMatrix_ * Vector4(v.normal, 0.0f)));
    vertices_.push_back(v);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::AddTriangleRaw(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& outward) {
    // The positions below are already transformed, so the outward direction has to be as well. Its
    // length does not matter, as only the sign of the dot product is used.
    Vector3 out = Vector3(normalMatrix_ * Vector4(outward, 0.0f));
    const Vector3& pa = vertices_[a].position;
    Vector3 n = Cross(vertices_[b].position - pa, vertices_[c].position - pa);
    // Swapping two corners reverses the winding. This also covers mirroring transforms, which turn
    // the cross product round but not the outward direction. A triangle of zero area gives 0 and
    // keeps its order.
    if (Dot(n, out) < 0.0f) {
        std::swap(b, c);
    }
    AddTriangleRaw(a, b, c);
}

void MeshBuilder::AddQuad(const Vector3& bl, const Vector3& tl, const Vector3& tr, const Vector3& br,
                          const Vector2* uv2) {
    // The corner order decides which way the quad faces: (0,0,0), (0,1,0), (1,1,0) gives normal
    // (0, 0, -1). Only the first three corners count, so the fourth should lie in their plane.
    Vector3 n = Normalized(Cross(tl - bl, tr - bl));
    const std::array<Vector3, 4> corners{bl, tl, tr, br};
    const std::array<Vector2, 4> uvs{Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)};
    std::uint32_t first = 0;
    for (int i = 0; i < 4; ++i) {
        Vertex v = MakeVertex(corners[i], n, uvs[i]);
        if (uv2 != nullptr) {
            // A non-null uv2 must point to four values in the order bl, tl, tr, br. They are
            // stored as given, without the UV rectangle.
            v.uv2 = uv2[i];
        }
        std::uint32_t id = AddVertex(v);
        if (i == 0) {
            first = id;
        }
    }
    // The four vertices were added one after another, so their indices follow on from the first.
    // Both triangles share the diagonal from bl to tr.
    AddTriangle(first, first + 1, first + 2, n);
    AddTriangle(first, first + 2, first + 3, n);
}

void MeshBuilder::AddBox(const Vector3& center, const Vector3& size) {
    Vector3 h = size * 0.5f;
    // AddTaperedBox takes the centres of the bottom and top faces, so the centre is moved by half
    // the height each way: for height 2, by 1.
    AddTaperedBox(center - Vector3(0, h.y, 0), Vector2(size.x, size.z), center + Vector3(0, h.y, 0),
                  Vector2(size.x, size.z));
}

void MeshBuilder::AddTaperedBox(const Vector3& bottom, const Vector2& bottomSize, const Vector3& top,
                                const Vector2& topSize) {
    // The sizes are extents along x and z, so the y of these vectors is a z distance.
    Vector2 hb = bottomSize * 0.5f;
    Vector2 ht = topSize * 0.5f;
    // Corners: b = bottom, t = top; x then z sign.
    auto B = [&](float sx, float sz) { return bottom + Vector3(sx * hb.x, 0, sz * hb.y); };
    auto T = [&](float sx, float sz) { return top + Vector3(sx * ht.x, 0, sz * ht.y); };
    // Seen from outside each side: bottom-left, top-left, top-right, bottom-right.
    AddQuad(B(-1, -1), T(-1, -1), T(1, -1), B(1, -1)); // front (−z)
    AddQuad(B(1, -1), T(1, -1), T(1, 1), B(1, 1));     // right (+x)
    AddQuad(B(1, 1), T(1, 1), T(-1, 1), B(-1, 1));     // back (+z)
    AddQuad(B(-1, 1), T(-1, 1), T(-1, -1), B(-1, -1)); // left (−x)
    // Listed so that the cross product in AddQuad points up; reversing the order would turn both
    // the normal and the winding inwards.
    AddQuad(T(-1, -1), T(-1, 1), T(1, 1), T(1, -1));   // top
    AddQuad(B(-1, 1), B(-1, -1), B(1, -1), B(1, 1));   // bottom
}

void MeshBuilder::AddCylinder(const Vector3& from, const Vector3& to, float r0, float r1, int segments,
                              bool caps, bool smooth) {
    segments = std::max(segments, 3);
    Vector3 axis = to - from;
    float length = Magnitude(axis);
    // Without length there is no axis to build around, and the divisions below would be by zero.
    if (length <= 0.0f) {
        return;
    }
    Vector3 d = axis / length;
    auto [p, q] = Perpendiculars(d);
    // The slope of a cone tilts its side normals towards the narrow end.
    float slope = (r0 - r1) / length;
    auto dirAt = [&](int i) {
        float a = 360.0f * static_cast<float>(i) / static_cast<float>(segments);
        return p * Cosd(a) + q * Sind(a);
    };
    for (int i = 0; i < segments; ++i) {
        Vector3 d0 = dirAt(i);
        Vector3 d1 = dirAt(i + 1);
        float u0 = static_cast<float>(i) / segments;
        float u1 = static_cast<float>(i + 1) / segments;
        // With r0 = 1, r1 = 0 and length 1 the slope is 1, so the normal leans 45 degrees towards
        // `to`. Equal radii give slope 0 and purely radial normals.
        Vector3 n0 = Normalized(d0 + d * slope);
        Vector3 n1 = Normalized(d1 + d * slope);
        if (!smooth) {
            // Flat shading gives both edges the normal of the middle of the side, so the light
            // does not vary around it.
            n0 = n1 = Normalized(Normalized(d0 + d1) + d * slope);
        }
        // Each side has four vertices of its own. That permits flat normals, and lets the last
        // side end at u = 1 while the first starts at u = 0 in the same place.
        std::uint32_t a = AddVertex(MakeVertex(from + d0 * r0, n0, Vector2(u0, 0)));
        std::uint32_t b = AddVertex(MakeVertex(to + d0 * r1, n0, Vector2(u0, 1)));
        std::uint32_t c = AddVertex(MakeVertex(to + d1 * r1, n1, Vector2(u1, 1)));
        std::uint32_t e = AddVertex(MakeVertex(from + d1 * r0, n1, Vector2(u1, 0)));
        Vector3 out = Normalized(d0 + d1);
        AddTriangle(a, b, c, out);
        AddTriangle(a, c, e, out);
    }
    if (caps) {
        // An end of radius 0 is a point and needs no cap. Caps bring their own vertices, which
        // keeps the rim a hard edge in the shading.
        if (r0 > 0.0f) {
            AddDisc(from, -d, r0, segments);
        }
        if (r1 > 0.0f) {
            AddDisc(to, d, r1, segments);
        }
    }
}

void MeshBuilder::AddSphere(const Vector3& center, float radius, int rings, int segments, bool smooth) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    auto point = [&](int ring, int seg) {
        // Ring 0 is the bottom pole and ring `rings` the top one: with 4 rings, ring 1 lies at -45
        // degrees.
        float lat = -90.0f + 180.0f * static_cast<float>(ring) / rings;
        float lon = 360.0f * static_cast<float>(seg) / segments;
        return Vector3(Cosd(lat) * Cosd(lon), Sind(lat), Cosd(lat) * Sind(lon));
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            std::array<Vector3, 4> dirs{point(r, s), point(r + 1, s), point(r + 1, s + 1), point(r, s + 1)};
            std::array<Vector2, 4> uvs{Vector2(float(s) / segments, float(r) / rings),
                                       Vector2(float(s) / segments, float(r + 1) / rings),
                                       Vector2(float(s + 1) / segments, float(r + 1) / rings),
                                       Vector2(float(s + 1) / segments, float(r) / rings)};
            // The mean direction of the four corners serves both as the normal for flat shading
            // and as the outward side for AddTriangle.
            Vector3 flat = Normalized(dirs[0] + dirs[1] + dirs[2] + dirs[3]);
            std::array<std::uint32_t, 4> ids{};
            for (int i = 0; i < 4; ++i) {
                ids[i] = AddVertex(MakeVertex(center + dirs[i] * radius, smooth ? dirs[i] : flat, uvs[i]));
            }
            if (r != 0) {
                AddTriangle(ids[0], ids[1], ids[2], flat);
            }
            if (r != rings - 1) {
                AddTriangle(ids[0], ids[2], ids[3], flat);
            }
        }
    }
}

void MeshBuilder::AddIcosphere(const Vector3& center, float radius, int subdivisions,
                               Color32 (*faceColor)(const Vector3&, void*), void* context) {
    // The golden ratio, about 1.618, makes these twelve points the corners of a regular
    // icosahedron; normalizing puts them on the unit sphere. The face table refers to them by
    // position, so their order matters.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vector3> pts{{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                             {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vector3& p : pts) {
        p = Normalized(p);
    }
    std::vector<std::array<int, 3>> faces{{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                          {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                          {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                          {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // Each level splits every face into four: 20, then 80, then 320 after two levels.
    for (int level = 0; level < subdivisions; ++level) {
        std::map<std::pair<int, int>, int> mids;
        auto mid = [&](int a, int b) {
            // The smaller index goes first, so edge (a, b) and edge (b, a) find the same midpoint
            // and neighbouring faces share it.
            auto key = std::minmax(a, b);
            auto it = mids.find(key);
            if (it != mids.end()) {
                return it->second;
            }
            // Normalizing pushes the midpoint out from the flat edge onto the sphere; otherwise
            // subdividing would not make it rounder.
            pts.push_back(Normalized(pts[a] + pts[b]));
            int id = static_cast<int>(pts.size()) - 1;
            mids[key] = id;
            return id;
        };
        std::vector<std::array<int, 3>> next;
        for (const auto& f : faces) {
            int ab = mid(f[0], f[1]);
            int bc = mid(f[1], f[2]);
            int ca = mid(f[2], f[0]);
            // Three corner triangles, then the middle one made of the three midpoints.
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    // The callback's colours go through color_, which MakeVertex reads, so the caller's colour is
    // put back at the end.
    Color32 keep = color_;
    for (const auto& f : faces) {
        Vector3 c = Normalized(pts[f[0]] + pts[f[1]] + pts[f[2]]);
        if (faceColor != nullptr) {
            color_ = faceColor(c, context);
        }
        // Vertices are not shared between faces, so each face can have one solid colour. The
        // normals still point along the sphere's radius, which keeps the shading smooth.
        std::array<std::uint32_t, 3> ids{};
        for (int i = 0; i < 3; ++i) {
            const Vector3& p = pts[f[i]];
            // Longitude gives u and latitude gives v, with the top at 1. The clamp keeps rounding
            // just past 1 from making asin return NaN.
            Vector2 uv(0.5f + std::atan2(p.z, p.x) / (2.0f * PI),
                       0.5f + std::asin(Clamp(p.y, -1.0f, 1.0f)) / PI);
            ids[i] = AddVertex(MakeVertex(center + p * radius, p, uv));
        }
        AddTriangle(ids[0], ids[1], ids[2], c);
    }
    color_ = keep;
}

void MeshBuilder::AddDisc(const Vector3& center, const Vector3& normal, float radius, int segments) {
    segments = std::max(segments, 3);
    Vector3 n = Normalized(normal);
    auto [p, q] = Perpendiculars(n);
    std::uint32_t c = AddVertex(MakeVertex(center, n, Vector2(0.5f, 0.5f)));
    // The rim takes one vertex more than there are segments, repeating the first position to close
    // the fan: 8 segments add 9 rim vertices and the centre.
    for (int i = 0; i <= segments; ++i) {
        float a = 360.0f * static_cast<float>(i) / segments;
        Vector3 d = p * Cosd(a) + q * Sind(a);
        std::uint32_t id = AddVertex(
            MakeVertex(center + d * radius, n, Vector2(0.5f + 0.5f * Cosd(a), 0.5f + 0.5f * Sind(a))));
        if (i > 0) {
            // id - 1 is the previous rim vertex, which holds only while nothing else is added
            // inside the loop.
            AddTriangle(c, id - 1, id, n);
        }
    }
}

void MeshBuilder::AddArc(const Vector3& center, float inner, float outer, float startDegrees,
                         float endDegrees, int segments) {
    segments = std::max(segments, 1);
    const Vector3 up(0, 1, 0);
    for (int i = 0; i < segments; ++i) {
        // A sweep from 0 to 90 degrees in 3 segments gives steps of 30. A backward sweep works
        // too, as AddTriangle turns the triangles to face up.
        float a0 = startDegrees + (endDegrees - startDegrees) * static_cast<float>(i) / segments;
        float a1 = startDegrees + (endDegrees - startDegrees) * static_cast<float>(i + 1) / segments;
        Vector3 d0(Cosd(a0), 0, Sind(a0));
        Vector3 d1(Cosd(a1), 0, Sind(a1));
        // Each segment spans the full 0..1 range in both coordinates, so a texture repeats once
        // per segment, with v running from the inner to the outer edge.
        std::uint32_t a = AddVertex(MakeVertex(center + d0 * inner, up, Vector2(0, 0)));
        std::uint32_t b = AddVertex(MakeVertex(center + d0 * outer, up, Vector2(0, 1)));
        std::uint32_t c = AddVertex(MakeVertex(center + d1 * outer, up, Vector2(1, 1)));
        std::uint32_t d = AddVertex(MakeVertex(center + d1 * inner, up, Vector2(1, 0)));
        AddTriangle(a, b, c, up);
        AddTriangle(a, c, d, up);
    }
}

void MeshBuilder::AddStrip(const Vector3& a, const Vector3& b, float width) {
    Vector3 along = b - a;
    // Dropping the height keeps the width level, while the ends stay at the heights of a and b.
    // The normals point straight up even on a sloping strip.
    along.y = 0.0f;
    along = Normalized(along);
    if (SqrMagnitude(along) == 0.0f) {
        return;
    }
    // The direction turned a quarter in the ground plane: along x with width 2 it is (0, 0, 1),
    // one unit to either side of the line.
    Vector3 side = Vector3(-along.z, 0, along.x) * (width * 0.5f);
    const Vector3 up(0, 1, 0);
    std::uint32_t i0 = AddVertex(MakeVertex(a - side, up, Vector2(0, 0)));
    std::uint32_t i1 = AddVertex(MakeVertex(b - side, up, Vector2(0, 1)));
    std::uint32_t i2 = AddVertex(MakeVertex(b + side, up, Vector2(1, 1)));
    std::uint32_t i3 = AddVertex(MakeVertex(a + side, up, Vector2(1, 0)));
    AddTriangle(i0, i1, i2, up);
    AddTriangle(i0, i2, i3, up);
}

std::shared_ptr<Mesh> MeshBuilder::Build() const {
    auto mesh = std::make_shared<Mesh>(name_);
    std::vector<SubMesh> subs;
    for (size_t i = 0; i < subMeshStarts_.size(); ++i) {
        std::uint32_t start = subMeshStarts_[i];
        // Starts of 0 and 36 with 60 indices give counts of 36 and 24. With no starts the list
        // stays empty and SetData makes one sub-mesh of everything.
        std::uint32_t end = i + 1 < subMeshStarts_.size() ? subMeshStarts_[i + 1]
                                                          : static_cast<std::uint32_t>(indices_.size());
        subs.push_back(SubMesh{start, end - start});
    }
    mesh->SetData(vertices_, indices_, subs);
    return mesh;
}

} // namespace Engine
