/*
 * Holds the state shared by drawn UI elements and answers pointer and group questions by walking
 * up the object tree. Setters that change the look raise the version and mark the nearest canvas;
 * enabling and disabling also ask it for a new layout. At most one of the two materials is set,
 * since each material setter clears the other.
 */
#include "engine/gui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Mask.h"
#include "engine/gui/RectTransform.h"
#include "engine/render/Material.h"

namespace Engine::Gui {

void Graphic::SetColor(const Color& color) {
    if (color != color_) {
        color_ = color;
        SetVerticesDirty();
    }
}

const Material* Graphic::GetMaterial() const {
    if (const Material* owned = ownedMaterial_.Get()) {
        return owned;
    }
    return sharedMaterial_.get();
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    // A copy made for this graphic goes as soon as something else replaces it.
    ownedMaterial_.Release();
    ownedMaterial_ = Owned<Material>();
    sharedMaterial_ = std::move(material);
    SetVerticesDirty();
}

void Graphic::SetOwnedMaterial(Owned<Material> material) {
    // Setting the live copy already held must stop here, or the release below would destroy the
    // very material being set.
    if (material == ownedMaterial_ && material.IsAlive()) {
        return;
    }
    ownedMaterial_.Release();
    ownedMaterial_ = material;
    sharedMaterial_.reset();
    SetVerticesDirty();
}

RectTransform* Graphic::GetRectTransform() const {
    return GetObject().GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    for (Object* o = &GetObject(); o != nullptr; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            return c;
        }
    }
    return nullptr;
}

float Graphic::InheritedAlpha() const {
    return CanvasGroup::For(GetObject()).alpha;
}

bool Graphic::IsHittable() const {
    return IsEnabledInTree() && raycastTarget_ && CanvasGroup::For(GetObject()).blocksRaycasts;
}

bool Graphic::IsInteractable() const {
    return CanvasGroup::For(GetObject()).interactable;
}

bool Graphic::ContainsPoint(const Vector3& world) const {
    RectTransform* rt = GetRectTransform();
    if (rt == nullptr || !rt->ContainsWorldPoint(world)) {
        return false;
    }
    // The walk starts at the parent, so a mask on this object does not clip the object itself. It
    // ends at the first canvas above, after that object's own mask has been tested.
    for (Object* o = GetObject().Parent(); o != nullptr; o = o->Parent()) {
        Mask* m = o->GetComponent<Mask>();
        if (m != nullptr && m->IsEnabledInTree()) {
            RectTransform* mrt = o->GetComponent<RectTransform>();
            if (mrt != nullptr && !mrt->ContainsWorldPoint(world)) {
                return false;
            }
        }
        if (o->GetComponent<Canvas>() != nullptr) {
            break;
        }
    }
    return true;
}

void Graphic::SetVerticesDirty() {
    // The version rises even when there is no canvas above to mark.
    ++version_;
    if (Canvas* c = GetCanvas()) {
        c->MarkGraphicsDirty();
    }
}

void Graphic::SetLayoutDirty() {
    ++version_;
    if (Canvas* c = GetCanvas()) {
        c->MarkGraphicsDirty();
        c->MarkLayoutDirty();
    }
}

Color32 Graphic::VertexColor() const {
    Color c = color_;
    if (const Material* m = GetMaterial()) {
        // Tint and colour multiply per channel, so alpha 0.5 under a tint of alpha 0.5 gives 0.25.
        // Alpha inherited from canvas groups is not included.
        Color tint = m->MainColor();
        c = Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    }
    return Color32::FromColor(c);
}

void Graphic::OnCreate() {
    if (GetObject().GetComponent<RectTransform>() == nullptr) {
        GetObject().AddComponent<RectTransform>();
    }
}

void Graphic::OnEnable() {
    SetLayoutDirty();
}

void Graphic::OnDisable() {
    SetLayoutDirty();
}

} // namespace Engine::Gui
