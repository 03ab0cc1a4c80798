#pragma once
/// Builds procedural meshes from simple shapes: quads, boxes, tapered boxes, cylinders,
/// spheres, discs and flat arcs. Shapes go into the current sub-mesh, through the current
/// transform, with the current vertex colour and texture rectangle. Every triangle is wound
/// so that its front faces the outside of the shape (see Mesh.h).

#include "engine/core/MathTypes.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name = "");

    /// Starts a new sub-mesh (the first exists from the start) and returns its index.
    int BeginSubMesh();
    int CurrentSubMesh() const { return static_cast<int>(subMeshStarts_.size()) - 1; }

    void SetColor(Color32 color) { color_ = color; }
    /// Shapes map their own (0..1) texture coordinates into this rectangle:
    /// uv' = (x, y) + uv · (z, w).
    void SetUvRect(const Vector4& rect) { uvRect_ = rect; }
    void ResetUvRect() { uvRect_ = Vector4(0, 0, 1, 1); }
    /// Positions and normals of later shapes are mapped through `m`.
    void SetTransform(const Matrix4& m);
    void ResetTransform() { SetTransform(Matrix4(1.0f)); }

    /// Adds one vertex; its position and normal go through the current transform.
    std::uint32_t AddVertex(Vertex v);
    /// Adds a triangle of existing vertices, turned so that its front faces `outward` (a
    /// direction before the current transform, like the shapes' coordinates).
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& outward);
    /// Adds a triangle of existing vertices exactly as wound.
    void AddTriangleRaw(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    /// A flat quad; corners bottom-left, top-left, top-right, bottom-right as seen from its
    /// front, texture coordinates (0,0), (0,1), (1,1), (1,0). `uv2` gives the second set in
    /// the same corner order (null: zeros).
    void AddQuad(const Vector3& bl, const Vector3& tl, const Vector3& tr, const Vector3& br,
                 const Vector2* uv2 = nullptr);
    /// A flat-shaded box; every face maps the whole texture rectangle.
    void AddBox(const Vector3& center, const Vector3& size);
    /// A flat-shaded box from a bottom rectangle (x by z, centred at `bottom`) to a top one;
    /// the low-poly limbs and bodies.
    void AddTaperedBox(const Vector3& bottom, const Vector2& bottomSize, const Vector3& top,
                       const Vector2& topSize);
    /// A cylinder (or cone) from `from` (radius r0) to `to` (radius r1), with end caps when
    /// `caps`. `smooth` gives round shading, otherwise every side is flat.
    void AddCylinder(const Vector3& from, const Vector3& to, float r0, float r1, int segments, bool caps,
                     bool smooth = true);
    /// A latitude-longitude sphere.
    void AddSphere(const Vector3& center, float radius, int rings, int segments, bool smooth = true);
    /// A subdivided icosahedron; `faceColor` (optional) picks each triangle's colour from its
    /// centre direction (unit vector).
    void AddIcosphere(const Vector3& center, float radius, int subdivisions,
                      Color32 (*faceColor)(const Vector3& direction, void* context) = nullptr,
                      void* context = nullptr);
    /// A flat disc facing `normal`; texture coordinates map the disc into the unit square.
    void AddDisc(const Vector3& center, const Vector3& normal, float radius, int segments);
    /// A flat band facing +y between radii `inner` and `outer`, from `startDegrees` to
    /// `endDegrees` measured from +x towards +z (pitch markings).
    void AddArc(const Vector3& center, float inner, float outer, float startDegrees, float endDegrees,
                int segments);
    /// A flat band facing +y of `width` along the segment a–b (straight markings).
    void AddStrip(const Vector3& a, const Vector3& b, float width);

    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    /// The mesh built so far (the builder can go on and build again).
    std::shared_ptr<Mesh> Build() const;

private:
    Vector2 MapUv(const Vector2& uv) const;
    Vertex MakeVertex(const Vector3& localPos, const Vector3& localNormal, const Vector2& uv) const;

    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint32_t> subMeshStarts_{0};
    Color32 color_{255, 255, 255, 255};
    Vector4 uvRect_{0, 0, 1, 1};
    Matrix4 transform_{1.0f};
    Matrix4 normalMatrix_{1.0f};
};

} // namespace Engine
