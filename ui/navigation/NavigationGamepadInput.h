#pragma once
/// Steps a tab group with the shoulder buttons ("Left" and "Right" of the "UI" map). Only the
/// group of the top screen acts: a group whose focus layer is covered lets the press through
/// to the others, and the press counts as taken only when a group acted on it.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>

namespace Engine {
class InputCallbackContext;
class Object;
} // namespace Engine
namespace Halvex::Input {
class InputListener;
}

namespace Halvex::UI::Navigation {

class NavigationManager;

class NavigationGamepadInput : public Engine::Component {
public:
    NavigationGamepadInput();
    ~NavigationGamepadInput() override;
    static constexpr const char* LEFT = "Left";
    static constexpr const char* RIGHT = "Right";

    Engine::Ref<NavigationManager> manager;
    /// The shoulder-button hints, shown while the focus system runs.
    Engine::Ref<Engine::Object> navigationHelpers;

    /// Steps forward or backward when this group's screen is on top; true when it acted.
    bool Step(bool forward);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    bool OnLeft(const Engine::InputCallbackContext& context);
    bool OnRight(const Engine::InputCallbackContext& context);
    Engine::Task<> StepTask(int next);

    std::unique_ptr<Input::InputListener> inputListener;
};

} // namespace Halvex::UI::Navigation
