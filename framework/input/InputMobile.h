#pragma once
/// The on-screen match controls for touch devices: a stick and buttons that drive the virtual
/// pad's left stick and virtual keyboard keys (see Engine::OnScreenStick, OnScreenButton), a
/// cancel button, and the first-match pass tutorial that locks every button but Pass and points
/// a hand at it.
///
/// Every frame the canvas shows while a match manager with a user team exists, the "MatchEngine"
/// map is active, the tutorial has begun ("FirstTutStep") or ended ("Tutfinished"), and the ad
/// layer's loading panel is not open; the cancel button needs neither the user team nor the
/// tutorial. Hiding the canvas returns its stick and buttons to rest.

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>
#include <vector>

namespace Engine {
class Object;
class OnScreenButton;
} // namespace Engine

namespace Halvex::Input {

class InputMobile : public Engine::Component {
public:
    static constexpr const char* MATCH_ENGINE_ACTION_MAP = "MatchEngine";
    /// The template's resource path.
    static constexpr const char* TEMPLATE_PATH = "InputMobile";
    /// Scaled seconds from the tutorial's start to the lock.
    static constexpr float TUTORIAL_DELAY_SECONDS = 2.0f;
    static constexpr const char* FIRST_TUT_STEP_KEY = "FirstTutStep";
    static constexpr const char* TUT_FINISHED_KEY = "Tutfinished";

    /// The live on-screen controls (the most recently created), or null.
    static InputMobile* Instance();

    /// Whether the ad layer's loading panel is open. The ad-cooldown manager installs it; with
    /// none installed (no manager) the panel counts as closed.
    static std::function<bool()> AdLoadPanelIsOpened;

    /// The object holding the on-screen stick and buttons.
    Engine::Ref<Engine::Object> canvas;
    /// Shown separately from the canvas.
    Engine::Ref<Engine::Object> cancelButton;
    /// The buttons the tutorial locks.
    std::vector<Engine::Ref<Engine::OnScreenButton>> noninteractbtn;
    /// The tutorial's pointing hand.
    Engine::Ref<Engine::Object> HandIcon;

    /// Instantiates the template at "InputMobile" and keeps it across scene loads, unless live
    /// controls exist: then those are returned. With no template registered there, the built-in
    /// layout is registered first. Null when the template makes no InputMobile.
    static InputMobile* Init();

    /// The first tutorial step, run on a host such as the match manager: waits 2 s of scaled
    /// time, stores "FirstTutStep" = 1, then sets every locked button's interactable flag to
    /// `state` and shows the hand when `state` is false. When "Tutfinished" is stored by then,
    /// only the key is written: a finished tutorial never locks the buttons again.
    Engine::Routine TurnbtnTutState(bool state);
    /// Unlocks the buttons and hides the hand of the live controls; nothing without them.
    static void TurnbtnTutStateON();

    /// The built-in layout: a screen-space canvas above the match's own, with the stick at the
    /// bottom-left on "<XInputController>/leftStick" and the buttons at the bottom-right: q
    /// (change player), s (pass), a (tackle and cross), d (shoot), x and z (tactic up and down),
    /// w (through pass), and escape (pause) at the top-right; every button but pass is locked by
    /// the tutorial; the hand under the canvas points at pass; the cancel button (escape) sits at
    /// the top-left. Each control is an image that takes pointer presses through the UI event
    /// system, so a touch or the mouse drives it whatever map is current.
    static Engine::Object& BuildTemplate();

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

} // namespace Halvex::Input
