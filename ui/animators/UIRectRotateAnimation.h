/*
 * Lets a tween read and write a rect's local rotation through the IRotatable interface. Both
 * accessors go through Rect(), which looks the rect up again on each call instead of keeping a raw
 * pointer between calls.
 */
#pragma once
/// A rect's local rotation as a tween target. A rect destroyed mid-tween ends the tween
/// silently.

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/gui/RectTransform.h"
#include "framework/animation/ActionTarget.h"
#include "framework/animation/IRotatable.h"

namespace Halvex::UI::Animators {

class UIRectRotateAnimation : public Animation::IRotatable {
public:
    explicit UIRectRotateAnimation(Engine::Ref<Engine::Gui::RectTransform> rect) : rect_(std::move(rect)) {}

    Engine::Quaternion GetRotation() override { return Rect().GetTransform().LocalRotation(); }
    void SetRotation(const Engine::Quaternion& rotation) override {
        Rect().GetTransform().SetLocalRotation(rotation);
    }

private:
    Engine::Gui::RectTransform& Rect() const {
        Engine::Gui::RectTransform* r = rect_.Get();
        if (r == nullptr) {
            // Thrown instead of returning null, so neither accessor goes on to dereference a
            // missing rect.
            throw Animation::TargetLostError();
        }
        return *r;
    }
    Engine::Ref<Engine::Gui::RectTransform> rect_;
};

} // namespace Halvex::UI::Animators
