#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace Halvex::Utilities {

/// Turns its object about its own (local) `axis` at `speed` degrees per second of scaled time,
/// so it stands still while the game is paused.
class Rotate : public Engine::Component {
public:
    float speed = 0.0f;
    Engine::Vector3 axis{0.0f, 1.0f, 0.0f};

protected:
    void OnUpdate() override;
};

} // namespace Halvex::Utilities
