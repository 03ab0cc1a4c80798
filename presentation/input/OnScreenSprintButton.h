#pragma once
/// The on-screen sprint button's widget: pointer down drives its control to 1 and darkens its
/// image, pointer up (and hiding it) drives 0 and restores the image. The sprint itself is the
/// flag of the SprintButtonUI it is bound to, which the team input listener reads. Like the
/// other on-screen controls it fades while idle and shows fully while held, and it is an
/// on-screen button as they are: locked (not interactable) it takes no press, and a lock that
/// comes while it is held lets go of the sprint.

#include "engine/core/Handle.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/OnScreenControlInput.h"
#include "engine/gui/EventHandlers.h"
#include "engine/gui/Image.h"
#include "engine/input/OnScreenButton.h"
#include "presentation/input/SprintButtonUI.h"

namespace Halvex::MatchEngine::UserInput {

class OnScreenSprintButton : public Engine::OnScreenButton,
                             public Engine::Gui::IPointerDownHandler,
                             public Engine::Gui::IPointerUpHandler {
public:
    /// A control no action of the match uses: the press must not pass or shoot as well.
    static constexpr const char* DEFAULT_CONTROL_PATH = "<Keyboard>/e";

    /// Looked up on the same object when left empty.
    Engine::Ref<Engine::Gui::Image> buttonImage;
    /// The press and release are handed to it.
    Engine::Ref<SprintButtonUI> sprintState;
    Engine::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color pressedColor{0.8f, 0.8f, 0.8f, 1.0f};
    /// Faded as the other controls are (OnScreenControlInput's idle alpha and wait); may be empty.
    Engine::Ref<Engine::Gui::CanvasGroup> fade;

    /// The UI event system's pointer on the button's graphic.
    void OnPointerDown(Engine::Gui::PointerEvent& /*event*/) override { OnSprintPress(); }
    void OnPointerUp(Engine::Gui::PointerEvent& /*event*/) override { OnSprintRelease(); }
    /// The button's own press and release (a lock releases through it).
    void OnPointerDown() override { OnSprintPress(); }
    void OnPointerUp() override;
    /// Logs "[OnScreenSprintButton] Sprint ON"; nothing while locked.
    void OnSprintPress();
    /// Logs "[OnScreenSprintButton] Sprint OFF".
    void OnSprintRelease();

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Tint(const Engine::Color& color);

    float idleFor_ = Engine::Gui::OnScreenControlInput::IDLE_SECONDS;
};

} // namespace Halvex::MatchEngine::UserInput
