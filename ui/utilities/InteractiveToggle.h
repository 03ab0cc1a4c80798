#pragma once
/// The focus adapter of a toggle: Submit flips it; focus and pointer entry and exit run its
/// callback lists, and each change of its value runs `onTrue` or `onFalse`.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/gui/EventHandlers.h"
#include "engine/gui/Toggle.h"
#include "ui/gamepadinput/ISnappable.h"

namespace Halvex::UI::Utilities {

class InteractiveToggle : public Engine::Component,
                          public GamepadInput::ISnappable,
                          public Engine::Gui::IPointerEnterHandler,
                          public Engine::Gui::IPointerExitHandler {
public:
    Engine::Ref<Engine::Gui::Toggle> Toggle;
    Engine::CallbackList<> onFalse;
    Engine::CallbackList<> onTrue;
    Engine::CallbackList<> onSnap;
    Engine::CallbackList<> onSnapLeft;

    Engine::Vector3 position() const override;
    bool blockHorizontalNavigation() const override { return false; }
    bool isSnappable() const override { return !IsDestroyed() && IsEnabledInTree(); }
    Engine::Object* gObject() const override { return IsDestroyed() ? nullptr : &GetObject(); }
    Engine::Gui::ScrollView* OnSnap() override;
    void OnSnapLeft() override { onSnapLeft.Invoke(); }
    void OnClick() override;

    void OnPointerEnter(Engine::Gui::PointerEvent& event) override;
    void OnPointerExit(Engine::Gui::PointerEvent& event) override;

protected:
    void OnCreate() override;

private:
    void Changed(bool on);
};

} // namespace Halvex::UI::Utilities
