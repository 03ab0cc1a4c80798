#pragma once

#include "engine/core/MathTypes.h"

namespace Halvex::Animation {

/// A rotation that a tween can drive.
class IRotatable {
public:
    virtual ~IRotatable() = default;
    virtual Engine::Quaternion GetRotation() = 0;
    virtual void SetRotation(const Engine::Quaternion& rotation) = 0;
};

} // namespace Halvex::Animation
