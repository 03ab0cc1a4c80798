#pragma once
/// One authored fade of a panel or element: after `AlphaDelay` seconds of unscaled time the
/// canvas group's alpha goes from its value at that moment to `TargetAlpha`, shaped by
/// `AlphaCurve`, in 1 / `AlphaSpeed` seconds. Fades run on the tween engine, hosted by the
/// component that plays them, so they run while the game is paused.
///
/// A fade with a speed of 0 or less sets the target at once when its delay ends; a missing
/// curve is linear.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/gui/CanvasGroup.h"
#include "framework/animation/AnimationQuery.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Halvex::UI::Animators {

class UIAnimation {
public:
    UIAnimation() = default;
    /// A copy has the authored fields and none of the running fades.
    UIAnimation(const UIAnimation& other);
    UIAnimation& operator=(const UIAnimation& other);
    UIAnimation(UIAnimation&&) noexcept = default;
    UIAnimation& operator=(UIAnimation&&) noexcept = default;
    ~UIAnimation() = default;

    std::string Name = "AppearAnimation";
    bool PlayAlphaAnimation = false;
    Engine::Ref<Engine::Gui::CanvasGroup> CanvasGroup;
    /// Progress per second of unscaled time.
    float AlphaSpeed = 0.0f;
    /// Maps the progress 0..1 to the blend factor; empty: linear.
    Engine::KeyframeCurve AlphaCurve;
    /// Seconds of unscaled time before the fade starts.
    float AlphaDelay = 0.0f;
    bool UseStartingAlpha = false;
    float StartingAlpha = 0.0f;
    float TargetAlpha = 1.0f;

    /// Plays the fade on `player`'s per-frame routine, stopping a run of it still going.
    /// `onCompleted` (may be empty) runs when the fade has reached its target. False when
    /// nothing plays (the fade is off, has no group, or the player is not active and
    /// enabled): then `onCompleted` is never called.
    bool Play(Engine::Component& player, std::function<void()> onCompleted);
    /// Stops the running fades where they are; their completions do not run.
    void Stop();
    /// Every running fade jumps to its end and runs its completion; a delay that ends this
    /// way starts its fade, which jumps to its end too.
    void StopWithInstantFinish();
    /// Whether a delay or fade of this descriptor is running.
    bool IsPlaying() const;

private:
    struct Running {
        std::vector<Animation::AnimationQuery> animations;
    };
    Running& State();
    static void StartFade(const std::weak_ptr<Running>& running, Engine::Ref<Engine::Component> player,
                          Engine::Ref<Engine::Gui::CanvasGroup> group, float speed, Engine::KeyframeCurve curve,
                          float target, std::function<void()> onCompleted);

    std::shared_ptr<Running> running_ = std::make_shared<Running>();
};

} // namespace Halvex::UI::Animators
