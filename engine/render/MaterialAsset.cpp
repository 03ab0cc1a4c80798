/*
 * Turns the authored fields of an asset into a live Material, once, and hands the same shared
 * material to every caller. Describe binds the fields to their names in the data; GetMaterial then
 * applies colours, floats, vectors, keywords and queue in that order.
 */
#include "engine/render/MaterialAsset.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace Engine {

void MaterialAsset::Describe(AssetFields& f) {
    DataAsset::Describe(f);
    f.Field("Shader", shader);
    f.Field("Colors", colors);
    f.Field("Floats", floats);
    f.Field("Vectors", vectors);
    f.Field("Keywords", keywords);
    f.Field("RenderQueue", renderQueue);
}

std::shared_ptr<Material> MaterialAsset::GetMaterial() {
    // Once the material exists, later edits to the asset's fields no longer reach it.
    if (material_) {
        return material_;
    }
    const std::string label = Path().empty() ? std::string("a material asset") : Path();
    // Must come before the checks, which ask the new material's shader. For an unknown shader name
    // that is the built-in lit one.
    material_ = Material::Create(shader, Name());
    auto check = [&](const std::string& property) {
        if (!material_->HasProperty(property)) {
            Log::Warning("[MaterialAsset] {0}: the shader {1} has no property {2}", label,
                         material_->ShaderName(), property);
        }
    };
    for (const MaterialColorValue& c : colors) {
        check(c.name);
        material_->SetColor(c.name, c.value);
    }
    for (const MaterialFloatValue& v : floats) {
        check(v.name);
        material_->SetFloat(v.name, v.value);
    }
    for (const MaterialVectorValue& v : vectors) {
        // A texture's scale and offset ("_MainTex_ST") belongs to its texture property.
        const bool scaleOffset = v.name.size() > 3 && v.name.compare(v.name.size() - 3, 3, "_ST") == 0;
        if (scaleOffset) {
            check(v.name.substr(0, v.name.size() - 3));
            // "_MainTex_ST" becomes "_MainTex" here and the material adds the suffix again. Going
            // through SetVector would store the wrong kind, and GetTextureScaleOffset would return
            // its default.
            material_->SetTextureScaleOffset(v.name.substr(0, v.name.size() - 3), v.value);
        } else {
            check(v.name);
            material_->SetVector(v.name, v.value);
        }
    }
    for (const std::string& k : keywords) {
        if (!material_->GetShader().DeclaresKeyword(k)) {
            Log::Warning("[MaterialAsset] {0}: the shader {1} has no keyword {2}", label,
                         material_->ShaderName(), k);
        }
        material_->EnableKeyword(k);
    }
    material_->SetRenderQueue(renderQueue);
    return material_;
}

} // namespace Engine
