#pragma once

#include "presentation/camera/AbstractCamera.h"

namespace Halvex::MatchEngine::Cameras {

/// The scene's 3D camera (in a match, the camera system's own).
class MainCamera : public AbstractCamera<MainCamera> {};

} // namespace Halvex::MatchEngine::Cameras
