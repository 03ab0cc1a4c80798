#pragma once
/// Where a scroll view's content must sit so that a point comes to the view's origin along the
/// scroll axis.

#include "engine/core/MathTypes.h"

namespace Engine::Gui {
class ScrollView;
}

namespace Halvex::UI::Navigation {

class NavigationScrollSnapper {
public:
    /// The content's anchored position that brings `worldPosition` to the scroll view's local
    /// origin along x (`horizontal`) or y, keeping the other coordinate.
    static Engine::Vector2 CalculateSnapPosition(const Engine::Gui::ScrollView& scrollView, bool horizontal,
                                                 const Engine::Vector3& worldPosition);
};

} // namespace Halvex::UI::Navigation
