/*
 * Tracks which text field is being edited in one reference shared by all instances. Selecting a
 * field sets it at once, the end of an edit clears it after a delay, and disabling or destroying
 * the component clears it immediately. Each clear first checks that the reference still points
 * here, so one input cannot erase another's.
 */
#include "ui/utilities/InteractiveInput.h"

#include "engine/core/Object.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/ScrollView.h"

namespace Halvex::UI::Utilities {

Engine::Ref<InteractiveInput>& InteractiveInput::CurrentRef() {
    static Engine::Ref<InteractiveInput> current;
    return current;
}

Engine::Vector3 InteractiveInput::position() const {
    return GetTransform().Position();
}

Engine::Gui::ScrollView* InteractiveInput::OnSnap() {
    return GetObject().GetComponentInParent<Engine::Gui::ScrollView>(true);
}

// Without an input field no listener is added, and this component then never becomes the current
// one.
void InteractiveInput::OnStart() {
    if (Engine::Gui::InputField* field = inputField.Get()) {
        field->onSelect.AddListener(Engine::Callback<void(std::string)>(this, &InteractiveInput::Selected));
        field->onEndEdit.AddListener(Engine::Callback<void(std::string)>(this, &InteractiveInput::EndEdit));
    }
}

void InteractiveInput::Selected(std::string) {
    CurrentRef() = Engine::Ref<InteractiveInput>(this);
}

void InteractiveInput::EndEdit(std::string) {
    Engine::Spawn(ClearLater());
}

Engine::Task<> InteractiveInput::ClearLater() {
    co_await Engine::Delay(100);
    // Another input may have started its edit meanwhile: that one stays current.
    ClearIfMine();
}

void InteractiveInput::ClearIfMine() {
    if (CurrentRef().Get() == this) {
        CurrentRef() = Engine::Ref<InteractiveInput>();
    }
}

void InteractiveInput::OnDisable() {
    ClearIfMine();
}

void InteractiveInput::OnDestroy() {
    ClearIfMine();
}

void InteractiveInput::OnClick() {
    Engine::Gui::InputField* field = inputField.Get();
    if (field == nullptr) {
        return;
    }
    // A click toggles the edit: a focused field is left by clearing the event system's selection,
    // any other is selected.
    if (field->IsFocused()) {
        if (Engine::Gui::EventSystem* system = Engine::Gui::EventSystem::Current()) {
            system->ClearSelected();
        }
    } else {
        field->Select();
    }
}

} // namespace Halvex::UI::Utilities
