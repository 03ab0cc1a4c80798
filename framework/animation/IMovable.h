#pragma once

#include "engine/core/MathTypes.h"
#include "framework/animation/IRotatable.h"

namespace Halvex::Animation {

/// A position that a tween can drive; rotatable too, so a movement can turn it along its path.
class IMovable : public IRotatable {
public:
    virtual Engine::Vector3 GetPosition() = 0;
    virtual void SetPosition(const Engine::Vector3& position) = 0;
};

} // namespace Halvex::Animation
