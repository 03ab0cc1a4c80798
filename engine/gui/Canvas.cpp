/*
 * Turns a canvas's branch of objects into one draw list and rebuilds it when something it depends
 * on has changed. Update places an outermost canvas on the screen, runs a dirty layout, then
 * either rebuilds the list or, when lists go unread, marks it stale for DrawList to build on
 * demand. Changes are noticed through dirty flags, the glyph atlas generation and the stamps that
 * DrawListBuilder records for the graphics it meets. A nested canvas builds its own list but takes
 * its scale factor from the outermost one.
 */
#include "engine/gui/Canvas.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/GlyphAtlas.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/LayoutRebuilder.h"
#include "engine/gui/Mask.h"
#include "engine/gui/MeshEffect.h"
#include "engine/gui/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine::Gui {

namespace Detail {

/// Walks a canvas's branch in hierarchy order and turns its graphics into one draw list.
class DrawListBuilder {
public:
    explicit DrawListBuilder(Canvas& canvas) : canvas_(canvas), list_(canvas.drawList_) {}

    void Build() {
        list_.vertices.clear();
        list_.indices.clear();
        list_.commands.clear();
        list_.elements.clear();
        canvas_.tracked_.clear();
        Object& root = canvas_.GetObject();
        // A world-space list holds positions in the outermost canvas's local space. A screen-space
        // list takes world positions unchanged, because PlaceOnScreen arranges for them to be
        // pixels.
        worldSpace_ = !canvas_.IsScreenSpace() || !canvas_.RootCanvas().IsScreenSpace();
        toList_ = worldSpace_ ? glm::inverse(canvas_.RootCanvas().GetTransform().LocalToWorldMatrix()) : Matrix4(1.0f);
        // Groups above a nested canvas still fade it. Starting from the parent leaves the groups
        // on the canvas's own object to Visit.
        float alpha = root.Parent() != nullptr ? CanvasGroup::For(*root.Parent()).alpha : 1.0f;
        Visit(root, alpha, UiClipRect{}, true);
    }

private:
    // Goes depth first, parent before children, so later siblings land later in the list. Alpha
    // and clip are passed by value: a change made here reaches this object and its descendants but
    // not its siblings.
    void Visit(Object& o, float alpha, UiClipRect clip, bool isRoot) {
        if (!o.IsActiveInTree()) {
            return;
        }
        if (!isRoot && o.GetComponent<Canvas>() != nullptr) {
            return; // a nested canvas draws its own branch
        }
        // Groups are gathered before any graphic is emitted, so component order on the object does
        // not matter. An inherited 0.5 and a group of 0.5 give 0.25, or 0.5 if the group ignores
        // its parents.
        for (int i = 0; i < o.ComponentCount(); ++i) {
            auto* g = dynamic_cast<CanvasGroup*>(o.ComponentAt(i));
            if (g != nullptr && !g->IsDestroyed() && g->IsEnabledInTree()) {
                alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
            }
        }
        for (int i = 0; i < o.ComponentCount(); ++i) {
            auto* g = dynamic_cast<Graphic*>(o.ComponentAt(i));
            if (g != nullptr && !g->IsDestroyed() && g->IsEnabledInTree()) {
                Emit(*g, alpha, clip);
            }
        }
        // The mask narrows the clip for the children only; the object's own graphics went out
        // above with the inherited clip. In a world-space list masks leave the clip as it is.
        UiClipRect childClip = clip;
        Mask* mask = o.GetComponent<Mask>();
        RectTransform* rt = o.GetComponent<RectTransform>();
        if (mask != nullptr && mask->IsEnabledInTree() && rt != nullptr && !worldSpace_) {
            Rect bounds = ScreenBounds(*rt);
            if (clip.enabled) {
                bounds = Rect::Intersect(bounds, Rect{clip.x, clip.y, clip.width, clip.height});
            }
            childClip = UiClipRect{true, bounds.x, bounds.y, bounds.width, bounds.height};
        }
        for (int i = 0; i < o.ChildCount(); ++i) {
            Visit(*o.Child(i), alpha, childClip, false);
        }
    }

    Vector2 ToList(const Matrix4& m, const Vector2& local) const {
        Vector4 p = toList_ * (m * Vector4(local.x, local.y, 0.0f, 1.0f));
        return Vector2(p.x, p.y);
    }

    // All four corners are needed once the rect is rotated: a square turned by 45 degrees has its
    // min and max corners at the same x, so those two alone would give a width of zero.
    Rect ScreenBounds(const RectTransform& rt) const {
        const Matrix4 m = rt.GetTransform().LocalToWorldMatrix();
        Rect r = rt.GetRect();
        Vector2 a = ToList(m, r.Min());
        Vector2 b = ToList(m, r.Max());
        Vector2 c = ToList(m, Vector2(r.x, r.YMax()));
        Vector2 d = ToList(m, Vector2(r.XMax(), r.y));
        Vector2 lo = glm::min(glm::min(a, b), glm::min(c, d));
        Vector2 hi = glm::max(glm::max(a, b), glm::max(c, d));
        return Rect::FromMinMax(lo, hi);
    }

    void Emit(Graphic& g, float alpha, const UiClipRect& clip) {
        RectTransform* rt = g.GetRectTransform();
        if (rt == nullptr) {
            return;
        }
        Rect bounds = ScreenBounds(*rt);
        // Recorded before the clip test, so that a graphic now outside its mask is still watched
        // and triggers a rebuild when it moves back in.
        canvas_.tracked_.push_back(Canvas::Tracked{g.Self<Graphic>(), g.GetTransform().ChangeStamp(), g.Version()});
        if (clip.enabled && (bounds.XMax() < clip.x || bounds.x > clip.x + clip.width ||
                             bounds.YMax() < clip.y || bounds.y > clip.y + clip.height)) {
            return; // wholly outside its mask
        }
        mesh_.Clear();
        g.PopulateMesh(mesh_);
        Object& o = g.GetObject();
        // Effects run in component order, each on the result of the one before, while the mesh is
        // still in the graphic's local units.
        for (int i = 0; i < o.ComponentCount(); ++i) {
            auto* e = dynamic_cast<MeshEffect*>(o.ComponentAt(i));
            if (e != nullptr && !e->IsDestroyed() && e->IsEnabledInTree()) {
                e->ModifyMesh(mesh_);
            }
        }
        TextureRef texture = g.MainTexture();
        const bool wantsTexture = !texture.IsEmpty();
        UiDrawElement element;
        element.kind = g.Kind();
        element.object = o.Name();
        element.x = bounds.x;
        element.y = bounds.y;
        element.width = bounds.width;
        element.height = bounds.height;
        Color c = g.GetColor();
        // The recorded colour keeps the plain product, while the vertices below clamp the factor
        // to 0..1.
        c.a *= alpha;
        element.color = c;
        if (const std::string* text = g.RecordedText()) {
            element.text = *text;
        }
        TextureRef own = g.MainTexture();
        if (const Texture* t = own.AsTexture()) {
            element.texture = t->Name();
        } else if (own.AsRenderTexture() != nullptr) {
            element.texture = "RenderTexture";
        }
        element.material = g.GetMaterial();
        element.clip = clip;

        if (!mesh_.indices.empty()) {
            // Plain colour keeps runs of its own: on a software rasteriser sampling a texture
            // costs more per pixel than a draw call costs.
            bool join = !list_.commands.empty() && list_.commands.back().texture == texture &&
                        list_.commands.back().clip == clip && list_.commands.back().wantsTexture == wantsTexture;
            // Only the last command can be extended, because joining an earlier one would change
            // the drawing order. With equal clips, textures A, A, B, A give three commands.
            if (!join) {
                UiDrawCommand cmd;
                cmd.texture = texture;
                cmd.clip = clip;
                cmd.wantsTexture = wantsTexture;
                // Textured runs start and stay false. An untextured run stays opaque until one of
                // its vertices, from whichever graphic, has an alpha below 255.
                cmd.opaque = !wantsTexture;
                cmd.indexStart = static_cast<std::uint32_t>(list_.indices.size());
                list_.commands.push_back(cmd);
            }
            const Matrix4 m = g.GetTransform().LocalToWorldMatrix();
            const bool snap = g.SnapsToPixels() && !worldSpace_;
            // Mesh indices count from zero within each graphic, so they are shifted by the
            // vertices already listed: with 8 present, index 2 becomes 10.
            auto base = static_cast<std::uint32_t>(list_.vertices.size());
            for (UiVertex v : mesh_.vertices) {
                v.position = ToList(m, v.position);
                if (snap) {
                    // Rounds to the nearest whole pixel with halves going up: 10.4 becomes 10 and
                    // 10.5 becomes 11.
                    v.position = glm::floor(v.position + Vector2(0.5f));
                }
                // The clamp keeps the result within a byte; 255 at a factor of 0.5 becomes 128.
                v.a = static_cast<std::uint8_t>(std::lround(static_cast<float>(v.a) * std::clamp(alpha, 0.0f, 1.0f)));
                list_.commands.back().opaque = list_.commands.back().opaque && v.a == 255;
                list_.vertices.push_back(v);
            }
            for (std::uint32_t i : mesh_.indices) {
                list_.indices.push_back(base + i);
            }
            list_.commands.back().indexCount += static_cast<std::uint32_t>(mesh_.indices.size());
        }
        // A graphic with an empty mesh gets an element but no command, so this then names the
        // command before it, or 0 if there is none yet.
        element.command = list_.commands.empty() ? 0 : static_cast<int>(list_.commands.size()) - 1;
        list_.elements.push_back(std::move(element));
    }

    Canvas& canvas_;
    UiDrawList& list_;
    bool worldSpace_ = false;
    Matrix4 toList_{1.0f};
    // Scratch shared by all builders to reuse its buffers. Each Emit must be done with it before
    // another begins, so lists cannot be built on several threads at once.
    static inline UiMesh mesh_;
};

} // namespace Detail

namespace {
std::uint64_t NextCanvasId() {
    static std::uint64_t next = 0;
    return ++next;
}
} // namespace

Canvas::Canvas() {
    // The id stays for the canvas's life while the version rises with each rebuild, so the pair
    // identifies one build of one list.
    drawList_.id = NextCanvasId();
}

Canvas::~Canvas() = default;

void Canvas::SetRenderMode(RenderMode mode) {
    if (mode != renderMode_) {
        renderMode_ = mode;
        // Zero matches no real screen width, which defeats the early return in PlaceOnScreen and
        // makes the next Update place the canvas again.
        placedWidth_ = 0;
        MarkLayoutDirty();
        MarkGraphicsDirty();
    }
}

void Canvas::SetSortOrder(int order) {
    sortOrder_ = order;
    // Copied into the list as well, so a new order shows without a rebuild.
    drawList_.sortOrder = order;
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = Ref<Camera>(camera);
}

void Canvas::SetReferenceResolution(const Vector2& resolution) {
    // Sizes that are not positive are ignored, since PlaceOnScreen divides by the height.
    if (resolution.x > 0.0f && resolution.y > 0.0f && resolution != referenceResolution_) {
        referenceResolution_ = resolution;
        placedWidth_ = 0;
    }
}

void Canvas::SetScaleWithScreenHeight(bool on) {
    if (on != scaleWithHeight_) {
        scaleWithHeight_ = on;
        placedWidth_ = 0;
    }
}

bool Canvas::IsRootCanvas() const {
    for (Object* o = GetObject().Parent(); o != nullptr; o = o->Parent()) {
        if (o->GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

// Keeps climbing past the first canvas found, so the topmost one wins. Whether a canvas is enabled
// plays no part, here or in IsRootCanvas.
Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (Object* o = GetObject().Parent(); o != nullptr; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            root = c;
        }
    }
    return *root;
}

// Adds the component when it is missing, so despite being const this can change the object.
RectTransform& Canvas::GetRectTransform() const {
    RectTransform* rt = GetObject().GetComponent<RectTransform>();
    if (rt == nullptr) {
        rt = &GetObject().AddComponent<RectTransform>();
    }
    return *rt;
}

void Canvas::MarkLayoutDirty() {
    // Requests made while this canvas is being laid out are dropped, so the layout's own changes
    // do not ask for another one.
    if (!inLayout_) {
        layoutDirty_ = true;
    }
}

void Canvas::MarkGraphicsDirty() {
    graphicsDirty_ = true;
}

// Marks the nearest canvas at or above the object, which draws it, and then every registered
// canvas below it, since a change such as a group's alpha also reaches nested canvases that keep
// separate lists.
void Canvas::MarkGraphicsDirtyBelow(const Object& object) {
    for (const Object* o = &object; o != nullptr; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            c->MarkGraphicsDirty();
            break;
        }
    }
    World* world = World::Active();
    Detail::GuiSystem* system = world != nullptr ? Detail::GuiSystem::Find(*world) : nullptr;
    if (system == nullptr) {
        return;
    }
    for (Canvas* c : system->Canvases()) {
        for (const Object* o = c->GetObject().Parent(); o != nullptr; o = o->Parent()) {
            if (o == &object) {
                c->MarkGraphicsDirty();
                break;
            }
        }
    }
}

void Canvas::UpdateNow() {
    Update(Screen::Width(), Screen::Height());
}

void Canvas::OnCreate() {
    GetRectTransform();
    scaleFactor_ = 1.0f;
}

void Canvas::OnEnable() {
    if (World* w = World::Active()) {
        Detail::GuiSystem::For(*w).Add(*this);
    }
    // Forces placing, layout and list to be redone on the first Update after switching on,
    // whatever was current before.
    placedWidth_ = 0;
    layoutDirty_ = true;
    graphicsDirty_ = true;
}

void Canvas::OnDisable() {
    if (World* w = World::Active()) {
        if (Detail::GuiSystem* s = Detail::GuiSystem::Find(*w)) {
            s->Remove(*this);
        }
    }
}

void Canvas::OnDestroy() {
    tracked_.clear();
}

// Sizes the root in reference units and scales it back to pixels. With height scaling, a 1920x1080
// screen and a reference height of 720 give a factor of 1.5, a size of 1280x720 and a centre at
// (960, 540). The reference width has no influence.
void Canvas::PlaceOnScreen(int screenWidth, int screenHeight) {
    float factor = 1.0f;
    if (IsScreenSpace() && scaleWithHeight_) {
        factor = static_cast<float>(screenHeight) / referenceResolution_.y;
    }
    if (!IsScreenSpace()) {
        scaleFactor_ = 1.0f;
        return;
    }
    // Without this return every Update would dirty the layout and the list.
    if (placedWidth_ == screenWidth && placedHeight_ == screenHeight && factor == scaleFactor_) {
        return;
    }
    bool rescaled = factor != scaleFactor_;
    placedWidth_ = screenWidth;
    placedHeight_ = screenHeight;
    scaleFactor_ = factor;
    // The root covers the screen: its rect is the screen in reference units, its pivot at
    // the screen's centre, so world positions below are pixels from the bottom-left.
    RectTransform& rt = GetRectTransform();
    // The fields are written directly, so the version is raised by hand, and Apply runs once after
    // the transform is set.
    rt.anchorMin_ = Vector2(0.0f);
    rt.anchorMax_ = Vector2(0.0f);
    rt.pivot_ = Vector2(0.5f);
    rt.anchoredPosition_ = Vector2(0.0f);
    rt.sizeDelta_ = Vector2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)) / factor;
    ++rt.version_;
    Transform& t = GetTransform();
    t.SetPosition(Vector3(static_cast<float>(screenWidth) * 0.5f, static_cast<float>(screenHeight) * 0.5f, 0.0f));
    t.SetRotation(IDENTITY_ROTATION);
    // Cancels the parent's scale so that the world scale equals the factor: 1.5 under a parent
    // scaled by 3 needs a local 0.5. A near-zero parent scale counts as 1 to avoid dividing by it.
    Vector3 parentScale = t.Parent() != nullptr ? t.Parent()->LossyScale() : Vector3(1.0f);
    auto safe = [](float s) { return std::fabs(s) > 1e-12f ? s : 1.0f; };
    t.SetLocalScale(Vector3(factor / safe(parentScale.x), factor / safe(parentScale.y), 1.0f / safe(parentScale.z)));
    rt.Apply(true);
    layoutDirty_ = true;
    graphicsDirty_ = true;
    if (rescaled) {
        // Texts rasterise at the new pixel size and measure again.
        layoutDirty_ = true;
    }
}

// Notices graphics of the last build that were changed, moved or destroyed. One added or switched
// on since is not tracked, so that has to arrive through graphicsDirty_.
bool Canvas::GraphicsChanged() const {
    for (const Tracked& t : tracked_) {
        const Graphic* g = t.graphic.Get();
        if (g == nullptr || g->Version() != t.graphicVersion || g->GetTransform().ChangeStamp() != t.transformStamp) {
            return true;
        }
    }
    return false;
}

// The order matters: placing can dirty the layout, and a layout dirties the list.
void Canvas::Update(int screenWidth, int screenHeight, bool listRead) {
    if (IsRootCanvas()) {
        PlaceOnScreen(screenWidth, screenHeight);
    } else {
        // This is the factor from the root's last placing, so the root must be updated first for
        // it to be current.
        scaleFactor_ = RootCanvas().ScaleFactor();
    }
    if (layoutDirty_) {
        inLayout_ = true;
        LayoutRebuilder::RebuildCanvasBranch(GetRectTransform());
        inLayout_ = false;
        layoutDirty_ = false;
        ++layoutBuilds_;
        graphicsDirty_ = true;
    }
    if (!listRead) {
        // Once stale, nothing more is looked at until the list is read or read again.
        if (!listStale_ && (graphicsDirty_ || atlasGeneration_ != GlyphAtlas::Generation() || GraphicsChanged())) {
            listStale_ = true;
        }
        // Can be cleared without a build because listStale_ now carries the request.
        graphicsDirty_ = false;
        return;
    }
    if (listStale_ || graphicsDirty_ || atlasGeneration_ != GlyphAtlas::Generation() || GraphicsChanged()) {
        RebuildDrawList();
        graphicsDirty_ = false;
    }
}

const UiDrawList& Canvas::DrawList() const {
    if (listStale_) {
        // The canvas itself is no const object: only its list is built late.
        const_cast<Canvas*>(this)->RebuildDrawList();
    }
    return drawList_;
}

void Canvas::SetDrawListsRead(World& world, bool read) {
    Detail::GuiSystem::SetListsRead(world, read);
}

void Canvas::RebuildDrawList() {
    listStale_ = false;
    // Read before the build: if filling the meshes moves the atlas on, the stored value is already
    // old and the next Update rebuilds.
    atlasGeneration_ = GlyphAtlas::Generation();
    drawList_.canvas = GetObject().Name();
    drawList_.sortOrder = sortOrder_;
    Detail::DrawListBuilder(*this).Build();
    drawList_.worldSpace = !RootCanvas().IsScreenSpace();
    ++drawList_.version;
    ++drawListBuilds_;
}

// Relies on the worldSpace flag set by RebuildDrawList, so the list has to be built first.
void Canvas::UpdateViewProjection(int /*screenWidth*/, int /*screenHeight*/) {
    if (!drawList_.worldSpace) {
        drawList_.viewProjection = Matrix4(1.0f);
        return;
    }
    Canvas& root = RootCanvas();
    Camera* cam = root.WorldCamera() != nullptr ? root.WorldCamera() : Camera::Main();
    if (cam == nullptr) {
        // With no camera the previous matrix stays in place.
        return;
    }
    // The root's matrix takes the listed positions from its local space back to the world before
    // the camera projects them.
    drawList_.viewProjection = cam->ViewProjectionMatrix() * root.GetTransform().LocalToWorldMatrix();
}

} // namespace Engine::Gui
