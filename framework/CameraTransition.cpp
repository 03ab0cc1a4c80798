#include "framework/CameraTransition.h"

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/TextureRef.h"
#include "framework/animation/DynamicFloatAction.h"

#include <utility>

namespace Halvex {

void CameraTransition::StartTransition(Animation::AnimationQuery::Completion onCompleted) {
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
    Animation::MakeAction<Animation::DynamicFloatAction>(*this, 1.0f, 0.0f, fadeOutSpeed, fadeOutCurve)
        ->GetQuery()
        .Start(*this, std::move(onCompleted));
}

bool CameraTransition::TakePicture() {
    Engine::Gui::RawImage* image = rawImage.Get();
    if (image == nullptr) {
        return false;
    }
    const int width = Engine::Screen::Width();
    const int height = Engine::Screen::Height();
    // While the screen keeps its size the still is drawn again in place: a restart in play
    // then makes no render target (and allocates nothing).
    if (const Engine::RenderTexture* kept = capture_.Get();
        kept != nullptr && kept->Width() == width && kept->Height() == height) {
        if (!Engine::ScreenCapture::CaptureMainCameraInto(capture_)) {
            return false;
        }
        image->SetTexture(Engine::TextureRef(capture_));
        return true;
    }
    Engine::Owned<Engine::RenderTexture> still =
        Engine::ScreenCapture::CaptureMainCamera(width, height, CAPTURE_DEPTH_BITS, &GetObject());
    if (!still.IsAlive()) {
        return false;
    }
    Engine::Owned<Engine::RenderTexture> previous = std::exchange(capture_, still);
    image->SetTexture(Engine::TextureRef(capture_));
    previous.Release();
    return true;
}

void CameraTransition::PrepareStill() {
    // A still being faded out is left alone; the next transition draws over it anyway.
    if (GetFloat() == 0.0f) {
        (void)TakePicture();
    }
}

float CameraTransition::GetFloat() {
    Engine::Gui::CanvasGroup* group = canvasGroup.Get();
    return group != nullptr ? group->Alpha() : 0.0f;
}

void CameraTransition::SetFloat(float value) {
    // A group destroyed mid-fade leaves nothing to fade; the fade still ends and completes.
    if (Engine::Gui::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(value);
    }
}

void CameraTransition::OnDestroy() {
    ReleaseCapture();
}

void CameraTransition::ReleaseCapture() {
    if (Engine::Gui::RawImage* image = rawImage.Get()) {
        image->SetTexture(Engine::TextureRef());
    }
    capture_.Release();
    capture_ = Engine::Owned<Engine::RenderTexture>();
}

} // namespace Halvex
