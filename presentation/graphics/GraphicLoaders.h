#pragma once

#include "engine/assets/AssetFields.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"
#include "presentation/graphics/BallLoader.h"
#include "presentation/graphics/StadiumLoader.h"

#include <cstdint>
#include <memory>

namespace Halvex::Graphics {

/// The entry point of the match's graphics loaders ("Singletons/GraphicLoaders").
class GraphicLoaders : public Scriptables::SerializedSingletonScriptable<GraphicLoaders> {
public:
    std::shared_ptr<StadiumLoader> stadiumLoader;
    std::shared_ptr<BallLoader> ballLoader;
    /// The layers the main camera draws during a match (a bit per layer).
    std::uint32_t renderLayer = 0xFFFFFFFFu;

    void Describe(Engine::AssetFields& f) override {
        f.Field("stadiumLoader", stadiumLoader);
        f.Field("ballLoader", ballLoader);
        f.Field("renderLayer", renderLayer);
    }
};

} // namespace Halvex::Graphics
