#pragma once
/// The match camera. Each frame the current camera behaviour (chosen by name) says where the
/// camera should stand, look and how wide it should see for the target (normally the ball); the
/// system eases the camera's object and its field of view towards that, the more the farther it
/// is. The step uses the fixed physics step, not the scaled frame time, so the camera keeps
/// moving while the game is paused. While nothing draws the frames (a headless match) the
/// camera stands still, and the first drawn frame after that jumps to the pose.
///
/// Switching is asynchronous (the behaviour is an asset loaded by name); every behaviour of the
/// table is loaded when the system starts and kept until it is destroyed, so a switch in play
/// reads no file, yet completes in the frame it always did. Switches may overlap
/// (the start's, the pause menu's, a corner's and its way back): the latest request wins, and an
/// earlier one that finishes later changes nothing.

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "framework/utilities/SceneObjectSingleton.h"
#include "framework/utilities/SerializableAssetCollection.h"
#include "presentation/camera/MatchCamera.h"

#include <cstdint>
#include <string>

namespace Engine {
class Camera;
}

namespace Halvex::MatchEngine::Cameras {

class CameraSystem : public Halvex::Utilities::SceneObjectSingleton<CameraSystem> {
public:
    static constexpr const char* START_CAMERA = "Stadium";

    /// Receives the field of view; the camera on the same object when left empty.
    Engine::Ref<Engine::Camera> camera;
    /// Camera behaviours by name.
    Halvex::Utilities::SerializableAssetCollection<std::string, MatchCamera> matchCameras;
    /// What the camera follows; none freezes it.
    Engine::Ref<Engine::Object> target;
    float positionDifferencePower = 0.25f;
    float rotationDifferencePower = 0.25f;
    /// The field of view is divided by 1 + this.
    float ZoomMultiplier = 0.0f;
    /// The next frame jumps to the computed pose.
    bool instantTransitionInNextFrame = false;
    float CameraPositionSpeed = 4.0f;
    float CameraRotationSpeed = 20.0f;
    float CameraZoomSpeed = 4.0f;

    /// The active behaviour, or null.
    MatchCamera* CurrentCamera() const { return currentCamera_.Get(); }
    /// The name last switched to (after its load completed).
    const std::string& CurrentCameraType() const { return currentCameraType_; }
    /// The name of the latest switch asked for, done or still loading.
    const std::string& RequestedCameraType() const { return requestedCameraType_; }

    /// Logs "[CameraSystem] Switch Camera: <name>", loads the behaviour of that name and makes
    /// it current (none when the name is missing), then jumps to its pose on the next frame.
    /// Ends without effect when a later switch was asked for meanwhile.
    Engine::Task<void> SwitchCamera(std::string cameraType);
    /// Logs "[SetTarget] <target>" and follows `newTarget` (eased).
    void SetTarget(Engine::Object* newTarget);
    /// Follows the ball, jumping there on the next frame.
    void FocusToBall();
    /// Raises MatchCameraActiveEvent: a record when there is a target, the empty one otherwise.
    void ActiveCameraChanged();

    /// One camera step of `dt` seconds (what each frame runs with the fixed step length).
    void Step(float dt);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Engine::Camera* DrivenCamera() const;

    Engine::Asset<MatchCamera> currentCamera_;
    std::string currentCameraType_;
    std::string requestedCameraType_;
    std::uint64_t switchRequests_ = 0;
};

} // namespace Halvex::MatchEngine::Cameras
