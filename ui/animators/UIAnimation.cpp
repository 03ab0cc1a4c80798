#include "ui/animators/UIAnimation.h"

#include "engine/core/Math.h"
#include "framework/animation/DynamicFloatAction.h"
#include "framework/animation/TimerAction.h"
#include "ui/animators/UIAlphaAnimation.h"

#include <utility>

namespace Halvex::UI::Animators {

UIAnimation::UIAnimation(const UIAnimation& other)
    : Name(other.Name), PlayAlphaAnimation(other.PlayAlphaAnimation), CanvasGroup(other.CanvasGroup),
      AlphaSpeed(other.AlphaSpeed), AlphaCurve(other.AlphaCurve), AlphaDelay(other.AlphaDelay),
      UseStartingAlpha(other.UseStartingAlpha), StartingAlpha(other.StartingAlpha), TargetAlpha(other.TargetAlpha) {}

UIAnimation& UIAnimation::operator=(const UIAnimation& other) {
    if (this != &other) {
        Stop();
        UIAnimation copy(other);
        *this = std::move(copy);
    }
    return *this;
}

UIAnimation::Running& UIAnimation::State() {
    // A moved-from descriptor starts afresh when used again.
    if (!running_) {
        running_ = std::make_shared<Running>();
    }
    return *running_;
}

bool UIAnimation::Play(Engine::Component& player, std::function<void()> onCompleted) {
    if (!player.IsEnabledInTree()) {
        return false;
    }
    Stop();
    if (!PlayAlphaAnimation || !CanvasGroup) {
        return false;
    }
    if (UseStartingAlpha) {
        CanvasGroup->SetAlpha(StartingAlpha);
    }
    State();
    std::weak_ptr<Running> running = running_;
    Engine::Ref<Engine::Component> host(&player);
    auto delay = std::make_shared<Animation::TimerAction>(AlphaDelay)->GetQuery();
    running_->animations.push_back(delay);
    // The delay's completion may run inside Start (a delay of 0), so everything it needs is
    // captured by value: more than a query keeps inside, so it goes behind a std::function (a
    // screen's animation, not a play frame's).
    delay.Start(player, std::function<void()>([running, host, group = CanvasGroup, speed = AlphaSpeed,
                                               curve = AlphaCurve, target = TargetAlpha,
                                               done = std::move(onCompleted)]() mutable {
                    StartFade(running, host, group, speed, std::move(curve), target, std::move(done));
                }));
    return true;
}

void UIAnimation::StartFade(const std::weak_ptr<Running>& running, Engine::Ref<Engine::Component> player,
                            Engine::Ref<Engine::Gui::CanvasGroup> group, float speed, Engine::KeyframeCurve curve,
                            float target, std::function<void()> onCompleted) {
    std::shared_ptr<Running> state = running.lock();
    Engine::Component* host = player.Get();
    Engine::Gui::CanvasGroup* g = group.Get();
    if (!state || host == nullptr || g == nullptr) {
        return;
    }
    // Without a speed the fade would never end: it reaches its target at once.
    if (!(speed > 0.0f) || !Engine::IsFinite(speed)) {
        g->SetAlpha(target);
        if (onCompleted) {
            onCompleted();
        }
        return;
    }
    if (curve.Empty()) {
        curve = Engine::KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    }
    auto alpha = std::make_shared<UIAlphaAnimation>(group);
    auto fade = std::make_shared<Animation::DynamicFloatAction>(*alpha, g->Alpha(), target, speed, std::move(curve))
                    ->GetQuery();
    state->animations.push_back(fade);
    // The adapter lives as long as the fade's completion, which lives as long as the fade.
    fade.Start(*host, [alpha, done = std::move(onCompleted)] {
        if (done) {
            done();
        }
    });
}

void UIAnimation::Stop() {
    std::vector<Animation::AnimationQuery> animations = std::move(State().animations);
    running_->animations.clear();
    for (Animation::AnimationQuery& q : animations) {
        q.Stop();
    }
}

void UIAnimation::StopWithInstantFinish() {
    // A delay finished here starts its fade, which joins the list and is finished in turn.
    while (!State().animations.empty()) {
        std::vector<Animation::AnimationQuery> animations = std::move(running_->animations);
        running_->animations.clear();
        for (Animation::AnimationQuery& q : animations) {
            q.StopWithInstantFinish();
        }
    }
}

bool UIAnimation::IsPlaying() const {
    if (!running_) {
        return false;
    }
    for (const Animation::AnimationQuery& q : running_->animations) {
        if (q.IsRunning()) {
            return true;
        }
    }
    return false;
}

} // namespace Halvex::UI::Animators
