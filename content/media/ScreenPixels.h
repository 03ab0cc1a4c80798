#pragma once
/// Keeps the shader global MediaShaders::SCREEN_PIXELS at the main camera's size in pixels, for
/// the shaders that hold something at a least size on the screen (the markings). On the
/// pitch's markings, so that it lives while they do.

#include "engine/core/Component.h"

namespace Halvex::Content {

class ScreenPixels : public Engine::Component {
protected:
    void OnLateUpdate() override;
};

} // namespace Halvex::Content
