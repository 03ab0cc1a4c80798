#pragma once
/// A material authored as a data asset: its shader by name, values for its properties and
/// the keywords it enables. The material is made on first use and shared by everything that
/// uses the asset (copy it for one user's changes, see Material::Copy).
///
///     {"$type": "MaterialAsset", "Shader": "Halvex/Lit",
///      "Colors": [{"Name": "_Color", "Value": [1, 0, 0, 1]}],
///      "Floats": [{"Name": "_Specular", "Value": 0.2}],
///      "Vectors": [{"Name": "_MainTex_ST", "Value": [2, 2, 0, 0]}],
///      "Keywords": ["_EMISSION"], "RenderQueue": -1}
///
/// Loaded by resource path (`ResourceStore::Get<MaterialAsset>("Materials/Kit")`) or by
/// reference from another asset ({"$ref": "Materials/Kit"}).

#include "engine/assets/AssetFields.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/MathTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Material;

struct MaterialColorValue {
    std::string name;
    Color value;
    void Describe(AssetFields& f) {
        f.Field("Name", name);
        f.Field("Value", value);
    }
};

struct MaterialFloatValue {
    std::string name;
    float value = 0.0f;
    void Describe(AssetFields& f) {
        f.Field("Name", name);
        f.Field("Value", value);
    }
};

struct MaterialVectorValue {
    std::string name;
    Vector4 value{0.0f};
    void Describe(AssetFields& f) {
        f.Field("Name", name);
        f.Field("Value", value);
    }
};

class MaterialAsset : public DataAsset {
public:
    std::string shader = "Halvex/Lit";
    std::vector<MaterialColorValue> colors;
    std::vector<MaterialFloatValue> floats;
    std::vector<MaterialVectorValue> vectors;
    std::vector<std::string> keywords;
    /// −1: the shader's queue.
    int renderQueue = -1;

    void Describe(AssetFields& f) override;

    /// The material this asset describes, made on the first call. A value for a property the
    /// shader does not declare, or a keyword it does not know, is reported with a warning
    /// naming the asset (and kept, as materials keep such values).
    std::shared_ptr<Material> GetMaterial();

private:
    std::shared_ptr<Material> material_;
};

} // namespace Engine
