// Materials read their shader's metadata: declared properties and defaults, keywords, the
// main texture and colour names, copies; meshes refuse bad data.

#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Color;
using Engine::Material;
using Engine::ShaderPropertyType;
using Engine::Vector4;

// Creates materials by shader name and checks how the shader's declared properties decide
// defaults, main names and HasProperty, while values set on a material stay its own. The later
// tests leave materials aside and feed Mesh and MeshBuilder directly, checking that bad indices
// are refused and that built triangles face outwards. Log lines come from the headless world, so
// an unknown shader can be checked by its one error.
class Materials : public HeadlessWorld {};

TEST_F(Materials, ReadDefaultsFromTheShaderAndZeroForUndeclaredNames) {
    auto m = Material::Create("Halvex/BlobShadow", "Shadow");
    EXPECT_EQ("Halvex/BlobShadow", m->ShaderName());
    EXPECT_TRUE(m->HasProperty("_Color"));
    EXPECT_FALSE(m->HasProperty("_MainTex"));
    EXPECT_EQ((Color{0, 0, 0, 0.5f}), m->GetColor("_Color"));
    EXPECT_EQ(0.6f, m->GetFloat("_Softness"));
    EXPECT_EQ(0.0f, m->GetFloat("_Undeclared"));
    m->SetFloat("_Undeclared", 3.0f);
    EXPECT_EQ(3.0f, m->GetFloat("_Undeclared")) << "kept, though no shader receives it";
    // Setting a value does not declare it: HasProperty answers from the shader, not from what the
    // material stores.
    EXPECT_FALSE(m->HasProperty("_Undeclared"));
    Color c = m->GetColor("_Color");
    c.a = 0.25f;
    m->SetColor("_Color", c);
    EXPECT_EQ(0.25f, m->GetColor("_Color").a);
    // Asking for a texture under a colour's name gives an empty result, not an error.
    EXPECT_TRUE(m->GetTexture("_Color").IsEmpty());
}

TEST_F(Materials, MainTextureAndColourFallBackToTheBaseNames) {
    Engine::ShaderDesc desc;
    desc.name = "Tests/BaseMapped";
    // Neither "_MainTex" nor "_Color" is declared here, which is what makes the material turn to
    // the base names.
    desc.properties = {{"_BaseMap", ShaderPropertyType::Texture, Vector4(0.0f), "white"},
                       {"_BaseColor", ShaderPropertyType::Color, Vector4(1.0f), "white"},
                       {"_EmissionColor", ShaderPropertyType::Color, Vector4(0.0f), "white"}};
    desc.keywords = {"_EMISSION"};
    ASSERT_TRUE(Engine::Shader::Register(desc));
    EXPECT_FALSE(Engine::Shader::Register(desc)) << "names are unique";

    auto logo = Material::Create("Tests/BaseMapped");
    EXPECT_STREQ("_BaseMap", logo->MainTextureName());
    EXPECT_STREQ("_BaseColor", logo->MainColorName());
    auto tex = Engine::Texture::Solid(Engine::Color32{1, 2, 3, 4});
    logo->SetMainTexture(tex);
    EXPECT_EQ(tex.get(), logo->GetTexture("_BaseMap").AsTexture());
    logo->SetMainColor(Color{0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(0.5f, logo->GetColor("_BaseColor").r);

    auto lit = Material::Create("Halvex/Lit");
    EXPECT_STREQ("_MainTex", lit->MainTextureName());
    EXPECT_STREQ("_Color", lit->MainColorName());
}

TEST_F(Materials, KeywordsAndCopiesAreIndependent) {
    auto m = Material::Create("Halvex/Lit", "Logo");
    m->EnableKeyword("_EMISSION");
    m->EnableKeyword("_EMISSION");
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    // Enabling twice leaves one entry, so a single DisableKeyword is enough to turn it off.
    EXPECT_EQ(1u, m->EnabledKeywords().size());
    m->SetColor("_EmissionColor", Color{1, 1, 0, 1});
    m->SetRenderQueue(2500);

    Engine::Owned<Material> copy = Material::Copy(*m, nullptr);
    ASSERT_TRUE(copy);
    EXPECT_EQ("Logo", copy->Name());
    EXPECT_TRUE(copy->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(2500, copy->RenderQueue());
    copy->DisableKeyword("_EMISSION");
    copy->SetColor("_EmissionColor", Color{0, 0, 0, 1});
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ((Color{1, 1, 0, 1}), m->GetColor("_EmissionColor"));
    // The copy was made with a null owner, so no object's end would release it; it has to be
    // released by hand.
    copy.Release();
}

TEST_F(Materials, AnUnknownShaderIsReportedAndDrawsLit) {
    auto m = Material::Create("Nowhere/Shader", "Lost");
    // The fallback replaces the shader name as well, so the material no longer reports the name it
    // was asked for.
    EXPECT_EQ("Halvex/Lit", m->ShaderName());
    EXPECT_EQ(1, LogLines().CountContaining("No shader called \"Nowhere/Shader\"", Engine::LogLevel::Error));
}

TEST_F(Materials, MeshesRefuseIndicesOutsideTheirData) {
    Engine::Mesh mesh("bad");
    std::vector<Engine::Vertex> v(3);
    // Three vertices allow indices 0 to 2, so 3 is one past the end.
    EXPECT_FALSE(mesh.SetData(v, {0, 1, 3}));
    // Two indices do not make a whole triangle.
    EXPECT_FALSE(mesh.SetData(v, {0, 1}));
    // The indices are valid here, but the submesh reaches to 6 where only 3 exist.
    EXPECT_FALSE(mesh.SetData(v, {0, 1, 2}, {Engine::SubMesh{0, 6}}));
    EXPECT_EQ(0, mesh.TriangleCount()) << "the old contents stay";
    EXPECT_TRUE(mesh.SetData(v, {0, 1, 2}));
    EXPECT_EQ(1, mesh.SubMeshCount());
}

TEST_F(Materials, BuiltShapesFaceOutwards) {
    // Every triangle's normal Cross(b − a, c − a) must point away from the shape's centre.
    Engine::MeshBuilder b("shapes");
    b.AddBox(Engine::Vector3(0.0f), Engine::Vector3(1, 2, 3));
    b.AddCylinder(Engine::Vector3(0, -1, 0), Engine::Vector3(0, 1, 0), 0.5f, 0.3f, 8, true);
    b.AddSphere(Engine::Vector3(0.0f), 1.0f, 6, 8);
    b.AddIcosphere(Engine::Vector3(0.0f), 1.0f, 1);
    b.AddTaperedBox(Engine::Vector3(0, -1, 0), Engine::Vector2(1, 1), Engine::Vector3(0, 1, 0),
                    Engine::Vector2(0.5f, 0.5f));
    auto mesh = b.Build();
    const auto& vs = mesh->Vertices();
    const auto& is = mesh->Indices();
    int inward = 0;
    for (size_t i = 0; i < is.size(); i += 3) {
        Engine::Vector3 a = vs[is[i]].position, bb = vs[is[i + 1]].position, c = vs[is[i + 2]].position;
        Engine::Vector3 n = Engine::Cross(bb - a, c - a);
        // The triangle's centroid stands in for the outward direction, which works because each
        // shape is convex and centred on the origin; a shape added off centre would need its own
        // centre subtracted first. A top face with centroid (0, 1, 0) and normal (0, 2, 0) gives 2
        // and passes, while the reverse winding gives -2 and is counted. Triangles without area
        // give 0 and are not counted.
        if (Engine::Dot(n, (a + bb + c) / 3.0f) < 0.0f) {
            ++inward;
        }
    }
    EXPECT_EQ(0, inward);
}

} // namespace
} // namespace Halvex::Tests
