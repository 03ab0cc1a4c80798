#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/async/Task.h"
#include "ui/graphics/KitMaterial.h"

#include <memory>
#include <string_view>

namespace Halvex::Database {
class KitEntry;
}

namespace Halvex::UI::Graphics {

/// The kits of the players in a match ("Singletons/InGameKitMaterial"), and the officials'.
class InGameKitMaterial : public KitMaterial<InGameKitMaterial> {
public:
    /// The referee's material, loaded by reference.
    Engine::AssetRef<Engine::Material> RefereeMaterial;

    using KitMaterial<InGameKitMaterial>::GetMaterial;
    /// GetMaterial with the kit mask of the database path `maskPath` ("Kits/Patterns/Hoops");
    /// an unknown or empty path gives a copy without a mask.
    std::shared_ptr<Engine::Material> GetMaterial(std::string_view maskPath) const;

    /// The material of `kit` as worn in a match: GetMaterial of its (or, with `keeper`, its
    /// keeper's) mask, coloured by Graphics::ApplyKitColors against `opponent` (the other
    /// side's worn kit, may be null).
    std::shared_ptr<Engine::Material> GetKitMaterial(const Database::KitEntry& kit, bool keeper,
                                                     const Database::KitEntry* opponent) const;

    /// Loads the referee's material by reference and completes with a new copy of it, owned by
    /// the caller; the reference is dropped again once copied. Fails when it cannot be loaded.
    Engine::Task<std::shared_ptr<Engine::Material>> GetRefereeMaterial();

    void Describe(Engine::AssetFields& f) override {
        KitMaterial<InGameKitMaterial>::Describe(f);
        f.Field("RefereeMaterial", RefereeMaterial);
    }
};

} // namespace Halvex::UI::Graphics
