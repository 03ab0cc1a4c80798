#pragma once
/// Base of the kit material assets: a kit is drawn by a copy of one authored material with the
/// kit's mask as its main texture.

#include "engine/assets/AssetFields.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/TextureRef.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"

#include <memory>
#include <string_view>

namespace Engine {
class Material;
}

namespace Halvex::UI::Graphics {

namespace Detail {
inline constexpr const char* KIT_MASK_TEXTURE = "_MainTex";

/// A new copy of `source`'s material with `mask` as MASK_TEXTURE, logging the shader and its
/// texture slots; null (with an error naming `assetName`) without a source.
std::shared_ptr<Engine::Material> CopyKitMaterial(Engine::MaterialAsset* source, Engine::TextureRef mask,
                                                  const std::string& assetName);
} // namespace Detail

template <class T> class KitMaterial : public Scriptables::SerializedSingletonScriptable<T> {
public:
    static constexpr const char* MASK_TEXTURE = Detail::KIT_MASK_TEXTURE;

    /// The material every kit copy starts from.
    std::shared_ptr<Engine::MaterialAsset> Material;

    /// A new material, copied from `Material`, with `maskTexture` as "_MainTex". Every call
    /// makes a new copy, owned by whoever receives it. Null when the asset has no material.
    std::shared_ptr<Engine::Material> GetMaterial(Engine::TextureRef maskTexture) const {
        return Detail::CopyKitMaterial(Material.get(), std::move(maskTexture), this->ObjectName());
    }

    void Describe(Engine::AssetFields& f) override { f.Field("Material", Material); }
};

} // namespace Halvex::UI::Graphics
