/*
 * Finds the settings screen inside the general interface and shows it by activating its object,
 * which makes `OnEnable` run the appearance.
 */
#include "shell/SettingsPanel.h"

#include "ui/UILoader.h"

namespace Halvex::Shell {

Engine::Object* SettingsPanel::Find() {
    UI::UILoader* loader = UI::UILoader::Current();
    Engine::Object* general = loader != nullptr ? loader->GeneralUILoader.CurrentInstantiated() : nullptr;
    // The `true` makes the search include inactive objects; a closed settings screen is one, and
    // `Open` has to find it.
    SettingsPanel* panel = general != nullptr ? general->GetComponentInChildren<SettingsPanel>(true) : nullptr;
    return panel != nullptr ? &panel->GetObject() : nullptr;
}

bool SettingsPanel::Open() {
    Engine::Object* object = Find();
    if (object == nullptr) {
        return false;
    }
    object->SetActive(true);
    return true;
}

void SettingsPanel::OnEnable() {
    SwitchedPanel::OnEnable();
    Appear();
}

void SettingsPanel::Close() {
    GetObject().SetActive(false);
}

} // namespace Halvex::Shell
