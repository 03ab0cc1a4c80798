#pragma once
/// Values that every shader declaring a uniform of the same name receives ("_NetsFactor",
/// "_BallPosition"). A value reads back exactly as it was set, in any later frame; a name
/// never set reads 0 (a zero vector, transparent black, no texture).

#include "engine/core/MathTypes.h"
#include "engine/render/TextureRef.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Engine {

class ShaderGlobals {
public:
    enum class Kind { Float, Vector, Texture };
    struct Value {
        Kind kind = Kind::Float;
        Vector4 number{0.0f};
        TextureRef texture;
    };

    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, const Vector4& value);
    void SetColor(std::string_view name, const Color& value);
    void SetTexture(std::string_view name, TextureRef texture);

    /// A float reads its value; a vector or colour reads its x (red).
    float GetFloat(std::string_view name) const;
    /// A float reads (value, 0, 0, 0).
    Vector4 GetVector(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    TextureRef GetTexture(std::string_view name) const;
    bool Has(std::string_view name) const { return values_.find(name) != values_.end(); }

    const std::map<std::string, Value, std::less<>>& Values() const { return values_; }
    /// Grows with every change.
    std::uint64_t Version() const { return version_; }

private:
    void SetNumber(std::string_view name, Kind kind, const Vector4& value);

    std::map<std::string, Value, std::less<>> values_;
    std::uint64_t version_ = 0;
};

} // namespace Engine
