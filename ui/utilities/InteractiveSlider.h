#pragma once
/// The focus adapter of a slider: while focused it holds its own "Navigate" listener, newer
/// than the focus system's and so called first, which takes horizontal pushes (stepping the
/// value every 0.1 s of game time while held) and lets vertical ones through to move the focus.
/// The listener and the held push go with the focus, however the focus is lost.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/gui/Slider.h"
#include "ui/gamepadinput/ISnappable.h"

#include <memory>

namespace Engine {
class InputCallbackContext;
}
namespace Halvex::Input {
class InputListener;
}

namespace Halvex::UI::Utilities {

class InteractiveSlider : public Engine::Component, public GamepadInput::ISnappable {
public:
    InteractiveSlider();
    ~InteractiveSlider() override;
    static constexpr float minInputMagnitude = 0.5f;
    static constexpr float maxYMagnitude = 0.2f;
    static constexpr float inputStep = 0.05f;
    static constexpr float inputDelay = 0.1f;

    Engine::Ref<Engine::Gui::Slider> slider;

    Engine::Vector3 position() const override;
    bool blockHorizontalNavigation() const override { return true; }
    bool isSnappable() const override { return !IsDestroyed() && IsEnabledInTree(); }
    Engine::Object* gObject() const override { return IsDestroyed() ? nullptr : &GetObject(); }
    Engine::Gui::ScrollView* OnSnap() override;
    void OnSnapLeft() override;
    void OnClick() override {}

    bool HasListener() const { return inputListener != nullptr; }
    Engine::Vector2 CurrentPointerDirection() const { return currentPointerDirection; }

protected:
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool OnInput(const Engine::InputCallbackContext& context);
    void DropListener();

    float nextInput = 0.0f;
    std::unique_ptr<Input::InputListener> inputListener;
    Engine::Vector2 currentPointerDirection{0.0f};
};

} // namespace Halvex::UI::Utilities
