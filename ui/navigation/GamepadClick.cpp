/*
 * Turns a gamepad action into a click on the ISnappable beside it. Enabling starts a one-frame
 * delayed registration, and the listener then forwards presses to OnAction. A generation counter,
 * raised on every enable, disable and destroy, tells a delayed registration whether it is still
 * the current one.
 */
#include "ui/navigation/GamepadClick.h"

#include "engine/core/Object.h"
#include "engine/input/InputCallbackContext.h"
#include "framework/input/InputListener.h"
#include "ui/gamepadinput/ISnappable.h"
#include "ui/gamepadinput/SnapManager.h"

namespace Halvex::UI::Navigation {

GamepadClick::GamepadClick() = default;
GamepadClick::~GamepadClick() = default;

void GamepadClick::OnEnable() {
    Engine::Spawn(EnableTask(++generation_));
}

Engine::Task<> GamepadClick::EnableTask(std::uint64_t generation) {
    co_await Engine::NextFrame();
    // Disabled (or disabled and enabled again) meanwhile: this registration is void.
    if (generation != generation_ || !IsEnabledInTree()) {
        co_return;
    }
    DropListener();
    inputListener = std::make_unique<Input::InputListener>("UI", 0, 0);
    inputListener->RegisterAction(actionMap, Input::InputListener::InputEntry(this, &GamepadClick::OnAction));
}

bool GamepadClick::OnAction(const Engine::InputCallbackContext& context) {
    // Only a reading of exactly 1 counts as a press; other values are left unhandled.
    if (context.ReadValue<float>() != 1.0f) {
        return false;
    }
    GamepadInput::ISnappable* snappable = GetObject().GetComponent<GamepadInput::ISnappable>();
    GamepadInput::SnapManager* snap = GamepadInput::SnapManager::Current();
    if (snappable == nullptr || snap == nullptr || !snap->IsInLayer(snappable)) {
        // Not ours to take: an older click on the top screen still gets the press.
        return false;
    }
    snappable->OnClick();
    return true;
}

void GamepadClick::DropListener() {
    if (inputListener != nullptr) {
        inputListener->Clear();
        inputListener.reset();
    }
}

void GamepadClick::OnDisable() {
    // Raised even when no listener exists yet, since a registration may still be waiting for its
    // frame.
    ++generation_;
    DropListener();
}

void GamepadClick::OnDestroy() {
    ++generation_;
    DropListener();
}

} // namespace Halvex::UI::Navigation
