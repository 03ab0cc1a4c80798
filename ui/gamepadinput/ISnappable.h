#pragma once
/// The contract of an element that can take the gamepad and keyboard focus.

#include "engine/core/MathTypes.h"

namespace Engine {
class Object;
namespace Gui {
class ScrollView;
}
} // namespace Engine

namespace Halvex::UI::GamepadInput {

class ISnappable {
public:
    virtual ~ISnappable() = default;
    /// The element's world position (screen pixels for screen-space canvases).
    virtual Engine::Vector3 position() const = 0;
    /// While this element has the focus, horizontal stick input is ignored.
    virtual bool blockHorizontalNavigation() const = 0;
    /// The element can take the focus now.
    virtual bool isSnappable() const = 0;
    /// The element's scene object; null once destroyed.
    virtual Engine::Object* gObject() const = 0;
    /// The element gains the focus; returns the scroll view that contains it, or null.
    virtual Engine::Gui::ScrollView* OnSnap() = 0;
    /// The element loses the focus.
    virtual void OnSnapLeft() = 0;
    /// The focused element is submitted.
    virtual void OnClick() = 0;
};

} // namespace Halvex::UI::GamepadInput
