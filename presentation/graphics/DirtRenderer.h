#pragma once

#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "presentation/graphics/AbstractEventRenderer.h"

#include <vector>

namespace Engine {
class Camera;
}

namespace Halvex::Graphics {

/// Marks on the pitch: a copy of a dirt template placed on the ground, then `camera` draws
/// the marks once into its target (the pitch's dirt texture).
class DirtRenderer : public AbstractEventRenderer<DirtRenderer> {
public:
    Engine::Ref<Engine::Camera> camera;
    std::vector<Engine::Ref<Engine::Object>> templates;

    const std::vector<Engine::Ref<Engine::Object>>& Templates() const override { return templates; }

    /// Takes the next copy of template `templateIndex`, shows it at `position` turned by
    /// `rotation`, and renders the camera once. A bad index or a missing copy changes nothing.
    void SetPosition(int templateIndex, const Engine::Vector3& position, const Engine::Quaternion& rotation);
};

} // namespace Halvex::Graphics
