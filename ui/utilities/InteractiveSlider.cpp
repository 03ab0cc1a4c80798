/*
 * Steps a slider from a held horizontal push while it has the focus. OnSnap opens a listener,
 * OnInput stores the latest direction and OnUpdate turns that into steps, so a held push keeps
 * working without further input events. Stepping is on exactly while the listener exists; dropping
 * it also zeroes the direction, so no old push carries over into the next focus.
 */
#include "ui/utilities/InteractiveSlider.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/gui/ScrollView.h"
#include "engine/input/InputCallbackContext.h"
#include "framework/input/InputListener.h"
#include "ui/gamepadinput/SnapManager.h"

#include <cmath>

namespace Halvex::UI::Utilities {

// Constructor and destructor are defined here because the unique_ptr needs the complete
// InputListener, which the header only forward-declares.
InteractiveSlider::InteractiveSlider() = default;
InteractiveSlider::~InteractiveSlider() = default;

Engine::Vector3 InteractiveSlider::position() const {
    return GetTransform().Position();
}

Engine::Gui::ScrollView* InteractiveSlider::OnSnap() {
    // A focus dropped without a leave (a removal, a clear) may have left a listener behind.
    DropListener();
    inputListener = std::make_unique<Input::InputListener>("UI", 0, 0);
    inputListener->RegisterAction("Navigate", Input::InputListener::InputEntry(this, &InteractiveSlider::OnInput));
    return GetObject().GetComponentInParent<Engine::Gui::ScrollView>(true);
}

void InteractiveSlider::OnSnapLeft() {
    DropListener();
}

void InteractiveSlider::DropListener() {
    if (inputListener != nullptr) {
        inputListener->Clear();
        inputListener.reset();
    }
    currentPointerDirection = Engine::Vector2(0.0f);
}

// The direction is stored even when the push is not taken, so a release also reaches OnUpdate. A
// push of (0.8, 0.1) returns true, while (0.8, 0.5) returns false for its vertical part.
bool InteractiveSlider::OnInput(const Engine::InputCallbackContext& context) {
    currentPointerDirection = context.ReadValue<Engine::Vector2>();
    Engine::Log::Info("slider update.");
    return std::fabs(currentPointerDirection.x) >= minInputMagnitude &&
           std::fabs(currentPointerDirection.y) <= maxYMagnitude;
}

void InteractiveSlider::OnUpdate() {
    if (inputListener == nullptr) {
        return;
    }
    GamepadInput::SnapManager* manager = GamepadInput::SnapManager::Current();
    if (manager == nullptr || manager->CurrentPointed() != static_cast<GamepadInput::ISnappable*>(this)) {
        DropListener();
        return;
    }
    const Engine::Vector2 d = currentPointerDirection;
    const float now = Engine::Time::GameTime();
    if (std::fabs(d.y) > maxYMagnitude || std::fabs(d.x) < minInputMagnitude || !(now > nextInput)) {
        return;
    }
    Engine::Gui::Slider* s = slider.Get();
    if (s == nullptr) {
        return;
    }
    // A whole-number slider steps by one whatever the push's strength, so its rounding never
    // stalls a step.
    const float step = s->WholeNumbers() ? (d.x > 0.0f ? 1.0f : -1.0f) : d.x * inputStep;
    // With d.x at 0.6 a fractional slider moves by 0.6 * 0.05 = 0.03, a whole-number one by 1.
    s->SetValue(s->Value() + step);
    nextInput = now + inputDelay;
}

void InteractiveSlider::OnDisable() {
    DropListener();
}

void InteractiveSlider::OnDestroy() {
    DropListener();
}

} // namespace Halvex::UI::Utilities
