#pragma once
/// A material: a shader and values for its properties by name (floats, ints, colours,
/// vectors, textures), plus the keywords it enables. Materials made from assets or in code
/// are shared by `std::shared_ptr`; copies for one user (a player's kit, a renderer's own
/// material) are owned resources that go with their owner object (see Owned.h).
///
/// Reading a property that was never set gives the shader's default; one the shader does not
/// declare reads 0 (black, no texture). Setting an undeclared property keeps the value (it
/// reads back) but no shader receives it.

#include "engine/core/LiveCounter.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Owned.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureRef.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

class Material {
public:
    /// `shader` null means the built-in lit shader.
    explicit Material(std::shared_ptr<const Shader> shader, std::string name = "");
    /// Materials alive now, copies included (leak checks).
    static int LiveCount() { return LiveCounter<Material>::Count(); }

    /// A new material of the shader called `shaderName`. An unknown shader is reported with
    /// an error and gives the built-in lit shader, so that what uses it still draws.
    static std::shared_ptr<Material> Create(std::string_view shaderName, std::string name = "");
    /// A copy of `source` (shader, values, keywords, queue) owned by `owner`.
    static Owned<Material> Copy(const Material& source, Object* owner);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const Shader& GetShader() const { return *shader_; }
    const std::shared_ptr<const Shader>& SharedShader() const { return shader_; }
    const std::string& ShaderName() const { return shader_->Name(); }
    /// Whether the shader declares `name`.
    bool HasProperty(std::string_view name) const { return shader_->HasProperty(name); }

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value);
    int GetInt(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, TextureRef texture);
    TextureRef GetTexture(std::string_view name) const;
    /// Scale (x, y) and offset (z, w) of a texture's coordinates; default (1, 1, 0, 0).
    void SetTextureScaleOffset(std::string_view name, const Vector4& scaleOffset);
    Vector4 GetTextureScaleOffset(std::string_view name) const;

    /// The "main texture" is "_MainTex" when the shader declares it, else "_BaseMap"; the
    /// "main colour" is "_Color", else "_BaseColor".
    const char* MainTextureName() const;
    const char* MainColorName() const;
    TextureRef MainTexture() const { return GetTexture(MainTextureName()); }
    void SetMainTexture(TextureRef texture) { SetTexture(MainTextureName(), std::move(texture)); }
    Color MainColor() const { return GetColor(MainColorName()); }
    void SetMainColor(const Color& color) { SetColor(MainColorName(), color); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    /// Enabled keywords, sorted.
    const std::vector<std::string>& EnabledKeywords() const { return keywords_; }

    /// The draw queue: the shader's unless set (−1 returns to the shader's).
    int RenderQueue() const { return queue_ >= 0 ? queue_ : shader_->RenderQueue(); }
    void SetRenderQueue(int queue) { queue_ = queue; }

    enum class ValueKind { Number, Texture, ScaleOffset };
    struct Value {
        ValueKind kind = ValueKind::Number;
        Vector4 number{0.0f};
        TextureRef texture;
    };
    /// Every value set, by property name (texture scale and offset under "<name>_ST").
    const std::map<std::string, Value, std::less<>>& Values() const { return values_; }
    /// Grows with every change.
    std::uint64_t Version() const { return version_; }

private:
    Vector4 Number(std::string_view name) const;
    void SetNumber(std::string_view name, const Vector4& value);

    std::string name_;
    std::shared_ptr<const Shader> shader_;
    std::map<std::string, Value, std::less<>> values_;
    std::vector<std::string> keywords_;
    int queue_ = -1;
    std::uint64_t version_ = 1;
    LiveCounter<Material> live_;
};

} // namespace Engine
