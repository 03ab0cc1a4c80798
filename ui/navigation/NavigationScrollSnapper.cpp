/*
 * Works out, in the scroll view's local space, the content position that brings a world point to
 * the view's origin on one axis.
 */
#include "ui/navigation/NavigationScrollSnapper.h"

#include "engine/core/Object.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/ScrollView.h"

namespace Halvex::UI::Navigation {

Engine::Vector2 NavigationScrollSnapper::CalculateSnapPosition(const Engine::Gui::ScrollView& scrollView,
                                                               bool horizontal,
                                                               const Engine::Vector3& worldPosition) {
    Engine::Gui::RectTransform* content = scrollView.Content();
    auto* view = scrollView.GetObject().GetComponent<Engine::Gui::RectTransform>();
    if (content == nullptr || view == nullptr) {
        // With either rectangle missing the result is zero, not the current position.
        return Engine::Vector2(0.0f);
    }
    const Engine::Vector2 c = view->WorldToLocal(content->WorldPosition());
    const Engine::Vector2 t = view->WorldToLocal(worldPosition);
    const Engine::Vector2 anchored = content->AnchoredPosition();
    if (horizontal) {
        // With the content at x = -100 and the point at x = 50 the result is -150: the point lies
        // 150 right of the content's position, so the content goes 150 left of the origin.
        return Engine::Vector2(c.x - t.x, anchored.y);
    }
    return Engine::Vector2(anchored.x, c.y - t.y);
}

} // namespace Halvex::UI::Navigation
