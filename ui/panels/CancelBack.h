#pragma once
/// Back by the cancel button ("Cancel" of the "UI" map: B on a pad, Escape on the keyboard) for
/// a screen that also has a back button: while its panel shows and its focus layer is the one on
/// top, the button's press runs `onCancel` (bound to what the back button does) and counts as
/// taken. A covered screen lets it through to the one above.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>

namespace Engine {
class InputCallbackContext;
}
namespace Halvex::Input {
class InputListener;
}

namespace Halvex::UI {
class Panel;
}

namespace Halvex::UI::Panels {

class CancelBack : public Engine::Component {
public:
    static constexpr const char* CANCEL = "Cancel";

    CancelBack();
    ~CancelBack() override;

    Engine::Ref<Panel> panel;
    Engine::CallbackList<> onCancel;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool OnCancelPressed(const Engine::InputCallbackContext& context);

    std::unique_ptr<Input::InputListener> listener_;
};

} // namespace Halvex::UI::Panels
