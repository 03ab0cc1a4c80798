#pragma once

#include "engine/assets/AssetFields.h"

#include <string>

namespace Engine {

/// A call authored on a clip: when the clip's time passes `normalizedTime`, the method named
/// `function` runs on the components of the animator's object that registered one under that
/// name (AnimationEventHandlers). The JSON form:
///     {"normalizedTime": 0.4, "function": "BallHitEvent", "int": 0, "float": 0, "string": ""}
/// with the arguments optional.
struct AnimationEvent {
    /// 0..1 of the clip's length.
    float normalizedTime = 0.0f;
    std::string function;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;

    void Describe(AssetFields& f) {
        f.Field("normalizedTime", normalizedTime);
        f.Field("function", function);
        f.Field("int", intParameter);
        f.Field("float", floatParameter);
        f.Field("string", stringParameter);
    }
};

} // namespace Engine
