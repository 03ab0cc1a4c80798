/*
 * Moves an image's fill amount to a target, at once or through an animation query that is given
 * this object as the value to drive. One query is held at a time: a new call stops the old one
 * first and starts from the amount shown at that moment.
 */
#include "ui/utilities/ImageFiller.h"

#include "framework/animation/DynamicFloatAction.h"

#include <memory>

namespace Halvex::UI::Utilities {

void ImageFiller::FillTo(float target) {
    if (currentAnimation.has_value()) {
        currentAnimation->Stop();
        currentAnimation.reset();
    }
    if (!IsEnabledInTree()) {
        SetFloat(target);
        return;
    }
    currentAnimation.emplace();
    // An unauthored curve would hold the fill still: read it as linear.
    Engine::KeyframeCurve curve = fillCurve.Empty() ? Engine::KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}}) : fillCurve;
    currentAnimation->AddToQuery(
        std::make_shared<Animation::DynamicFloatAction>(*this, GetFloat(), target, fillSpeed, std::move(curve)));
    // The completion callback goes through a Ref instead of a bare pointer, so it does nothing
    // once the component is gone.
    Engine::Ref<ImageFiller> self(this);
    currentAnimation->Start(*this, [self] {
        if (ImageFiller* f = self.Get()) {
            f->currentAnimation.reset();
        }
    });
}

float ImageFiller::GetFloat() {
    Engine::Gui::Image* image = fillerImage.Get();
    return image != nullptr ? image->FillAmount() : 0.0f;
}

void ImageFiller::SetFloat(float value) {
    if (Engine::Gui::Image* image = fillerImage.Get()) {
        image->SetFillAmount(value);
        image->SetColor(fillAmountGradient.Evaluate(value));
    }
}

} // namespace Halvex::UI::Utilities
