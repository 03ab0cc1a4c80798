#include "ui/panels/CancelBack.h"

#include "engine/core/Object.h"
#include "engine/input/InputCallbackContext.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputDevice.h"
#include "framework/input/InputListener.h"
#include "ui/Panel.h"
#include "ui/gamepadinput/SnapLayer.h"
#include "ui/gamepadinput/SnapManager.h"

namespace Halvex::UI::Panels {

CancelBack::CancelBack() = default;
CancelBack::~CancelBack() = default;

void CancelBack::OnCreate() {
    onCancel.SetOwner(&GetObject());
}

void CancelBack::OnEnable() {
    listener_ = std::make_unique<Input::InputListener>("UI", 0, 0);
    listener_->RegisterAction(CANCEL, Input::InputListener::InputEntry(this, &CancelBack::OnCancelPressed));
}

void CancelBack::OnDisable() {
    if (listener_ != nullptr) {
        listener_->Clear();
        listener_.reset();
    }
}

bool CancelBack::OnCancelPressed(const Engine::InputCallbackContext& context) {
    // The action reports the release too. Only the press goes back: the release of the key
    // that opened this screen (Escape pauses the match and cancels its pause menu) must not
    // close it again, nor take a second step back.
    if (context.Value().Magnitude() < context.Control().Device().PressThreshold()) {
        return false;
    }
    Panel* shown = panel.Get();
    if (shown == nullptr || !shown->IsActive()) {
        return false;
    }
    // Only the screen on top goes back; below a covering screen (or with the focus layers of
    // another screen on top) the key is not ours.
    GamepadInput::SnapLayer* layer = GetObject().GetComponent<GamepadInput::SnapLayer>();
    GamepadInput::SnapManager* focus = GamepadInput::SnapManager::Current();
    if (layer != nullptr && focus != nullptr && layer->Layer() != focus->ActiveLayer()) {
        return false;
    }
    onCancel.Invoke();
    return true;
}

} // namespace Halvex::UI::Panels
