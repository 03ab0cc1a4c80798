// Materials authored as data assets: read by resource path, shared, checked against their
// shader.

#include "engine/render/MaterialAsset.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "tests/engine/assets/AssetTestFiles.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Color;
using Engine::MaterialAsset;

// Each test writes a JSON material under a temporary resource root, fetches it through
// ResourceStore by its path without an extension, and checks the Material that GetMaterial builds
// from it. The file has to be written before the Get that names it. Log lines are checked too,
// since a name the shader lacks shows up as a warning and not as a failed load.
class MaterialAssets : public HeadlessWorld {
protected:
    TempResourceRoot root_;
};

TEST_F(MaterialAssets, BuildOneSharedMaterialFromTheFile) {
    root_.Write("Materials/Logo", R"({"$type": "MaterialAsset", "Shader": "Halvex/Lit",
        "Colors": [{"Name": "_Color", "Value": [1, 0, 0, 1]}, {"Name": "_EmissionColor", "Value": "#00FF00FF"}],
        "Floats": [{"Name": "_Specular", "Value": 0.25}],
        "Vectors": [{"Name": "_MainTex_ST", "Value": [2, 3, 0.5, 0]}],
        "Keywords": ["_EMISSION"], "RenderQueue": 2500})");
    auto asset = Engine::ResourceStore::Get<MaterialAsset>("Materials/Logo");
    ASSERT_NE(nullptr, asset);
    auto m = asset->GetMaterial();
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(m, asset->GetMaterial()) << "one material per asset";
    EXPECT_EQ("Halvex/Lit", m->ShaderName());
    // The material takes its name from the last part of the path, so "Materials/Logo" gives
    // "Logo".
    EXPECT_EQ("Logo", m->Name());
    EXPECT_EQ((Color{1, 0, 0, 1}), m->GetColor("_Color"));
    // The hex form is read as RRGGBBAA: 00, FF, 00, FF becomes 0, 1, 0, 1, the same kind of value
    // as the array form above.
    EXPECT_EQ((Color{0, 1, 0, 1}), m->GetColor("_EmissionColor"));
    EXPECT_EQ(0.25f, m->GetFloat("_Specular"));
    // The file stores this vector as "_MainTex_ST", while the getter takes the texture's name
    // without the suffix.
    EXPECT_EQ(Engine::Vector4(2, 3, 0.5f, 0), m->GetTextureScaleOffset("_MainTex"));
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(2500, m->RenderQueue());
    EXPECT_EQ(0, LogLines().CountContaining("MaterialAsset", Engine::LogLevel::Warning));
}

TEST_F(MaterialAssets, NameWhatTheShaderDoesNotDeclare) {
    root_.Write("Materials/Odd", R"({"$type": "MaterialAsset", "Shader": "Halvex/Unlit",
        "Floats": [{"Name": "_Glossiness", "Value": 1}], "Keywords": ["_SPARKLE"]})");
    auto m = Engine::ResourceStore::Get<MaterialAsset>("Materials/Odd")->GetMaterial();
    EXPECT_EQ(1.0f, m->GetFloat("_Glossiness")) << "kept, as a material keeps it";
    EXPECT_EQ(1,
              LogLines().CountContaining("Materials/Odd: the shader Halvex/Unlit has no property _Glossiness",
                                         Engine::LogLevel::Warning));
    EXPECT_EQ(1, LogLines().CountContaining("Materials/Odd: the shader Halvex/Unlit has no keyword _SPARKLE",
                                            Engine::LogLevel::Warning));
}

} // namespace
} // namespace Halvex::Tests
