// What the shadow pass draws of a mesh once it culls back faces: closed parts as they are,
// open parts with both windings; a part is closed only when every edge is matched by its
// reverse, corners compared by position and bone.

#include "engine/render/ShadowCasterIndices.h"

#include "engine/core/Math.h"
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <string>
#include <tuple>

namespace Halvex::Tests {
namespace {

using Engine::MeshBuilder;
using Engine::Vector3;

void Box(MeshBuilder& b) {
    b.AddBox(Vector3(0, 1, 0), Vector3(2, 2, 2));
}

/// A box's five faces: its lid is missing.
void OpenBox(MeshBuilder& b) {
    const Vector3 p[8] = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1},
                          {-1, 2, -1}, {-1, 2, 1}, {1, 2, 1}, {1, 2, -1}};
    b.AddQuad(p[0], p[1], p[2], p[3]);
    b.AddQuad(p[0], p[4], p[5], p[1]);
    b.AddQuad(p[1], p[5], p[6], p[2]);
    b.AddQuad(p[2], p[6], p[7], p[3]);
    b.AddQuad(p[3], p[7], p[4], p[0]);
}

void Sheet(MeshBuilder& b) {
    b.AddQuad(Vector3(3, 0, 0), Vector3(3, 2, 0), Vector3(5, 2, 0), Vector3(5, 0, 0));
}

struct Case {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    /// Triangles of the mesh, and how many of them are sent twice.
    int triangles;
    int doubled;
};

TEST(ShadowCasterIndices, ClosedPartsGoOnceAndOpenOnesWithBothWindings) {
    const Case cases[] = {
        {"a box", Box, 12, 0},
        {"a single sheet", Sheet, 2, 2},
        {"a box without its lid", OpenBox, 10, 10},
        {"a box and a sheet apart", [](MeshBuilder& b) { Box(b); Sheet(b); }, 14, 2},
        {"a sheet and its back, one part", [](MeshBuilder& b) {
             Sheet(b);
             b.AddQuad(Vector3(5, 0, 0), Vector3(5, 2, 0), Vector3(3, 2, 0), Vector3(3, 0, 0));
         }, 4, 0},
        {"a box with one face wound the wrong way", [](MeshBuilder& b) {
             MeshBuilder whole;
             Box(whole);
             auto box = whole.Build();
             const auto& v = box->Vertices();
             const auto& i = box->Indices();
             std::vector<std::uint32_t> corners;
             for (std::uint32_t k = 0; k < i.size(); ++k) {
                 corners.push_back(b.AddVertex(v[i[k]]));
             }
             for (std::uint32_t t = 0; t < corners.size() / 3; ++t) {
                 if (t < 2) {
                     b.AddTriangleRaw(corners[t * 3], corners[t * 3 + 2], corners[t * 3 + 1]);
                 } else {
                     b.AddTriangleRaw(corners[t * 3], corners[t * 3 + 1], corners[t * 3 + 2]);
                 }
             }
         }, 12, 12},
    };
    for (const Case& c : cases) {
        MeshBuilder b(c.name);
        c.build(b);
        auto mesh = b.Build();
        ASSERT_EQ(c.triangles, mesh->TriangleCount()) << c.name;
        std::vector<std::uint32_t> out = Engine::ShadowCasterIndices(*mesh, mesh->SubMeshes()[0]);
        EXPECT_EQ(3 * (c.triangles + c.doubled), static_cast<int>(out.size())) << c.name;

        // Every triangle is still there as wound; what is added is reversed triangles.
        using Tri = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;
        auto canonical = [](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
            // The same winding from whichever corner it starts.
            if (b < a && b < c) {
                return Tri{b, c, a};
            }
            if (c < a && c < b) {
                return Tri{c, a, b};
            }
            return Tri{a, b, c};
        };
        std::multiset<Tri> sent;
        for (size_t k = 0; k + 2 < out.size(); k += 3) {
            sent.insert(canonical(out[k], out[k + 1], out[k + 2]));
        }
        const auto& in = mesh->Indices();
        int reversedSent = 0;
        for (size_t k = 0; k + 2 < in.size(); k += 3) {
            EXPECT_EQ(1u, sent.count(canonical(in[k], in[k + 1], in[k + 2]))) << c.name << ", triangle " << k / 3;
            reversedSent += static_cast<int>(sent.count(canonical(in[k], in[k + 2], in[k + 1])));
        }
        EXPECT_EQ(c.doubled, reversedSent) << c.name;
    }
}

TEST(ShadowCasterIndices, CornersOfDifferentBonesOrOfAnotherRangeDoNotCloseAPart) {
    // A sheet and its back at the same place but on two bones: the bones move them apart,
    // so each is open.
    MeshBuilder b("two bones");
    Sheet(b);
    auto front = b.Build();
    std::vector<Engine::Vertex> vertices = front->Vertices();
    std::vector<std::uint32_t> indices = front->Indices();
    const std::uint32_t n = static_cast<std::uint32_t>(vertices.size());
    for (std::uint32_t k = 0; k < n; ++k) {
        Engine::Vertex v = vertices[k];
        v.bone = 1;
        vertices.push_back(v);
    }
    for (size_t k = 0; k + 2 < front->Indices().size(); k += 3) {
        indices.insert(indices.end(),
                       {front->Indices()[k] + n, front->Indices()[k + 2] + n, front->Indices()[k + 1] + n});
    }
    Engine::Mesh twoBones;
    ASSERT_TRUE(twoBones.SetData(vertices, indices));
    EXPECT_EQ(3u * 8u, Engine::ShadowCasterIndices(twoBones, twoBones.SubMeshes()[0]).size());
    for (Engine::Vertex& v : vertices) {
        v.bone = 0;
    }
    Engine::Mesh oneBone;
    ASSERT_TRUE(oneBone.SetData(vertices, indices));
    EXPECT_EQ(3u * 4u, Engine::ShadowCasterIndices(oneBone, oneBone.SubMeshes()[0]).size())
        << "on one bone the two faces close the part";

    // A box split over two sub-meshes is closed whole, but neither half is.
    MeshBuilder split("split box");
    Box(split);
    auto box = split.Build();
    Engine::Mesh halves;
    ASSERT_TRUE(halves.SetData(box->Vertices(), box->Indices(), {Engine::SubMesh{0, 18}, Engine::SubMesh{18, 18}}));
    EXPECT_EQ(36u, Engine::ShadowCasterIndices(halves, Engine::SubMesh{0, 36}).size());
    EXPECT_EQ(36u, Engine::ShadowCasterIndices(halves, halves.SubMeshes()[0]).size());
    EXPECT_EQ(36u, Engine::ShadowCasterIndices(halves, halves.SubMeshes()[1]).size());
}

} // namespace
} // namespace Halvex::Tests
