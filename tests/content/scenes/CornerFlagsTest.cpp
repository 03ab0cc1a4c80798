// The corner flags cast their shadows from a plain stand-in: at each corner it spans what the
// seen post and cloth span, for a small share of the triangles the shadow pass sets up.

#include "content/media/FlagMedia.h"
#include "content/media/PitchMedia.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowCasterIndices.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <vector>

namespace Halvex::Tests {
namespace {

using Engine::Vector3;

class CornerFlags : public HeadlessWorld {};

/// The corners of what `mesh` has within two metres of `corner` (the flags stand far apart).
bool ExtentsNear(const Engine::Mesh& mesh, const Vector3& corner, Vector3& lo, Vector3& hi) {
    bool any = false;
    for (std::uint32_t i : mesh.Indices()) {
        const Vector3& p = mesh.Vertices()[i].position;
        if (Engine::Distance(Vector3(p.x, 0.0f, p.z), corner) < 2.0f) {
            lo = any ? glm::min(lo, p) : p;
            hi = any ? glm::max(hi, p) : p;
            any = true;
        }
    }
    return any;
}

size_t ShadowPassIndices(const Engine::Mesh& mesh) {
    return Engine::ShadowCasterIndices(mesh, Engine::SubMesh{0, static_cast<std::uint32_t>(mesh.Indices().size())})
        .size();
}

TEST_F(CornerFlags, CastFromAStandInSpanningEachPostAndClothWithAFractionOfTheTriangles) {
    const Content::PitchDimensions pitch;
    Engine::Object& flags = Content::BuildCornerFlags(pitch, nullptr);
    auto* seen = flags.GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(nullptr, seen);
    EXPECT_FALSE(seen->CastShadows());
    EXPECT_FALSE(seen->ShadowsOnly());
    const Engine::MeshRenderer* caster = nullptr;
    for (int i = 0; i < flags.ChildCount(); ++i) {
        if (auto* r = flags.Child(i)->GetComponent<Engine::MeshRenderer>(); r != nullptr && r->ShadowsOnly()) {
            caster = r;
        }
    }
    ASSERT_NE(nullptr, caster);
    EXPECT_TRUE(caster->CastShadows());
    const Engine::Mesh& shown = *seen->GetMesh();
    const Engine::Mesh& cast = *caster->GetMesh();
    EXPECT_LT(ShadowPassIndices(cast) * 10, ShadowPassIndices(shown));

    for (const Vector3& corner : {Vector3(0.0f), Vector3(pitch.length, 0.0f, 0.0f), Vector3(pitch.length, 0.0f, pitch.width),
                                  Vector3(0.0f, 0.0f, pitch.width)}) {
        SCOPED_TRACE(testing::Message() << "corner " << corner.x << ", " << corner.z);
        Vector3 shownLo, shownHi, castLo, castHi;
        ASSERT_TRUE(ExtentsNear(shown, corner, shownLo, shownHi));
        ASSERT_TRUE(ExtentsNear(cast, corner, castLo, castHi));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(shownLo[axis], castLo[axis], 0.02f) << "axis " << axis;
            EXPECT_NEAR(shownHi[axis], castHi[axis], 0.02f) << "axis " << axis;
        }
    }
}

} // namespace
} // namespace Halvex::Tests
