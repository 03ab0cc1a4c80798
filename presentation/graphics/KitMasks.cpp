#include "presentation/graphics/KitMasks.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <map>
#include <stdexcept>
#include <string>

namespace Halvex::Graphics {

std::shared_ptr<Engine::Texture> KitMaskTexture(std::string_view path) {
    if (path.empty()) {
        return nullptr;
    }
    // The catalogue lends the generated mask only while referenced, so the shared copy is
    // kept here for as long as some material holds it.
    static std::map<std::string, std::weak_ptr<Engine::Texture>, std::less<>> shared;
    const std::string key(path);
    if (std::shared_ptr<Engine::Texture> kept = shared[key].lock()) {
        return kept;
    }
    try {
        Engine::Asset<Engine::Texture> mask = Engine::AssetCatalogue::Acquire<Engine::Texture>(key);
        auto texture = Engine::Texture::Create(Engine::Image(mask->Pixels()), mask->Wrap(), mask->Filter(),
                                               mask->Name());
        Engine::AssetCatalogue::Drop(key);
        shared[key] = texture;
        return texture;
    } catch (const std::runtime_error& error) {
        Engine::Log::WarningOnce("KitMasks." + key, "[KitMasks] No kit mask " + key + ": " + error.what());
        return nullptr;
    }
}

} // namespace Halvex::Graphics
