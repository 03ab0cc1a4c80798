#pragma once
/// The base of everything a canvas draws: a colour, whether pointer rays hit it, an optional
/// material, and the triangles it contributes to its canvas's draw list.
///
/// A graphic draws when it is enabled and its object is active in the hierarchy, under a
/// canvas. Its colour's alpha is multiplied by the canvas groups above it. Changing anything
/// that shows marks the canvas's draw list dirty; moving the object's transform is noticed by
/// the canvas without a call. The object gets a RectTransform when it has none.

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/gui/UiMesh.h"
#include "engine/render/Owned.h"
#include "engine/render/TextureRef.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Material;
}

namespace Engine::Gui {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    /// Straight-alpha colour, default white.
    Color GetColor() const { return color_; }
    void SetColor(const Color& color);
    /// Whether pointer rays stop at this graphic (default true).
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    /// The material asked for: an owned copy if one is set, else the shared one, else null.
    /// The UI shader draws it with its main texture (when the graphic has none) and its main
    /// colour as a tint.
    const Material* GetMaterial() const;
    /// A shared material (not owned here); replaces and releases an owned copy.
    void SetMaterial(std::shared_ptr<Material> material);
    /// An owned material (a copy made for this graphic): held until replaced, when it is
    /// released at once, or until the object goes (its owner decides; see Owned.h).
    void SetOwnedMaterial(Owned<Material> material);

    /// The rect transform of this object (added on creation when missing).
    RectTransform* GetRectTransform() const;
    /// The nearest canvas up the hierarchy, inactive included; or null.
    Canvas* GetCanvas() const;

    /// The product of the alphas of the canvas groups above (1 without any).
    float InheritedAlpha() const;
    /// Whether a pointer ray may hit it: active and enabled, a raycast target, and every canvas
    /// group above blocks rays (up to one that ignores its parents' groups).
    bool IsHittable() const;
    /// Whether the groups above allow interaction (all interactable up to an ignoring one).
    bool IsInteractable() const;
    /// Whether a point in world units (screen pixels for screen-space canvases) falls inside
    /// the graphic's rect and inside every mask above it.
    bool ContainsPoint(const Vector3& world) const;

    /// Grows with every visible change; the canvas compares it between frames.
    std::uint64_t Version() const { return version_; }
    /// Says that what the graphic draws changed (its canvas rebuilds its draw list).
    void SetVerticesDirty();
    /// Says that its size hints changed (its canvas lays out again), and redraws.
    void SetLayoutDirty();

    /// The triangles in local units (called by the canvas's draw-list builder).
    virtual void PopulateMesh(UiMesh& mesh) const = 0;
    /// The texture the triangles sample; empty: plain colour.
    virtual TextureRef MainTexture() const { return TextureRef(); }
    /// "Image", "RawImage", "Text", ... (records and tests).
    virtual const char* Kind() const = 0;
    /// Whether the canvas rounds the vertices to whole screen pixels (texts: their glyphs are
    /// rasterised at the screen's size, so they then map texel to pixel).
    virtual bool SnapsToPixels() const { return false; }
    /// What a text graphic shows ("" for others; records).
    virtual const std::string* RecordedText() const { return nullptr; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    /// The colour with the material's tint, as 8-bit components.
    Color32 VertexColor() const;

private:
    Color color_{1, 1, 1, 1};
    bool raycastTarget_ = true;
    std::shared_ptr<Material> sharedMaterial_;
    Owned<Material> ownedMaterial_;
    std::uint64_t version_ = 1;
};

} // namespace Engine::Gui
