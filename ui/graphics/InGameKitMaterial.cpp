#include "ui/graphics/InGameKitMaterial.h"

#include "engine/render/Material.h"
#include "framework/database/KitEntry.h"
#include "presentation/graphics/KitColors.h"
#include "presentation/graphics/KitMasks.h"

#include <stdexcept>

namespace Halvex::UI::Graphics {

std::shared_ptr<Engine::Material> InGameKitMaterial::GetMaterial(std::string_view maskPath) const {
    return GetMaterial(Engine::TextureRef(Halvex::Graphics::KitMaskTexture(maskPath)));
}

std::shared_ptr<Engine::Material>
InGameKitMaterial::GetKitMaterial(const Database::KitEntry& kit, bool keeper,
                                  const Database::KitEntry* opponent) const {
    std::shared_ptr<Engine::Material> material = GetMaterial(keeper ? kit.GKKitMaterial : kit.KitMaterial);
    if (material) {
        Halvex::Graphics::ApplyKitColors(*material, kit, keeper, opponent);
    }
    return material;
}

Engine::Task<std::shared_ptr<Engine::Material>> InGameKitMaterial::GetRefereeMaterial() {
    Engine::Asset<Engine::Material> loaded = co_await RefereeMaterial.LoadAsync();
    // A copy per match: the officials' shirt is coloured to stand apart from the teams of that
    // match, and the reference is not held on for the whole process.
    std::shared_ptr<Engine::Material> copy;
    if (const Engine::Material* material = loaded.Get()) {
        copy = std::make_shared<Engine::Material>(*material);
    }
    RefereeMaterial.Release();
    if (!copy) {
        throw std::runtime_error("[InGameKitMaterial] The referee material " + RefereeMaterial.key +
                                 " was unloaded before it could be copied");
    }
    co_return copy;
}

} // namespace Halvex::UI::Graphics
