#pragma once
/// A rect's local scale as a tween target. A rect destroyed mid-tween ends the tween silently.

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/gui/RectTransform.h"
#include "framework/animation/ActionTarget.h"
#include "framework/animation/IScalable.h"

namespace Halvex::UI::Animators {

class UIRectScaleAnimation : public Animation::IScalable {
public:
    explicit UIRectScaleAnimation(Engine::Ref<Engine::Gui::RectTransform> rect) : rect_(std::move(rect)) {}

    Engine::Vector3 GetScale() override { return Rect().GetTransform().LocalScale(); }
    void SetScale(const Engine::Vector3& scale) override { Rect().GetTransform().SetLocalScale(scale); }

private:
    Engine::Gui::RectTransform& Rect() const {
        Engine::Gui::RectTransform* r = rect_.Get();
        if (r == nullptr) {
            throw Animation::TargetLostError();
        }
        return *r;
    }
    Engine::Ref<Engine::Gui::RectTransform> rect_;
};

} // namespace Halvex::UI::Animators
