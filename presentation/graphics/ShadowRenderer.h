#pragma once

#include "presentation/graphics/AbstractEventRenderer.h"

#include <vector>

namespace Halvex::Graphics {

/// A pool of body-shadow objects.
class ShadowRenderer : public AbstractEventRenderer<ShadowRenderer> {
public:
    std::vector<Engine::Ref<Engine::Object>> templates;

    const std::vector<Engine::Ref<Engine::Object>>& Templates() const override { return templates; }

    /// The next copy of the first template; null without one.
    Engine::Transform* Get() {
        Loaders::Pool<Engine::Transform>* shadows = PoolOf(0);
        return shadows != nullptr ? shadows->Get() : nullptr;
    }
};

} // namespace Halvex::Graphics
