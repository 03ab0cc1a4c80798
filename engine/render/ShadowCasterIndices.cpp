/*
 * Builds the index list for drawing a sub-mesh as a shadow caster: closed surfaces keep their
 * triangles once, open ones get each triangle in both windings. Corners are first merged by
 * position and bone, then triangles sharing an edge are joined into surfaces while each edge's
 * directions are summed. A surface with any unbalanced edge counts as open.
 */
#include "engine/render/ShadowCasterIndices.h"

#include <cstring>
#include <numeric>
#include <unordered_map>

namespace Engine {

namespace {

/// A corner as the rasteriser sees it: the exact position, and the bone that moves it.
struct CornerKey {
    // The bone is part of the key because corners that coincide at rest can move apart when their
    // bones do.
    std::uint32_t x, y, z, bone;
    bool operator==(const CornerKey&) const = default;
};

struct CornerHash {
    size_t operator()(const CornerKey& k) const {
        std::uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
        h ^= (k.y + 0x7F4A7C15ull) * 0xC2B2AE3D27D4EB4Full;
        h ^= (k.z + 0x165667B1ull) * 0x165667B19E3779F9ull;
        h ^= k.bone * 0x27D4EB2F165667C5ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

std::uint32_t Bits(float f) {
    // -0 and +0 are the same place.
    if (f == 0.0f) {
        // Keys compare bits, and -0 differs from +0 in the sign bit; without this one place could
        // get two corner ids and split an edge.
        f = 0.0f;
    }
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

struct Parts {
    std::vector<std::uint32_t> parent;
    std::uint32_t Find(std::uint32_t t) {
        while (parent[t] != t) {
            // Points `t` at its grandparent on the way up, which keeps later searches short.
            parent[t] = parent[parent[t]];
            t = parent[t];
        }
        return t;
    }
    void Join(std::uint32_t a, std::uint32_t b) { parent[Find(a)] = Find(b); }
};

} // namespace

std::vector<std::uint32_t> ShadowCasterIndices(const Mesh& mesh, SubMesh range) {
    const std::vector<Vertex>& vertices = mesh.Vertices();
    const std::uint32_t* indices = mesh.Indices().data() + range.indexStart;
    const std::uint32_t triangles = range.indexCount / 3;

    // Corners that meet in space are one corner, whichever vertex carries them.
    std::unordered_map<CornerKey, std::uint32_t, CornerHash> cornerIds;
    std::vector<std::uint32_t> corner(range.indexCount);
    for (std::uint32_t i = 0; i < range.indexCount; ++i) {
        const Vertex& v = vertices[indices[i]];
        CornerKey key{Bits(v.position.x), Bits(v.position.y), Bits(v.position.z), v.bone};
        // Ids count up from 0 in order of first sight; a key seen before keeps its id.
        corner[i] = cornerIds.try_emplace(key, static_cast<std::uint32_t>(cornerIds.size())).first->second;
    }

    // Every edge between two corners: the balance of its two directions, and the first
    // triangle met along it, which the others on it join.
    struct Edge {
        int balance = 0;
        std::uint32_t firstTriangle = 0;
    };
    std::unordered_map<std::uint64_t, Edge> edges;
    Parts parts;
    parts.parent.resize(triangles);
    std::iota(parts.parent.begin(), parts.parent.end(), 0u);
    for (std::uint32_t t = 0; t < triangles; ++t) {
        for (int e = 0; e < 3; ++e) {
            std::uint32_t from = corner[t * 3 + e];
            std::uint32_t to = corner[t * 3 + (e + 1) % 3];
            // Two corners in one place make no edge. A triangle collapsed to a point joins nothing
            // and stays closed.
            if (from == to) {
                continue;
            }
            const bool forward = from < to;
            // Smaller id in the high half, so both directions share a key: 5 to 2 is stored as (2,
            // 5) with balance -1, and a neighbour running 2 to 5 brings it back to 0.
            const std::uint64_t key = forward ? (std::uint64_t{from} << 32 | to) : (std::uint64_t{to} << 32 | from);
            auto [it, added] = edges.try_emplace(key, Edge{0, t});
            it->second.balance += forward ? 1 : -1;
            if (!added) {
                parts.Join(t, it->second.firstTriangle);
            }
        }
    }
    std::vector<char> open(triangles, 0);
    // Runs after all joins, since a join can change a surface's root. A lone triangle 0, 1, 2 has
    // balances +1, +1 and -1, so it is open and its 3 indices become 6.
    for (const auto& [key, edge] : edges) {
        if (edge.balance != 0) {
            open[parts.Find(edge.firstTriangle)] = 1;
        }
    }

    std::vector<std::uint32_t> out;
    out.reserve(range.indexCount * 2);
    for (std::uint32_t t = 0; t < triangles; ++t) {
        const std::uint32_t* tri = indices + t * 3;
        out.insert(out.end(), {tri[0], tri[1], tri[2]});
        if (open[parts.Find(t)] != 0) {
            // Swapping the last two indices turns the face round.
            out.insert(out.end(), {tri[0], tri[2], tri[1]});
        }
    }
    return out;
}

} // namespace Engine
