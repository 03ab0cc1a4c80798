#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/core/Gradient.h"
#include "engine/core/MathTypes.h"
#include "framework/data/Appearance.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"

namespace Halvex::Graphics {

/// The skin tones of the footballers ("Singletons/SkinColors"): one gradient, the lightest
/// tone at its start and the darkest at its end.
class SkinColors : public Scriptables::SerializedSingletonScriptable<SkinColors> {
public:
    Engine::Gradient skinColorsGradient;

    /// The gradient at tone / 6 (a float division): tone 0 is its start, 6 its end.
    Engine::Color GetColor(Data::SkinColor skinColor) const {
        return skinColorsGradient.Evaluate(static_cast<float>(static_cast<int>(skinColor)) / 6.0f);
    }

    void Describe(Engine::AssetFields& f) override { f.Field("skinColorsGradient", skinColorsGradient); }
};

} // namespace Halvex::Graphics
