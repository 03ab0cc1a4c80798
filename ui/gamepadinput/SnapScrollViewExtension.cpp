/*
 * Keeps one flag telling whether the user is moving the view. A drag holds it from begin to end,
 * while a wheel turn or a move raises it and leaves a restartable timer to lower it.
 */
#include "ui/gamepadinput/SnapScrollViewExtension.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/animation/TimerAction.h"

#include <memory>

namespace Halvex::UI::GamepadInput {

void SnapScrollViewExtension::OnBeginDrag(Engine::Gui::PointerEvent&) {
    Engine::Log::Info("Drag start.");
    isDraggingByUser_ = true;
}

void SnapScrollViewExtension::OnEndDrag(Engine::Gui::PointerEvent&) {
    isDraggingByUser_ = false;
    Engine::Log::Info("Drag end.");
}

void SnapScrollViewExtension::OnMove() {
    Engine::Log::Info("Moving.");
    isDraggingByUser_ = true;
    RestartTimer();
}

void SnapScrollViewExtension::OnScroll(Engine::Gui::PointerEvent&) {
    Engine::Log::Info("Scrolling.");
    isDraggingByUser_ = true;
    RestartTimer();
}

void SnapScrollViewExtension::RestartTimer() {
    // The running timer is stopped first, so in a series of wheel turns an earlier one cannot
    // lower the flag while later ones still arrive.
    currentTimer.Stop();
    currentTimer = Animation::AnimationQuery();
    currentTimer.AddToQuery(std::make_shared<Animation::TimerAction>(Engine::Time::DeltaTime() * 2.0f));
    // The callback holds a handle and checks it, since the component may be gone when the timer
    // ends.
    Engine::Ref<SnapScrollViewExtension> self(this);
    currentTimer.Start(*this, [self] {
        if (SnapScrollViewExtension* e = self.Get()) {
            e->isDraggingByUser_ = false;
        }
    });
}

} // namespace Halvex::UI::GamepadInput
