/*
 * Keeps a material's own values in one map by property name, each tagged with its kind, and falls
 * back to the shader's defaults for numbers that were not set. Floats, ints, colours and vectors
 * all pass through SetNumber and Number as a Vector4, so they can be read back as one another.
 * Enabled keywords form a sorted list without duplicates. Setting a value or changing the keyword
 * list raises version_, which lets a user of the material notice the change.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {

// The fallback is applied here because the other methods dereference shader_ without testing it.
Material::Material(std::shared_ptr<const Shader> shader, std::string name)
    : name_(std::move(name)), shader_(shader ? std::move(shader) : Shader::Find(BuiltinShaders::LIT)) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, std::string name) {
    std::shared_ptr<const Shader> shader = Shader::Find(shaderName);
    if (!shader) {
        Log::Error("[Material] No shader called \"{0}\" for {1}: using {2}", std::string(shaderName), name,
                   std::string(BuiltinShaders::LIT));
    }
    // A null shader is passed on as it is; the constructor replaces it.
    return std::make_shared<Material>(shader, std::move(name));
}

Owned<Material> Material::Copy(const Material& source, Object* owner) {
    // The copy counts its own versions from 1, so its version says nothing about the source's.
    auto copy = std::make_unique<Material>(source.shader_, source.name_);
    copy->values_ = source.values_;
    copy->keywords_ = source.keywords_;
    copy->queue_ = source.queue_;
    return Owned<Material>::Adopt(std::move(copy), owner);
}

Vector4 Material::Number(std::string_view name) const {
    auto it = values_.find(name);
    // A name last set as a texture does not match here and reads as the shader's default.
    if (it != values_.end() && it->second.kind == ValueKind::Number) {
        return it->second.number;
    }
    if (const ShaderProperty* p = shader_->FindProperty(name)) {
        return p->defaultValue;
    }
    return Vector4(0.0f);
}

void Material::SetNumber(std::string_view name, const Vector4& value) {
    // One name holds one value, so a number replaces a texture set earlier under the same name,
    // and the reverse.
    Value& v = values_[std::string(name)];
    v.kind = ValueKind::Number;
    v.number = value;
    v.texture = TextureRef();
    ++version_;
}

void Material::SetFloat(std::string_view name, float value) {
    SetNumber(name, Vector4(value, 0, 0, 0));
}
float Material::GetFloat(std::string_view name) const {
    return Number(name).x;
}
void Material::SetInt(std::string_view name, int value) {
    // Stored as a float, so whole numbers are exact only up to 16777216 in size; 16777217 reads
    // back as 16777216.
    SetNumber(name, Vector4(static_cast<float>(value), 0, 0, 0));
}
int Material::GetInt(std::string_view name) const {
    // The cast drops the fraction: 2.9 reads as 2.
    return static_cast<int>(Number(name).x);
}
void Material::SetColor(std::string_view name, const Color& value) {
    SetNumber(name, Vector4(value.r, value.g, value.b, value.a));
}
Color Material::GetColor(std::string_view name) const {
    Vector4 v = Number(name);
    return Color{v.x, v.y, v.z, v.w};
}
void Material::SetVector(std::string_view name, const Vector4& value) {
    SetNumber(name, value);
}
Vector4 Material::GetVector(std::string_view name) const {
    return Number(name);
}

void Material::SetTexture(std::string_view name, TextureRef texture) {
    Value& v = values_[std::string(name)];
    v.kind = ValueKind::Texture;
    v.number = Vector4(0.0f);
    v.texture = std::move(texture);
    ++version_;
}

TextureRef Material::GetTexture(std::string_view name) const {
    auto it = values_.find(name);
    if (it != values_.end() && it->second.kind == ValueKind::Texture) {
        return it->second.texture;
    }
    return TextureRef();
}

void Material::SetTextureScaleOffset(std::string_view name, const Vector4& scaleOffset) {
    // The suffix gives the scale and offset an entry of their own beside the texture. The separate
    // kind means a value stored under the same key by SetVector is not found by
    // GetTextureScaleOffset.
    Value& v = values_[std::string(name) + "_ST"];
    v.kind = ValueKind::ScaleOffset;
    v.number = scaleOffset;
    ++version_;
}

Vector4 Material::GetTextureScaleOffset(std::string_view name) const {
    auto it = values_.find(std::string(name) + "_ST");
    if (it != values_.end() && it->second.kind == ValueKind::ScaleOffset) {
        return it->second.number;
    }
    return Vector4(1, 1, 0, 0);
}

const char* Material::MainTextureName() const {
    // With neither name declared the result is still "_MainTex".
    if (!shader_->HasProperty("_MainTex") && shader_->HasProperty("_BaseMap")) {
        return "_BaseMap";
    }
    return "_MainTex";
}

const char* Material::MainColorName() const {
    if (!shader_->HasProperty("_Color") && shader_->HasProperty("_BaseColor")) {
        return "_BaseColor";
    }
    return "_Color";
}

void Material::EnableKeyword(std::string_view keyword) {
    // Inserting at the lower bound keeps the list sorted, which the binary search in
    // IsKeywordEnabled depends on. Enabling a keyword twice changes nothing, not even the version.
    auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    if (it == keywords_.end() || *it != keyword) {
        keywords_.insert(it, std::string(keyword));
        ++version_;
    }
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    if (it != keywords_.end() && *it == keyword) {
        keywords_.erase(it);
        ++version_;
    }
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::binary_search(keywords_.begin(), keywords_.end(), keyword);
}

} // namespace Engine
