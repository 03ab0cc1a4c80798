#pragma once

#include "engine/core/MathTypes.h"

namespace Halvex::Animation {

/// A scale that a tween can drive.
class IScalable {
public:
    virtual ~IScalable() = default;
    virtual Engine::Vector3 GetScale() = 0;
    virtual void SetScale(const Engine::Vector3& scale) = 0;
};

} // namespace Halvex::Animation
