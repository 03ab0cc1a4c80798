#pragma once
/// The root of a UI tree: how it reaches the screen, its scale, its order among the others,
/// and the draw list of its graphics.
///
/// Screen-space canvases (overlay, or bound to a camera) cover the screen: their rect is the
/// screen divided by the scale factor, so layouts are authored in reference units (1920 × 1080
/// by default) and scaled by screen height / reference height; their elements' world positions
/// are screen pixels, origin bottom-left. A window resize lays the canvas out again in the next
/// UI layout step. A world-space canvas is a rect in the 3D world (units: world units times the
/// object's scale) drawn through its camera (or the main camera).
///
/// Drawing order: canvases by sort order (lower first, then creation order), each after every
/// camera of the frame; inside a canvas, graphics in hierarchy order (a parent under its
/// children). A canvas under another canvas draws its own subtree with its own list and sort
/// order. The draw list is rebuilt in the UI layout step only when something in it changed.
///
/// The object gets a RectTransform when it has none.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/render/UiDrawList.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Camera;
}

namespace Engine::Gui {

class Graphic;
class RectTransform;
namespace Detail {
class GuiSystem;
class DrawListBuilder;
} // namespace Detail

enum class RenderMode {
    /// Over everything, in screen pixels.
    ScreenSpaceOverlay,
    /// Bound to a camera (the UI camera); placed in screen pixels like the overlay (without a
    /// camera it is an overlay).
    ScreenSpaceCamera,
    /// A rect in the world, seen through its camera.
    WorldSpace
};

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    bool IsScreenSpace() const { return renderMode_ != RenderMode::WorldSpace; }
    /// Lower draws first.
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);
    /// The camera of a screen-space-camera or world-space canvas (not owned; may be empty).
    Camera* WorldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* camera);

    /// The reference screen of the layout, in reference units (default 1920 × 1080).
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const Vector2& resolution);
    /// True (default): screen pixels per reference unit = screen height / reference height.
    /// False: one reference unit is one pixel.
    bool ScaleWithScreenHeight() const { return scaleWithHeight_; }
    void SetScaleWithScreenHeight(bool on);
    /// Pixels per reference unit of a screen-space canvas (1 for world space).
    float ScaleFactor() const { return scaleFactor_; }

    /// True when no canvas is above this one.
    bool IsRootCanvas() const;
    /// The root canvas of this one (itself at a root).
    Canvas& RootCanvas();
    RectTransform& GetRectTransform() const;

    /// Layouts below are rebuilt in the next UI layout step.
    void MarkLayoutDirty();
    /// The draw list is rebuilt in the next UI layout step.
    void MarkGraphicsDirty();
    /// Redraws the canvas of `object` and every canvas nested below it (a canvas group changed).
    static void MarkGraphicsDirtyBelow(const Object& object);
    /// Lays out and rebuilds now what is dirty (the UI layout step does this every frame).
    void UpdateNow();

    /// The draw list as last built (screen pixels for screen space). Where nothing reads the
    /// lists (SetDrawListsRead), the frame leaves a changed list alone and this builds it.
    const UiDrawList& DrawList() const;
    /// Whether anything reads the draw lists of `world`'s canvases every frame (default: yes;
    /// the renderer, or the null renderer recording them). A headless match reads none: its
    /// canvases still lay out, and build a changed list only when DrawList() asks for it.
    static void SetDrawListsRead(World& world, bool read);
    /// Draw-list rebuilds so far, and layout rebuilds so far (tests, benchmarks).
    std::uint64_t DrawListBuilds() const { return drawListBuilds_; }
    std::uint64_t LayoutBuilds() const { return layoutBuilds_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Detail::GuiSystem;
    friend class Detail::DrawListBuilder;
    /// Phase 7: follows the screen (screen-space roots), rebuilds dirty layouts, then the
    /// draw list when any graphic changed or a glyph page grew.
    void Update(int screenWidth, int screenHeight, bool listRead = true);
    void PlaceOnScreen(int screenWidth, int screenHeight);
    bool GraphicsChanged() const;
    void RebuildDrawList();
    void UpdateViewProjection(int screenWidth, int screenHeight);

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortOrder_ = 0;
    Ref<Camera> worldCamera_;
    Vector2 referenceResolution_{1920.0f, 1080.0f};
    bool scaleWithHeight_ = true;
    float scaleFactor_ = 1.0f;
    int placedWidth_ = 0;
    int placedHeight_ = 0;
    bool layoutDirty_ = true;
    bool graphicsDirty_ = true;
    /// Changed since the list was built while nothing read it: DrawList() builds it.
    bool listStale_ = false;
    bool inLayout_ = false;
    std::uint64_t drawListBuilds_ = 0;
    std::uint64_t layoutBuilds_ = 0;
    /// The glyph atlases' generation the draw list was built in: a page grown since moved the
    /// uvs of its texts.
    std::uint64_t atlasGeneration_ = 0;
    UiDrawList drawList_;

    /// What the last build drew, to notice a moved transform or a changed graphic without a
    /// rebuild.
    struct Tracked {
        Ref<Graphic> graphic;
        std::uint64_t transformStamp = 0;
        std::uint64_t graphicVersion = 0;
    };
    std::vector<Tracked> tracked_;
};

} // namespace Engine::Gui
