#pragma once
/// The screen transition: hides an instant cut of the match view behind a still of the last
/// frame that fades out. Callers start it and move players, ball or camera in the same frame.
///
/// The still is the renderer's capture of the main camera, shown by a full-screen raw image
/// whose canvas group's alpha fades from 1 to 0 on unscaled time. A transition that cannot run
/// (its object inactive, no image or canvas group, no capture of the main camera) calls its
/// completion at once, so a restart waiting on it never hangs.

#include "engine/core/Handle.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/RawImage.h"
#include "engine/render/Owned.h"
#include "engine/render/RenderTexture.h"
#include "framework/animation/AnimationQuery.h"
#include "framework/animation/IDynamicFloat.h"
#include "framework/utilities/SceneObjectSingleton.h"


namespace Halvex {

class CameraTransition : public Utilities::SceneObjectSingleton<CameraTransition>,
                         public Animation::IDynamicFloat {
public:
    /// Depth buffer of the capture, in bits.
    static constexpr int CAPTURE_DEPTH_BITS = 8;

    /// The full-screen image that shows the still, and the group whose alpha fades it.
    Engine::Ref<Engine::Gui::RawImage> rawImage;
    Engine::Ref<Engine::Gui::CanvasGroup> canvasGroup;
    /// Shape of the fade over its progress (0 to 1); the alpha is 1 − curve.
    Engine::KeyframeCurve fadeOutCurve = Engine::KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    /// Progress of the fade per real second.
    float fadeOutSpeed = 2.0f;

    /// Captures the screen, covers it with the still (alpha 1) and fades the still out on
    /// unscaled time; `onCompleted` runs when the fade ends. A new transition during a fade
    /// captures again and starts a second fade: the newer one shows, and both complete.
    void StartTransition(Animation::AnimationQuery::Completion onCompleted);
    /// Captures the main camera at the screen size and shows it: into the still it has when the
    /// screen kept its size, else into a new still (the previous one is released). False, with
    /// nothing changed, when there is no capture to be had.
    bool TakePicture();
    /// Takes a still while none shows (the group's alpha left as it is), so that the render
    /// target and the capture's working lists exist before play: the match set-up calls it
    /// once the match is built, and a restart's capture then allocates nothing.
    void PrepareStill();
    /// Releases the still with its render target (the image shows nothing); clearing the match
    /// calls it, and the next transition takes a new still.
    void ReleaseCapture();

    /// The canvas group's alpha (0 without a group).
    float GetFloat() override;
    void SetFloat(float value) override;

    /// The still being shown, if any (tests and diagnostics).
    const Engine::Owned<Engine::RenderTexture>& CurrentStill() const { return capture_; }

protected:
    /// Releases the still with its render target.
    void OnDestroy() override;

private:
    Engine::Owned<Engine::RenderTexture> capture_;
};

} // namespace Halvex
