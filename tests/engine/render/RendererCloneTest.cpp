// Cloned renderers: the copy draws the same mesh and materials, gets its own copy where the
// original had one, and a skinned copy follows the copied bones.

#include "engine/core/Clone.h"
#include "tests/engine/render/RenderFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

// Builds a source object, clones it and compares the two renderers by pointer, so that sharing and
// copying can be told apart. Meshes and shared materials must be the very same objects, while a
// renderer's own material copy must be a new one with equal values. Skinned parts are matched to
// bones inside the cloned hierarchy where there is one.
class RendererClone : public NullRenderWorld {};

TEST_F(RendererClone, AnOwnMaterialCopyIsCopiedAgainForTheCloneAndSharedOnesAreShared) {
    auto shared = Engine::Material::Create("Halvex/Lit", "shared");
    Engine::Object& source = MakeCube("decal", shared);
    auto* renderer = source.GetComponent<Engine::MeshRenderer>();
    renderer->SetMaterialCount(2);
    renderer->SetSharedMaterial(1, shared);
    // Only slot 0 gets its own copy; slot 1 keeps the shared material, so one clone covers both
    // cases.
    Engine::Material* own = renderer->GetMaterial(0);
    own->SetFloat("_Glossiness", 0.75f);

    Engine::Object* copy = Engine::Clone(source);
    ASSERT_NE(nullptr, copy);
    auto* copied = copy->GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(nullptr, copied);
    EXPECT_EQ(renderer->GetMesh(), copied->GetMesh());
    EXPECT_EQ(shared.get(), copied->SharedMaterial(1));
    Engine::Material* copiedOwn = copied->SharedMaterial(0);
    ASSERT_NE(nullptr, copiedOwn);
    EXPECT_NE(own, copiedOwn) << "each renderer keeps its own copy";
    EXPECT_EQ(0.75f, copiedOwn->GetFloat("_Glossiness"));
    // Had the clone treated slot 0 as shared, this call would have made yet another copy and
    // returned a different pointer.
    EXPECT_EQ(copiedOwn, copied->GetMaterial(0)) << "the clone's copy is its own already";

    Engine::Destroy(&source);
    EXPECT_EQ(copiedOwn, copied->SharedMaterial(0)) << "the copy does not die with the original";
}

TEST_F(RendererClone, SkinnedPartsFollowTheCopiedBonesAndOutsideBonesAreKept) {
    Engine::Object& body = Make("body");
    Engine::Object& bone = Make("bone", &body);
    Engine::Object& outsideBone = Make("outside");
    auto& skinned = body.AddComponent<Engine::SkinnedMeshRenderer>();
    skinned.AddPart(bone, CubeMesh());
    skinned.AddPart(outsideBone, CubeMesh());

    Engine::Object* copy = Engine::Clone(body);
    ASSERT_NE(nullptr, copy);
    auto* copied = copy->GetComponent<Engine::SkinnedMeshRenderer>();
    ASSERT_NE(nullptr, copied);
    ASSERT_EQ(2, copied->PartCount());
    EXPECT_EQ(copy->Child(0), copied->PartBone(0));
    // This bone is not below the body, so the clone holds no counterpart and the part keeps
    // following the original.
    EXPECT_EQ(&outsideBone, copied->PartBone(1));
}

} // namespace
} // namespace Halvex::Tests
