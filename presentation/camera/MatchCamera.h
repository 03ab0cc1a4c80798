#pragma once
/// A camera behaviour of the match camera system: a data asset that, for the camera's target,
/// tells where the camera should stand, where it should look and how wide it should see.

#include "engine/assets/AssetFields.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/MathTypes.h"

#include <string>

namespace Halvex::MatchEngine::Cameras {

/// The pose a camera behaviour asks for.
struct CameraPose {
    Engine::Vector3 position{0.0f};
    Engine::Quaternion rotation = Engine::IDENTITY_ROTATION;
    /// Vertical field of view (degrees).
    float fieldOfView = 0.0f;
};

class MatchCamera : public Engine::DataAsset {
public:
    const std::string& CameraName() const { return cameraName; }

    /// The pose for a target at `targetPosition`; `deltaTime` is the camera system's step (s).
    virtual CameraPose Behave(float& deltaTime, const Engine::Vector3& targetPosition) = 0;

    void Describe(Engine::AssetFields& f) override { f.Field("cameraName", cameraName); }

    std::string cameraName;
};

} // namespace Halvex::MatchEngine::Cameras
