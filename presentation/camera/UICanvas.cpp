/*
 * Hands the current UI camera to the canvas on the same object at each enable, or null when the
 * scene has no such camera.
 */
#include "presentation/camera/UICanvas.h"

#include "engine/core/Object.h"
#include "engine/gui/Canvas.h"
#include "presentation/camera/UICamera.h"

namespace Halvex::MatchEngine::Cameras {

void UICanvas::OnEnable() {
    Engine::Gui::Canvas* canvas = GetObject().GetComponent<Engine::Gui::Canvas>();
    if (canvas == nullptr) {
        return;
    }
    UICamera* ui = UICamera::Current();
    canvas->SetWorldCamera(ui != nullptr ? ui->Camera() : nullptr);
}

} // namespace Halvex::MatchEngine::Cameras
