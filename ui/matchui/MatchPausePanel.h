#pragma once
/// The pause menu. It opens on a pause record (input on the "UI" map, the medium rectangle
/// shown) and closes on the empty one. Closing it, by whatever path, is what resumes the match:
/// the disappearing hook hides the ad, puts input back on the "MatchEngine" map and toggles the
/// pause, whose empty record then finds the panel already closing.
///
/// The quality and camera choices are stored and applied when the panel wakes. The match
/// camera does not exist yet at that moment (the match UI loads before the match object), so
/// the stored camera is only shown then, and applied once the camera system has made its own
/// first switch after the match is initialised.

#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "engine/gui/Text.h"
#include "framework/events/MatchEvents.h"
#include "ui/EventPanel.h"
#include "ui/Selector.h"

#include <array>
#include <string>

namespace Halvex::MatchEngine::UI {

class MatchPausePanel : public Halvex::UI::EventPanel<Events::MatchPauseEvent> {
public:
    static constexpr const char* SETTING_QUALITY = "SETTING_QUALITY";
    static constexpr const char* SETTING_CAMERA = "SETTING_CAMERA";
    static constexpr int DEFAULT_QUALIY = 2;
    static constexpr int DEFAULT_CAMERA = 1;
    /// The global shader value the quality handler writes: 4 × level + 2.
    static constexpr const char* SHADER_LAYER_COUNT = "_SHADER_LAYER_COUNT";
    /// Frames the stored camera waits for the camera system's own first switch.
    static constexpr int CAMERA_START_WAIT_FRAMES = 600;

    Engine::Ref<Halvex::UI::Selector> qualitySelector;
    Engine::Ref<Halvex::UI::Selector> matchCameraSelector;
    Engine::Ref<Engine::Gui::Text> qualityText;
    Engine::Ref<Engine::Gui::Text> cameraText;
    std::array<std::string, 4> cameraTypes{"Broadcast", "Stadium", "Tele", "StadiumHigh"};

    /// The leave button: the loading panel, the match unloaded, then the main menu.
    void LeaveMatch();
    /// Closes the menu (and so resumes the match).
    void Resume() { Disappear(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnEventCalled(const Events::MatchPauseEvent* eventObject) override;
    void OnDisappearing() override;

private:
    void OnCameraSelected(int index);
    void OnQualitySelected(int index);
    Engine::Task<> SwitchCamera(int index);
    void OnMatchInitialized(const Events::MatchInitializationCompletedEvent* eventObject);
    Engine::Task<> ApplyCameraOnceStarted();
    /// Touches only the bus and the loader: it runs on after the match UI (and this panel) is
    /// released.
    static Engine::Task<> LeaveMatchSequence();
};

} // namespace Halvex::MatchEngine::UI
