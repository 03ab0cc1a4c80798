#pragma once

#include "presentation/camera/AbstractCamera.h"

namespace Halvex::MatchEngine::Cameras {

/// The scene's camera that screen-space canvases are bound to.
class UICamera : public AbstractCamera<UICamera> {};

} // namespace Halvex::MatchEngine::Cameras
