#pragma once

#include "engine/render/Camera.h"
#include "framework/utilities/SceneObjectSingleton.h"

namespace Halvex::MatchEngine::Cameras {

/// A scene's one camera of a kind, found through `Current()`: the camera component of its object.
template <class T> class AbstractCamera : public Halvex::Utilities::SceneObjectSingleton<T> {
public:
    /// The camera on the same object, or null.
    Engine::Camera* Camera() const { return this->GetObject().template GetComponent<Engine::Camera>(); }
};

} // namespace Halvex::MatchEngine::Cameras
