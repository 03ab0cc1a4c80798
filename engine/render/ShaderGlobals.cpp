/*
 * Stores named values in one map, numbers and textures alike, and raises a version count on each
 * set so that a reader can tell that something changed. Setting a name again replaces its kind and
 * value.
 */
#include "engine/render/ShaderGlobals.h"

namespace Engine {

void ShaderGlobals::SetNumber(std::string_view name, Kind kind, const Vector4& value) {
    Value& v = values_[std::string(name)];
    v.kind = kind;
    v.number = value;
    // A name that held a texture lets go of it here, so `GetTexture` then reads empty.
    v.texture = TextureRef();
    // Counts sets, not differences: the same value set twice raises it twice.
    ++version_;
}

void ShaderGlobals::SetFloat(std::string_view name, float value) {
    SetNumber(name, Kind::Float, Vector4(value, 0, 0, 0));
}
void ShaderGlobals::SetVector(std::string_view name, const Vector4& value) {
    SetNumber(name, Kind::Vector, value);
}
void ShaderGlobals::SetColor(std::string_view name, const Color& value) {
    SetNumber(name, Kind::Vector, Vector4(value.r, value.g, value.b, value.a));
}
void ShaderGlobals::SetTexture(std::string_view name, TextureRef texture) {
    Value& v = values_[std::string(name)];
    v.kind = Kind::Texture;
    // Clears an earlier number, so `GetFloat` on a texture's name reads 0.
    v.number = Vector4(0.0f);
    v.texture = std::move(texture);
    ++version_;
}

float ShaderGlobals::GetFloat(std::string_view name) const {
    // `find` rather than `[]`, so reading an unknown name adds no entry.
    auto it = values_.find(name);
    return it == values_.end() ? 0.0f : it->second.number.x;
}
Vector4 ShaderGlobals::GetVector(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? Vector4(0.0f) : it->second.number;
}
Color ShaderGlobals::GetColor(std::string_view name) const {
    Vector4 v = GetVector(name);
    return Color{v.x, v.y, v.z, v.w};
}
TextureRef ShaderGlobals::GetTexture(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? TextureRef() : it->second.texture;
}

} // namespace Engine
