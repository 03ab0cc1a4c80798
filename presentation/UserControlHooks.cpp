/*
 * Fills the static hook tables of MatchManager, which connect the match to the camera and to the
 * user's input. The camera hooks look up the current CameraSystem at each call, so they can be
 * installed before one exists. Without a camera system they do nothing, or return an empty name.
 */
#include "presentation/UserControlHooks.h"

#include "engine/async/Task.h"
#include "framework/input/GameInput.h"
#include "match/MatchManager.h"
#include "presentation/camera/CameraSystem.h"
#include "presentation/input/GeneralUserInput.h"

#include <memory>
#include <string>

namespace Halvex::MatchEngine::UserInput {

namespace {

using Cameras::CameraSystem;

void FocusToBall() {
    if (CameraSystem* cameras = CameraSystem::Current()) {
        cameras->FocusToBall();
    }
}

// The name is taken by value because the coroutine still needs it after the caller's argument may
// be gone.
Engine::Task<void> SwitchCamera(std::string cameraType) {
    if (CameraSystem* cameras = CameraSystem::Current()) {
        co_await cameras->SwitchCamera(std::move(cameraType));
    }
}

} // namespace

void InstallUserControlHooks() {
    MatchManager::CreationHooks& hooks = MatchManager::Hooks;
    hooks.generalUserInput = []() -> std::unique_ptr<Halvex::Input::InputListener> {
        return std::make_unique<GeneralUserInput>(Halvex::Input::GameInput::MATCH_ENGINE_MAP, 0);
    };
    hooks.focusCameraOnBall = &FocusToBall;
    // Assigned directly rather than through SetTarget, so no camera event is triggered; without a
    // target the camera's Step returns early and the view stays put.
    hooks.clearCameraTarget = [] {
        if (CameraSystem* cameras = CameraSystem::Current()) {
            cameras->target = {};
        }
    };
    // The camera divides its field of view by 1 + multiplier: 0.5 turns 60 degrees into 40.
    hooks.scenePresentation.setCameraZoomMultiplier = [](float multiplier) {
        if (CameraSystem* cameras = CameraSystem::Current()) {
            cameras->ZoomMultiplier = multiplier;
        }
    };
    // Unlike FocusToBall, this does not itself ask for an instant transition.
    hooks.scenePresentation.setCameraTarget = [](Engine::Object* target) {
        if (CameraSystem* cameras = CameraSystem::Current()) {
            cameras->SetTarget(target);
        }
    };
    hooks.scenePresentation.cameraFocusToBall = &FocusToBall;

    MatchManager::RestartCameraHooks& restart = MatchManager::RestartCamera;
    // The latest name asked for, so a corner that starts while a switch still loads goes back
    // to that one.
    restart.currentCameraType = []() -> std::string {
        const CameraSystem* cameras = CameraSystem::Current();
        return cameras != nullptr ? cameras->RequestedCameraType() : std::string();
    };
    restart.switchCamera = &SwitchCamera;
    restart.focusToBall = &FocusToBall;
}

} // namespace Halvex::MatchEngine::UserInput
