/*
 * Steps through a tab group with the gamepad's left and right actions. A press goes through Step,
 * which checks that this group may react and works out the next index, and then StepTask moves the
 * index, waits for the focus to follow and updates the group again. Separately, the per-frame
 * update keeps the navigation hints in line with whether the snap manager is enabled.
 */
#include "ui/navigation/NavigationGamepadInput.h"

#include "engine/core/Object.h"
#include "framework/input/InputListener.h"
#include "ui/gamepadinput/SnapLayer.h"
#include "ui/gamepadinput/SnapManager.h"
#include "ui/navigation/NavigationManager.h"
#include "ui/navigation/NavigationMember.h"

namespace Halvex::UI::Navigation {

NavigationGamepadInput::NavigationGamepadInput() = default;
NavigationGamepadInput::~NavigationGamepadInput() = default;

void NavigationGamepadInput::OnCreate() {
    // A manager set beforehand wins; only an empty reference falls back to the one on the same
    // object.
    if (manager.Get() == nullptr) {
        manager = Engine::Ref<NavigationManager>(GetObject().GetComponent<NavigationManager>());
    }
}

void NavigationGamepadInput::OnEnable() {
    inputListener = std::make_unique<Input::InputListener>("UI", 0, 0);
    inputListener->RegisterAction(LEFT, Input::InputListener::InputEntry(this, &NavigationGamepadInput::OnLeft));
    inputListener->RegisterAction(RIGHT, Input::InputListener::InputEntry(this, &NavigationGamepadInput::OnRight));
}

void NavigationGamepadInput::OnDisable() {
    if (inputListener != nullptr) {
        inputListener->Clear();
        inputListener.reset();
    }
}

void NavigationGamepadInput::OnUpdate() {
    if (Engine::Object* helpers = navigationHelpers.Get()) {
        GamepadInput::SnapManager* snap = GamepadInput::SnapManager::Current();
        const bool show = snap != nullptr && snap->IsEnabled();
        // Compared first, so SetActive is called only when the state changes and not on every
        // frame.
        if (helpers->IsActive() != show) {
            helpers->SetActive(show);
        }
    }
}

bool NavigationGamepadInput::OnLeft(const Engine::InputCallbackContext&) {
    return Step(false);
}

bool NavigationGamepadInput::OnRight(const Engine::InputCallbackContext&) {
    return Step(true);
}

bool NavigationGamepadInput::Step(bool forward) {
    NavigationManager* group = manager.Get();
    GamepadInput::SnapManager* snap = GamepadInput::SnapManager::Current();
    GamepadInput::SnapLayer* layer = GetObject().GetComponentInParent<GamepadInput::SnapLayer>(true);
    // An empty group is refused here because the wrap-around below would yield -1 or 0, neither of
    // which is a member.
    if (group == nullptr || snap == nullptr || layer == nullptr || group->Length() == 0) {
        return false;
    }
    // Only the group on the active focus layer reacts. Returning false leaves the press unhandled
    // by this group.
    if (layer->Layer() != snap->ActiveLayer()) {
        return false;
    }
    // The index wraps at both ends: with four tabs, forward from 3 gives 4 and becomes 0, and back
    // from 0 gives -1 and becomes 3.
    int next = group->CurrentIndex() + (forward ? 1 : -1);
    if (next < 0) {
        next = group->Length() - 1;
    } else if (next >= group->Length()) {
        next = 0;
    }
    Engine::Spawn(StepTask(next));
    return true;
}

Engine::Task<> NavigationGamepadInput::StepTask(int next) {
    NavigationManager* group = manager.Get();
    if (group == nullptr) {
        co_return;
    }
    // The index moves before the active member is asked for, so that the focus goes to the new tab
    // rather than the old one.
    group->SetCurrentIndex(next);
    group->Update(true, false);
    NavigationMember* member = group->GetActiveMember();
    if (member != nullptr) {
        co_await GamepadInput::SnapManager::AutoSnap(GamepadInput::SnapManager::SnappableRef(member), true);
    }
    // The change is announced after the focus has moved.
    group = manager.Get();
    // Fetched and checked again because the group may have gone away during the wait.
    if (group == nullptr) {
        co_return;
    }
    // Set a second time because the index may have changed while the focus was moving; the final
    // update then runs for the tab this step chose.
    group->SetCurrentIndex(next);
    group->Update(false, false);
}

} // namespace Halvex::UI::Navigation
