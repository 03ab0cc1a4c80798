#pragma once
/// Presses the focusable element on its object with a dedicated action of the "UI" map
/// ("Approve" by default), when that element is on the top focus layer. The listener is made a
/// frame after enabling; disabling first cancels a registration still pending.

#include "engine/async/Task.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class InputCallbackContext;
}
namespace Halvex::Input {
class InputListener;
}

namespace Halvex::UI::Navigation {

class GamepadClick : public Engine::Component {
public:
    GamepadClick();
    ~GamepadClick() override;
    std::string actionMap = "Approve";

    bool HasListener() const { return inputListener != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task<> EnableTask(std::uint64_t generation);
    bool OnAction(const Engine::InputCallbackContext& context);
    void DropListener();

    std::unique_ptr<Input::InputListener> inputListener;
    std::uint64_t generation_ = 0;
};

} // namespace Halvex::UI::Navigation
