/*
 * Puts one kit material on a whole set of images and offers the kit's picture to use as its
 * texture. When the large kit asset is not available, the images keep the material they have.
 */
#include "ui/kitrenderer/KitSolver.h"

#include "engine/gui/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "framework/database/KitEntry.h"
#include "presentation/graphics/KitMasks.h"
#include "ui/graphics/UILargeKitMaterial.h"

namespace Halvex::UI::KitRenderer {

void KitSolver::SetKit(Engine::TextureRef maskTexture) {
    Graphics::UILargeKitMaterial* kits = Graphics::UILargeKitMaterial::Current();
    if (kits == nullptr) {
        return;
    }
    // All images share this one material, so a later change to it shows on each of them.
    const std::shared_ptr<Engine::Material> material = kits->GetMaterial(std::move(maskTexture));
    for (const Engine::Ref<Engine::Gui::Image>& image : kitImages) {
        // Images that have been destroyed or never assigned are skipped.
        if (Engine::Gui::Image* i = image.Get()) {
            i->SetMaterial(material);
        }
    }
}

std::shared_ptr<Engine::Texture> KitSolver::KitPicture(const Database::KitEntry& kit) {
    return Halvex::Graphics::KitPreviewTexture(kit);
}

} // namespace Halvex::UI::KitRenderer
