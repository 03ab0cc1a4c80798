#pragma once
/// A canvas group's alpha as a tween target.

#include "engine/core/Handle.h"
#include "engine/gui/CanvasGroup.h"
#include "framework/animation/ActionTarget.h"
#include "framework/animation/IDynamicFloat.h"

namespace Halvex::UI::Animators {

class UIAlphaAnimation : public Animation::IDynamicFloat {
public:
    explicit UIAlphaAnimation(Engine::Ref<Engine::Gui::CanvasGroup> group) : group_(std::move(group)) {}

    /// The group's alpha; 0 once the group is gone.
    float GetFloat() override {
        Engine::Gui::CanvasGroup* g = group_.Get();
        return g != nullptr ? g->Alpha() : 0.0f;
    }
    /// A group destroyed mid-fade ends the fade silently.
    void SetFloat(float value) override {
        Engine::Gui::CanvasGroup* g = group_.Get();
        if (g == nullptr) {
            throw Animation::TargetLostError();
        }
        g->SetAlpha(value);
    }

private:
    Engine::Ref<Engine::Gui::CanvasGroup> group_;
};

} // namespace Halvex::UI::Animators
