/*
 * Runs the pause menu of a match: the quality and camera choices, opening and closing, and leaving
 * for the main menu. Both selectors report to handlers that apply a choice, show its name and
 * store it. The camera choice takes a longer path, because the camera system may not exist when
 * the panel is created: it is shown at once and applied after the match has been initialised.
 * Opening switches input to the UI and shows a banner, and closing reverses both.
 */
#include "ui/matchui/MatchPausePanel.h"

#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "framework/input/GameInput.h"
#include "match/MatchEngineLoader.h"
#include "match/MatchPause.h"
#include "presentation/camera/CameraSystem.h"
#include "shell/ads/MediumRectangleAds.h"

namespace Halvex::MatchEngine::UI {

using Halvex::Events::EventManager;
using Cameras::CameraSystem;

void MatchPausePanel::OnCreate() {
    EventPanel::OnCreate();
    Halvex::UI::Selector* quality = qualitySelector.Get();
    Halvex::UI::Selector* camera = matchCameraSelector.Get();
    // The range and the listener must be in place before the stored value is selected further
    // down, or that selection would be checked against the wrong range and reach no handler.
    if (quality != nullptr) {
        quality->Max = Engine::Graphics::Quality().Count();
        quality->OnSelectionUpdate.AddListener(Engine::Callback<void(int)>(this, &MatchPausePanel::OnQualitySelected));
    }
    if (camera != nullptr) {
        camera->Max = static_cast<int>(cameraTypes.size());
        camera->OnSelectionUpdate.AddListener(Engine::Callback<void(int)>(this, &MatchPausePanel::OnCameraSelected));
    }
    // Selecting tells the handlers, so the stored choices are applied (and stored again) here;
    // a stored value outside a selector's range selects its first entry.
    if (quality != nullptr) {
        quality->SetSelected(Engine::Prefs::GetInt(SETTING_QUALITY, DEFAULT_QUALIY));
    }
    if (camera != nullptr) {
        camera->SetSelected(Engine::Prefs::GetInt(SETTING_CAMERA, DEFAULT_CAMERA));
    }
}

void MatchPausePanel::OnEnable() {
    EventPanel::OnEnable();
    EventManager::Subscribe<Events::MatchInitializationCompletedEvent>(this, &MatchPausePanel::OnMatchInitialized);
}

void MatchPausePanel::OnDisable() {
    EventPanel::OnDisable();
    EventManager::UnSubscribe<Events::MatchInitializationCompletedEvent>(this, &MatchPausePanel::OnMatchInitialized);
}

void MatchPausePanel::OnCameraSelected(int index) {
    Engine::Spawn(SwitchCamera(index));
}

Engine::Task<> MatchPausePanel::SwitchCamera(int index) {
    // The index is used unchecked and must lie within cameraTypes; the selector's Max comes from
    // that list's size. The name is copied so that it stays valid across the wait below.
    const std::string name = cameraTypes[static_cast<size_t>(index)];
    CameraSystem* cameras = CameraSystem::Current();
    if (cameras == nullptr) {
        // Before the match exists: show the choice; it is applied once the camera has started.
        if (Engine::Gui::Text* text = cameraText.Get()) {
            text->SetText(name);
        }
        // Nothing is stored on this path; the selector alone remembers the choice until the camera
        // system is there.
        co_return;
    }
    // The label and the stored setting follow only once the switch has finished, so a switch that
    // throws changes neither.
    co_await cameras->SwitchCamera(name);
    if (Engine::Gui::Text* text = cameraText.Get()) {
        text->SetText(name);
    }
    Engine::Prefs::SetInt(SETTING_CAMERA, index);
    Engine::Prefs::Save();
}

void MatchPausePanel::OnMatchInitialized(const Events::MatchInitializationCompletedEvent* /*eventObject*/) {
    Engine::Spawn(ApplyCameraOnceStarted());
}

Engine::Task<> MatchPausePanel::ApplyCameraOnceStarted() {
    // The camera system's start switches to its own first camera; the stored one must come
    // after that switch, or the start's would win.
    for (int frame = 0; frame < CAMERA_START_WAIT_FRAMES; ++frame) {
        // Looked up again every frame, since the system may appear during the wait. A requested
        // camera type that is no longer empty is the sign that its start has made its own switch.
        // If the frames run out first, the loop ends and the camera stays as it is.
        CameraSystem* cameras = CameraSystem::Current();
        if (cameras != nullptr && !cameras->RequestedCameraType().empty()) {
            Halvex::UI::Selector* camera = matchCameraSelector.Get();
            // Reads the selector and not the stored setting, as a choice made before the camera
            // system existed was never stored.
            co_await SwitchCamera(camera != nullptr ? camera->CurrentSelected() : DEFAULT_CAMERA);
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

void MatchPausePanel::OnQualitySelected(int index) {
    Engine::QualitySettings& quality = Engine::Graphics::Quality();
    quality.Set(index);
    if (Engine::Gui::Text* text = qualityText.Get()) {
        text->SetText(quality.Name(index));
    }
    Engine::Prefs::SetInt(SETTING_QUALITY, index);
    Engine::Prefs::Save();
    // The layer count grows by four per quality level: index 0 gives 2, index 1 gives 6 and index
    // 2 gives 10.
    Engine::Graphics::Globals().SetFloat(SHADER_LAYER_COUNT, static_cast<float>(4 * index + 2));
}

void MatchPausePanel::OnEventCalled(const Events::MatchPauseEvent* eventObject) {
    if (eventObject == nullptr) {
        Disappear();
        return;
    }
    // Input goes to the UI before the panel appears, so its controls can be used from the start.
    Input::GameInput::SwitchToUI();
    Shell::Ads::MediumRectangleAds::ShowMediumBanner();
    Appear();
}

void MatchPausePanel::OnDisappearing() {
    Shell::Ads::MediumRectangleAds::HideMediumBanner();
    EventPanel::OnDisappearing();
    Input::GameInput::SwitchToMatchEngine();
    MatchPause::Pause();
}

void MatchPausePanel::LeaveMatch() {
    // Spawned on its own because unloading the match removes this panel while the sequence is
    // still running.
    Engine::Spawn(LeaveMatchSequence());
}

Engine::Task<> MatchPausePanel::LeaveMatchSequence() {
    EventManager::Trigger(Halvex::UI::Events::LoadingEvent{});
    if (MatchEngineLoader* loader = MatchEngineLoader::Current()) {
        // Awaited so that the main menu is requested only after the match has been unloaded;
        // without a loader the sequence goes straight on to the menu.
        co_await loader->UnloadMatch();
    }
    // The match interface, and this panel with it, is gone by now: only the bus from here on.
    EventManager::TriggerEmpty<Halvex::UI::Events::CloseAllPanelsEvent>();
    EventManager::Trigger(Halvex::UI::Events::MainMenuEvent{});
}

} // namespace Halvex::MatchEngine::UI
