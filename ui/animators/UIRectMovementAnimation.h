#pragma once
/// A rect's anchored position (x, y; z reads 0 and is ignored on write) and local rotation as a
/// tween target. A rect destroyed mid-tween ends the tween silently.

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/gui/RectTransform.h"
#include "framework/animation/ActionTarget.h"
#include "framework/animation/IMovable.h"

namespace Halvex::UI::Animators {

class UIRectMovementAnimation : public Animation::IMovable {
public:
    explicit UIRectMovementAnimation(Engine::Ref<Engine::Gui::RectTransform> rect) : rect_(std::move(rect)) {}

    Engine::Vector3 GetPosition() override {
        Engine::Vector2 p = Rect().AnchoredPosition();
        return {p.x, p.y, 0.0f};
    }
    void SetPosition(const Engine::Vector3& position) override {
        Rect().SetAnchoredPosition({position.x, position.y});
    }
    Engine::Quaternion GetRotation() override { return Rect().GetTransform().LocalRotation(); }
    void SetRotation(const Engine::Quaternion& rotation) override {
        Rect().GetTransform().SetLocalRotation(rotation);
    }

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
