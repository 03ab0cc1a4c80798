#pragma once
/// A filled image driven toward a target amount on the tween engine; its colour follows a
/// gradient of the amount. An empty fill curve reads as linear.

#include "engine/core/Component.h"
#include "engine/core/Gradient.h"
#include "engine/core/Handle.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/gui/Image.h"
#include "framework/animation/AnimationQuery.h"
#include "framework/animation/IDynamicFloat.h"

#include <optional>

namespace Halvex::UI::Utilities {

class ImageFiller : public Engine::Component, public Animation::IDynamicFloat {
public:
    Engine::Ref<Engine::Gui::Image> fillerImage;
    Engine::KeyframeCurve fillCurve;
    /// Progress per second.
    float fillSpeed = 1.0f;
    Engine::Gradient fillAmountGradient;

    Engine::Gui::Image* Image() const { return fillerImage.Get(); }
    bool IsFilling() const { return currentAnimation.has_value() && currentAnimation->IsRunning(); }

    /// Tweens the fill to `target`; an inactive filler takes it at once.
    void FillTo(float target);

    float GetFloat() override;
    void SetFloat(float value) override;

private:
    std::optional<Animation::AnimationQuery> currentAnimation;
};

} // namespace Halvex::UI::Utilities
