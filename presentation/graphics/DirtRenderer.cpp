/*
 * Places a pooled mark and has the camera draw it at once, so each successful call costs one
 * render when a camera is set.
 */
#include "presentation/graphics/DirtRenderer.h"

#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace Halvex::Graphics {

void DirtRenderer::SetPosition(int templateIndex, const Engine::Vector3& position,
                               const Engine::Quaternion& rotation) {
    Loaders::Pool<Engine::Transform>* marks = PoolOf(templateIndex);
    if (marks == nullptr) {
        Engine::Log::Warning("[DirtRenderer] no dirt template {0}", templateIndex);
        return;
    }
    Engine::Transform* mark = marks->Get();
    // A non-finite pose must not reach the transform.
    if (mark == nullptr || !Engine::IsFinite(position) || !Engine::IsFinite(rotation)) {
        return;
    }
    mark->SetPositionAndRotation(position, rotation);
    // The templates are kept hidden; a placed copy is what the camera must see.
    mark->GetObject().SetActive(true);
    // Rendering comes after posing and activation, or this draw would miss the new mark.
    if (Engine::Camera* c = camera.Get()) {
        c->Render();
    }
}

} // namespace Halvex::Graphics
