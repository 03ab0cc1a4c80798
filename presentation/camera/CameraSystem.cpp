#include "presentation/camera/CameraSystem.h"

#include "engine/assets/AssetTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/MatchManager.h"
#include "match/balls/Ball.h"
#include "presentation/camera/StadiumCamera.h"
#include "presentation/camera/TeleCamera.h"

#include <cmath>

namespace Halvex::MatchEngine::Cameras {

using Engine::Vector3;

Engine::Camera* CameraSystem::DrivenCamera() const {
    if (Engine::Camera* c = camera.Get()) {
        return c;
    }
    return GetObject().GetComponent<Engine::Camera>();
}

Engine::Task<void> CameraSystem::SwitchCamera(std::string cameraType) {
    Engine::Log::Info("[CameraSystem] Switch Camera: {0}", cameraType);
    const std::uint64_t request = ++switchRequests_;
    requestedCameraType_ = cameraType;
    Engine::Asset<MatchCamera> found = co_await matchCameras.FindAsync(cameraType);
    if (request != switchRequests_) {
        // A later switch was asked for while this one loaded: it decides.
        co_return;
    }
    currentCamera_ = found;
    currentCameraType_ = cameraType;
    instantTransitionInNextFrame = true;
    ActiveCameraChanged();
}

void CameraSystem::SetTarget(Engine::Object* newTarget) {
    Engine::Log::Info("[SetTarget] {0}", newTarget != nullptr ? newTarget->Name() : std::string("null"));
    target = Engine::Ref<Engine::Object>(newTarget);
    ActiveCameraChanged();
}

void CameraSystem::FocusToBall() {
    MatchManager* manager = MatchManager::Current();
    Balls::Ball* ball = manager != nullptr ? manager->ball.Get() : nullptr;
    SetTarget(ball != nullptr ? &ball->GetObject() : nullptr);
    instantTransitionInNextFrame = true;
}

void CameraSystem::ActiveCameraChanged() {
    if (target) {
        Halvex::Events::EventManager::Trigger(Events::MatchCameraActiveEvent{});
    } else {
        Halvex::Events::EventManager::TriggerEmpty<Events::MatchCameraActiveEvent>();
    }
}

void CameraSystem::OnCreate() {
    // The behaviours' files name their kind; the loader needs to know both.
    Engine::AssetTypes::Register<StadiumCamera>();
    Engine::AssetTypes::Register<TeleCamera>();
}

void CameraSystem::OnStart() {
    Engine::Spawn(SwitchCamera(START_CAMERA));
    // Every behaviour is read now, before play: a switch in play (a corner's) then reads no
    // file in the frame it completes in. OnDestroy's ReleaseAll lets go of them.
    matchCameras.LoadAllAsync();
}

void CameraSystem::OnUpdate() {
    // Nobody looks through the camera while nothing draws the frames (a headless match): it is
    // left where it stands, and the first drawn frame after such a stretch lands on the pose
    // instead of easing in from a stale one.
    const Engine::World* world = Engine::World::Active();
    if (world != nullptr && !world->FramesDrawn()) {
        instantTransitionInNextFrame = true;
        return;
    }
    Step(Engine::Time::FixedDeltaTime());
}

void CameraSystem::OnDestroy() {
    matchCameras.ReleaseAll();
}

void CameraSystem::Step(float dt) {
    Engine::Object* followed = target.Get();
    MatchCamera* behaviour = currentCamera_.Get();
    if (followed == nullptr || behaviour == nullptr) {
        return;
    }
    const CameraPose pose = behaviour->Behave(dt, followed->GetTransform().Position());
    Engine::Transform& transform = GetTransform();
    Engine::Camera* cam = DrivenCamera();
    const float wantedFieldOfView = pose.fieldOfView / (1.0f + ZoomMultiplier);
    if (instantTransitionInNextFrame) {
        instantTransitionInNextFrame = false;
        transform.SetPositionAndRotation(pose.position, pose.rotation);
        if (cam != nullptr) {
            cam->SetFieldOfView(wantedFieldOfView);
        }
        return;
    }
    const Vector3 position = transform.Position();
    const float s =
        Engine::Clamp01(positionDifferencePower * (Engine::Distance(pose.position, position) + 1.0f) * dt *
                        CameraPositionSpeed);
    const Engine::Quaternion rotation = transform.Rotation();
    const float a = Engine::AngleBetween(rotation, pose.rotation);
    const float t = rotationDifferencePower * (a + 1.0f) * dt * CameraRotationSpeed;
    transform.SetPositionAndRotation(position + (pose.position - position) * s,
                                     Engine::Nlerp(rotation, pose.rotation, t));
    if (cam != nullptr) {
        float f = cam->FieldOfView();
        f += (wantedFieldOfView - f) * Engine::Clamp01(dt * CameraZoomSpeed);
        cam->SetFieldOfView(f);
    }
}

} // namespace Halvex::MatchEngine::Cameras
