#include "framework/CameraTransition.h"

#include "engine/core/Log.h"
#include "framework/animation/DynamicFloatAction.h"

#include <utility>

namespace Halvex {

void CameraTransition::StartTransition(std::function<void()> onCompleted) {
    // Without its image, its group, a capture or an active host the fade would never run, and a
    // caller waiting on the completion (a restart, the match loader) would wait for ever.
    if (!IsEnabledInTree() || !rawImage || !canvasGroup || !TakePicture()) {
        Engine::Log::Warning("[CameraTransition] Transition cannot run; completing at once.");
        if (onCompleted) {
            onCompleted();
        }
        return;
    }
    SetFloat(1.0f);
    std::make_shared<Animation::DynamicFloatAction>(*this, 1.0f, 0.0f, fadeOutSpeed, fadeOutCurve)
        ->GetQuery()
        .Start(*this, std::move(onCompleted));
}

bool CameraTransition::TakePicture() {
    ITransitionImage* image = rawImage.Get();
    if (image == nullptr || !screenCapture) {
        return false;
    }
    std::unique_ptr<IScreenStill> still = screenCapture->CaptureMainCamera(
        screenCapture->ScreenWidth(), screenCapture->ScreenHeight(), CAPTURE_DEPTH_BITS);
    if (!still) {
        return false;
    }
    std::unique_ptr<IScreenStill> previous = std::exchange(capture_, std::move(still));
    image->SetTexture(capture_.get());
    previous.reset();
    return true;
}

float CameraTransition::GetFloat() {
    ITransitionGroup* group = canvasGroup.Get();
    return group != nullptr ? group->GetAlpha() : 0.0f;
}

void CameraTransition::SetFloat(float value) {
    // A group destroyed mid-fade leaves nothing to fade; the fade still ends and completes.
    if (ITransitionGroup* group = canvasGroup.Get()) {
        group->SetAlpha(value);
    }
}

void CameraTransition::OnDestroy() {
    ReleaseCapture();
}

void CameraTransition::ReleaseCapture() {
    if (ITransitionImage* image = rawImage.Get()) {
        image->SetTexture(nullptr);
    }
    capture_.reset();
}

} // namespace Halvex
