#pragma once

namespace Halvex::Animation {

/// A number that a tween can drive: an interface alpha, a fill amount, an IK weight.
class IDynamicFloat {
public:
    virtual ~IDynamicFloat() = default;
    virtual float GetFloat() = 0;
    virtual void SetFloat(float value) = 0;
};

} // namespace Halvex::Animation
