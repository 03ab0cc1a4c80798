#pragma once
/// A triangle mesh kept on the CPU: vertices, 32-bit indices and sub-meshes (one per material
/// slot of the renderer that draws it). A backend uploads it on first use and again after a
/// change. Triangles are clockwise seen from their front; the front is where the normal
/// Cross(b − a, c − a) points (MeshBuilder keeps to this).

#include "engine/core/MathTypes.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct Vertex {
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Vector2 uv{0.0f};
    /// A second set of coordinates (decals such as shirt numbers).
    Vector2 uv2{0.0f};
    /// Multiplied into the material's colour by the built-in shaders; custom shaders may read
    /// it as a mask.
    Color32 color{255, 255, 255, 255};
    /// The bone that moves this vertex, in a skinned mesh (see SkinnedMeshRenderer).
    std::uint8_t bone = 0;
};

struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
};

/// Axis-aligned box: centre and half sizes.
struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};
};

class Mesh {
public:
    explicit Mesh(std::string name = "");
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    /// Replaces the contents. Sub-meshes must lie inside `indices` and every index inside
    /// `vertices`; bad data is refused with an error and the old contents kept. No sub-mesh
    /// given means one over all indices.
    bool SetData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
                 std::vector<SubMesh> subMeshes = {});

    const std::string& Name() const { return name_; }
    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    const std::vector<SubMesh>& SubMeshes() const { return subMeshes_; }
    int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    /// Local bounds of all vertices.
    const Bounds& LocalBounds() const { return bounds_; }

    GpuResourceId Id() const { return id_; }
    std::uint64_t Version() const { return version_; }

private:
    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    Bounds bounds_;
    GpuResourceId id_;
    std::uint64_t version_ = 1;
};

} // namespace Engine
