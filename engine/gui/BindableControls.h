#pragma once

namespace Engine::Gui {

/// Registers the controls' methods that authored callback lists may name (Button.Press,
/// Toggle.SetIsOn and Flip, Slider.SetValue, Scrollbar.SetValue, InputField.SetText, Select,
/// ActivateInputField and DeactivateInputField, ScrollView's normalized positions, and every
/// control's SetInteractable). Safe to call more than once; the event system calls it.
void RegisterBindableControls();

} // namespace Engine::Gui
