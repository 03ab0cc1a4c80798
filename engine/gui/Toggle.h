#pragma once
/// An on/off switch: a click flips it while it takes input; every change of the value invokes
/// `onValueChanged` with the new value. The optional check graphic is shown while on.

#include "engine/core/CallbackList.h"
#include "engine/core/Handle.h"
#include "engine/gui/Selectable.h"

namespace Engine::Gui {

class Graphic;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    CallbackList<bool> onValueChanged;
    /// Enabled while on, disabled while off.
    Ref<Graphic> graphic;

    bool IsOn() const { return isOn_; }
    /// Notifies when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    /// Sets the opposite value (with the notification).
    void Flip() { SetIsOn(!isOn_); }

    void OnPointerClick(PointerEvent& event) override;

protected:
    void OnCreate() override;

private:
    void ShowGraphic();

    bool isOn_ = false;
};

} // namespace Engine::Gui
