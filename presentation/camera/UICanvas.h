#pragma once

#include "engine/core/Component.h"

namespace Halvex::MatchEngine::Cameras {

/// Binds the canvas on its object to the scene's UI camera whenever it is enabled.
class UICanvas : public Engine::Component {
protected:
    void OnEnable() override;
};

} // namespace Halvex::MatchEngine::Cameras
