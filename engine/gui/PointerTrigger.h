#pragma once
/// Press and release lists for a control: the pointer going down on the object invokes
/// `onPointerDown`, its release (wherever it is then) invokes `onPointerUp`. A press is ignored
/// while a canvas group above is not interactable, but a release always follows a press that
/// was taken, so a held state bound to the two lists never sticks. Disabling it while held
/// counts as the release.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/gui/EventHandlers.h"

namespace Engine::Gui {

class PointerTrigger : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    CallbackList<> onPointerDown;
    CallbackList<> onPointerUp;

    bool IsHeld() const { return held_; }

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    bool held_ = false;
};

} // namespace Engine::Gui
