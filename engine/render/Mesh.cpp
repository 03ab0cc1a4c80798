/*
 * Checks new geometry as a whole before taking it over, then recomputes the bounds and raises the
 * version. Each mesh holds one resource id from construction until its destructor reports that id
 * as gone.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {

Mesh::Mesh(std::string name) : name_(std::move(name)), id_(Detail::GpuResources::NewId()) {}

Mesh::~Mesh() {
    Detail::GpuResources::Gone(id_);
}

bool Mesh::SetData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
                   std::vector<SubMesh> subMeshes) {
    if (indices.size() % 3 != 0) {
        Log::Error("[Mesh] {0}: {1} indices do not make whole triangles", name_,
                   static_cast<int>(indices.size()));
        return false;
    }
    for (std::uint32_t i : indices) {
        if (i >= vertices.size()) {
            Log::Error("[Mesh] {0}: index {1} is past the {2} vertices", name_, static_cast<long long>(i),
                       static_cast<int>(vertices.size()));
            return false;
        }
    }
    // Filled in before the sub-mesh checks, so an empty mesh also ends up with one sub-mesh, of
    // zero indices.
    if (subMeshes.empty()) {
        subMeshes.push_back(SubMesh{0, static_cast<std::uint32_t>(indices.size())});
    }
    for (const SubMesh& s : subMeshes) {
        // Added in 64 bits because a 32-bit sum could wrap: 4294967295 + 3 would become 2 and
        // pass.
        if (static_cast<std::uint64_t>(s.indexStart) + s.indexCount > indices.size() ||
            s.indexCount % 3 != 0) {
            Log::Error("[Mesh] {0}: a sub-mesh lies outside its indices", name_);
            return false;
        }
    }
    // Nothing is stored before this point, which is what keeps the old contents after a refusal.
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    subMeshes_ = std::move(subMeshes);
    if (vertices_.empty()) {
        bounds_ = Bounds{};
    } else {
        // Starting from a real vertex keeps the origin out of the box: x from 2 to 6 gives centre
        // 4 and half size 2.
        Vector3 lo = vertices_[0].position;
        Vector3 hi = lo;
        for (const Vertex& v : vertices_) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        bounds_ = Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    ++version_;
    return true;
}

} // namespace Engine
