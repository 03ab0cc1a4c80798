#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/assets/DataAsset.h"
#include "engine/async/Task.h"
#include "framework/utilities/SerializableSceneCollection.h"
#include "presentation/graphics/StadiumType.h"

namespace Halvex::Graphics {

/// The stadium scenes by stadium type. Loading one replaces every loaded scene; unloading
/// loads the empty default scene in its place.
class StadiumLoader : public Engine::DataAsset {
public:
    Utilities::SerializableSceneCollection<StadiumType> stadiums;

    /// Logs "Load Stadium type {0}" with the type's name and completes once that stadium's
    /// scene is active. A type without an entry loads the table's first stadium.
    Engine::Task<void> LoadStadium(StadiumType stadiumType);
    /// Starts replacing the stadium with the empty default scene and returns at once; a load
    /// requested afterwards completes after it.
    void Unload();

    void Describe(Engine::AssetFields& f) override { f.Field("stadiums", stadiums); }
};

} // namespace Halvex::Graphics
