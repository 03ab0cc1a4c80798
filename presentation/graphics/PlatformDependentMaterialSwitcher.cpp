/*
 * Picks a material by comparing the running platform's identifier with a list of overrides, and
 * puts it on the object's mesh renderer at creation.
 */
#include "presentation/graphics/PlatformDependentMaterialSwitcher.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace Halvex::Graphics {

std::shared_ptr<Engine::Material>
PlatformDependentMaterialSwitcher::MaterialFor(const std::string& platform) const {
    for (const MaterialEntry& entry : overrides) {
        // The match is exact, including case, and a matching entry wins even if its material is
        // null.
        if (entry.platform == platform) {
            return entry.material;
        }
    }
    return defaultMaterial;
}

void PlatformDependentMaterialSwitcher::OnCreate() {
    auto* renderer = GetObject().GetComponent<Engine::MeshRenderer>();
    if (renderer == nullptr) {
        Engine::Log::Warning("[PlatformDependentMaterialSwitcher] {0} has no mesh renderer",
                             GetObject().Name());
        return;
    }
    // Only material slot 0 is replaced.
    renderer->SetSharedMaterial(0, MaterialFor(Engine::Graphics::PlatformId()));
}

} // namespace Halvex::Graphics
