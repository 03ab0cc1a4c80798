#pragma once
/// The screen of the settings: it shows (fading in, its buttons taking the focus) whenever its
/// object is switched on, which is how the menu opens it, and reapplies the stored settings
/// then through the `SettingsManager` beside it.

#include "engine/core/Object.h"
#include "ui/Panel.h"
#include "ui/panels/SwitchedPanel.h"

namespace Halvex::Shell {

class SettingsPanel : public UI::Panels::SwitchedPanel<UI::Panel> {
public:
    /// The settings screen's object in the live general interface, or null. The interface is
    /// made anew after every match, so callers look it up each time.
    static Engine::Object* Find();
    /// Switches the live settings screen on; false when there is none.
    static bool Open();

    /// The back button: the screen switches itself off. The menu binds its own way back from
    /// the settings to the same button.
    void Close();

protected:
    void OnEnable() override;
};

} // namespace Halvex::Shell
