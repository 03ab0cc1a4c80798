#pragma once
/// The focus adapter of a text input field: Submit starts or ends the edit, and while the user
/// types the focus system ignores the stick and the keys (`Current`).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/async/Task.h"
#include "engine/gui/InputField.h"
#include "ui/gamepadinput/ISnappable.h"

#include <string>

namespace Halvex::UI::Utilities {

class InteractiveInput : public Engine::Component, public GamepadInput::ISnappable {
public:
    Engine::Ref<Engine::Gui::InputField> inputField;

    /// The input being edited (from its selection until 100 ms after its edit ends), or null.
    static InteractiveInput* Current() { return CurrentRef().Get(); }

    Engine::Vector3 position() const override;
    bool blockHorizontalNavigation() const override { return false; }
    bool isSnappable() const override { return !IsDestroyed() && IsEnabledInTree(); }
    Engine::Object* gObject() const override { return IsDestroyed() ? nullptr : &GetObject(); }
    Engine::Gui::ScrollView* OnSnap() override;
    void OnSnapLeft() override {}
    void OnClick() override;

protected:
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static Engine::Ref<InteractiveInput>& CurrentRef();
    void Selected(std::string text);
    void EndEdit(std::string text);
    Engine::Task<> ClearLater();
    void ClearIfMine();
};

} // namespace Halvex::UI::Utilities
