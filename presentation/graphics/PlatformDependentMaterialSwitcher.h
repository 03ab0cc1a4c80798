#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Material;
}

namespace Halvex::Graphics {

/// Gives the mesh renderer on its object a material chosen by the running platform: the first
/// override for that platform, else the default. Chosen once, when the component is created.
class PlatformDependentMaterialSwitcher : public Engine::Component {
public:
    struct MaterialEntry {
        /// A platform identifier as the engine names the running one ("linux").
        std::string platform;
        std::shared_ptr<Engine::Material> material;
    };

    std::shared_ptr<Engine::Material> defaultMaterial;
    std::vector<MaterialEntry> overrides;

    /// The material for `platform`: the first override naming it, else defaultMaterial.
    std::shared_ptr<Engine::Material> MaterialFor(const std::string& platform) const;

protected:
    void OnCreate() override;
};

} // namespace Halvex::Graphics
