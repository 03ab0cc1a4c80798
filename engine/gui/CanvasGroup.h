#pragma once
/// Alpha and pointer switches for a whole branch of a canvas. Inherited down the hierarchy:
/// alphas multiply; a group that does not block rays makes every graphic below unhittable; a
/// non-interactable group makes the controls below ignore input. A group that ignores its
/// parents' groups starts the inheritance afresh.

#include "engine/core/Component.h"

namespace Engine::Gui {

class Canvas;

class CanvasGroup : public Component {
public:
    /// 0..1 (clamped), default 1.
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on);
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on);

    /// What the groups from `object` up to the root (or the first that ignores its parents)
    /// give together; only active-and-enabled groups count.
    struct Inherited {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Inherited For(const Object& object);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Redraws every canvas this group's alpha reaches.
    void Changed();

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace Engine::Gui
