#pragma once

#include "engine/core/Component.h"

#include <string>

namespace Halvex::Loaders {

/// Loads its scene when it starts; a failure ends that start only (it is logged).
class DefaultSceneLoader : public Engine::Component {
public:
    std::string defaultSceneAsset;

protected:
    void OnStart() override;
};

} // namespace Halvex::Loaders
