/*
 * Assembles the focus cursor and the interface camera as plain object trees, with no asset behind
 * them. The cursor is an empty rect with four thin bars along its borders, so resizing that one
 * rect reshapes the whole ring. Its canvas group lets pointer and clicks through, and the manager
 * receives the panel, the rect and the bar thickness while its host is still inactive.
 */
#include "content/ui/FocusBuilder.h"

#include "content/ui/UIBuilders.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/render/Camera.h"
#include "presentation/camera/UICamera.h"
#include "ui/gamepadinput/SnapManager.h"

namespace Halvex::Content {

namespace {

using namespace UIBuild;
using Engine::Object;
using Engine::Vector2;

// Places one bar along a border of the ring. The pivot is the midpoint of the anchors, so the bar
// grows inwards: for "Top" it is (0.5, 1), which holds the bar's upper edge on the border. A zero
// in `size` adds nothing to the anchored span, so that side follows the ring's length while the
// other stays `w` thick.
void Edge(Object& ring, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 size) {
    Object& edge = Object::Create(name, &ring);
    auto& rect = edge.AddComponent<Engine::Gui::RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot((anchorMin + anchorMax) * 0.5f);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(Vector2(0.0f));
    auto& image = edge.AddComponent<Engine::Gui::Image>();
    image.SetColor(ACCENT);
    image.SetRaycastTarget(false);
}

} // namespace

Engine::Object& BuildFocusSystem(Engine::Object* parent) {
    Object& host = Object::Create("FocusSystem", parent);
    // The manager reads its references when it is created: author them first.
    host.SetActive(false);
    Object& canvas = Canvas("GamepadCursorCanvas", FOCUS_CURSOR_SORT_ORDER, &host);
    Object& panel = Stretched("GamepadCursorPanel", canvas);
    auto& group = panel.AddComponent<Engine::Gui::CanvasGroup>();
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);
    Object& cursor = Object::Create("GamepadCursor", &panel);
    auto& rect = cursor.AddComponent<Engine::Gui::RectTransform>();
    // Both anchors sit in the panel's bottom-left corner and the pivot is central, so the anchored
    // position is the ring's centre measured from that corner.
    rect.SetAnchors(Vector2(0.0f), Vector2(0.0f));
    rect.SetPivot(Vector2(0.5f));
    rect.SetSizeDelta(Vector2(120.0f, 120.0f));
    const float w = FOCUS_RING_WIDTH;
    Edge(cursor, "Top", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, w});
    Edge(cursor, "Bottom", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, w});
    Edge(cursor, "Left", {0.0f, 0.0f}, {0.0f, 1.0f}, {w, 0.0f});
    Edge(cursor, "Right", {1.0f, 0.0f}, {1.0f, 1.0f}, {w, 0.0f});
    // Shown by the manager once something has the focus.
    cursor.SetActive(false);
    auto& manager = host.AddComponent<UI::GamepadInput::SnapManager>();
    manager.gamepadCursorPanel = &panel;
    manager.gamepadCursor = &rect;
    manager.cursorRingWidth = FOCUS_RING_WIDTH;
    host.SetActive(true);
    return host;
}

Engine::Object& BuildUICamera(Engine::Object* parent) {
    Object& host = Object::Create("UICamera", parent);
    auto& camera = host.AddComponent<Engine::Camera>();
    camera.SetCullingMask(0);
    camera.SetClearMode(Engine::CameraClear::Nothing);
    camera.SetDepth(100.0f);
    host.AddComponent<MatchEngine::Cameras::UICamera>();
    return host;
}

} // namespace Halvex::Content
