/*
 * Makes a separate material for each call by copying an authored one and putting the given mask
 * into the copy. A missing source or a source that yields no material is logged and gives null, so
 * callers must check the result.
 */
#include "ui/graphics/KitMaterial.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "presentation/graphics/KitShader.h"

namespace Halvex::UI::Graphics {

namespace Detail {

std::shared_ptr<Engine::Material> CopyKitMaterial(Engine::MaterialAsset* source, Engine::TextureRef mask,
                                                  const std::string& assetName) {
    if (source == nullptr) {
        Engine::Log::Error("[{0}] No kit material to copy", assetName);
        return nullptr;
    }
    // The authored material names the kit shader, which must exist before its first use.
    Halvex::Graphics::RegisterKitShader();
    const std::shared_ptr<Engine::Material> authored = source->GetMaterial();
    if (!authored) {
        Engine::Log::Error("[{0}] The kit material {1} could not be made", assetName, source->Name());
        return nullptr;
    }
    // The copy keeps the mask set below off the authored material, which every later call copies
    // again.
    auto material = std::make_shared<Engine::Material>(*authored);
    Engine::Log::Info("Shader used: {0}", material->ShaderName());
    Engine::Log::Info("Has _BaseMap: {0}", material->HasProperty("_BaseMap") ? "True" : "False");
    Engine::Log::Info("Has _MainTex: {0}", material->HasProperty("_MainTex") ? "True" : "False");
    // The mask is moved in, so it must not be read after this line.
    material->SetTexture(KIT_MASK_TEXTURE, std::move(mask));
    return material;
}

} // namespace Detail

} // namespace Halvex::UI::Graphics
