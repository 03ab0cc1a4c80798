#pragma once
/// The render system of a world: chosen once at start-up (headless = the null backend,
/// windowed = OpenGL), it draws every enabled camera in phase 8 of each frame, drives the
/// camera rigs in phase 7, draws single cameras on demand, and keeps the screen size, the
/// global shader values, the render settings and the quality level.
///
/// The most recently created render system that is still alive is `Active()`; cameras,
/// render targets and text textures reach it there. It must not outlive its world.

#include "engine/render/GpuResource.h"
#include "engine/render/Image.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderGlobals.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Camera;
class RenderBackend;
class World;
struct RenderView;
struct FrameSetup;
struct UiDrawList;

enum class RenderBackendKind {
    /// Draws nothing, answers everything (headless runs and tests).
    Null,
    /// OpenGL 3.3 core.
    OpenGL
};

struct RenderSystemOptions {
    RenderBackendKind backend = RenderBackendKind::Null;
    /// OpenGL: draw with a hidden window of its own (tests, benchmarks, captures) instead of
    /// into the context the platform made current on this thread.
    bool offscreen = false;
    /// The screen's size until `SetScreenSize` says otherwise.
    int width = Screen::VIRTUAL_WIDTH;
    int height = Screen::VIRTUAL_HEIGHT;
};

struct RenderFrameStats {
    int cameras = 0;
    int draws = 0;
    /// UI canvases drawn and their draw commands.
    int canvases = 0;
    int uiCommands = 0;
    int shadowDraws = 0;
    int triangles = 0;
    /// Triangles of the shadow passes' casters (each drawn whole; its open parts go to the
    /// pass with both windings, its closed parts once, their faces turned from the light culled).
    int shadowTriangles = 0;
};

class RenderSystem {
    struct Key {};

public:
    /// Makes a render system for `world`. Null when the OpenGL backend cannot start (no
    /// display, no OpenGL 3.3), with the reason in `error`; the null backend always starts.
    static std::unique_ptr<RenderSystem> Create(World& world, const RenderSystemOptions& options,
                                                std::string* error = nullptr);
    /// Use Create; the key keeps construction to it.
    RenderSystem(Key, World& world, const RenderSystemOptions& options,
                 std::unique_ptr<RenderBackend> backend);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem* Active();

    World& GetWorld() const { return world_; }
    RenderBackend& Backend() const { return *backend_; }
    /// Whether pixels are drawn (false for the null backend).
    bool Draws() const;

    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    /// The window's drawable size (the platform calls it when the window changes).
    void SetScreenSize(int width, int height);

    ShaderGlobals& Globals() { return globals_; }
    RenderSettings& Settings() { return settings_; }
    QualitySettings& Quality() { return quality_; }

    /// Phase 8: frees what owners released, then (drawing backends only) draws every enabled
    /// camera in depth order; then the world's UI canvases in their order (recorded by the
    /// null backend), and brings the frame to the screen.
    void RenderFrame();
    /// Draws one camera now into its target (see Camera::Render).
    bool RenderCamera(Camera& camera);
    /// The last frame as shown on the screen (cleared headless).
    Image CaptureScreen();
    /// Writes CaptureScreen() as a PNG file.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);
    /// Waits for the GPU (benchmarks).
    void Finish();

    const RenderFrameStats& LastFrameStats() const { return stats_; }

private:
    void ReleaseGone();
    struct Scene;
    /// Fills `view` for `camera` over `scene`; its name and lists keep their storage.
    void BuildView(Camera& camera, const Scene& scene, bool onDemand, RenderView& view) const;
    void GatherScene(Scene& scene) const;
    /// The frame's settings every view of this frame is drawn with.
    FrameSetup CurrentFrameSetup() const;
    void DrawCanvases(const FrameSetup& setup);

    World& world_;
    std::unique_ptr<RenderBackend> backend_;
    RenderSystem* previousActive_ = nullptr;
    int screenWidth_;
    int screenHeight_;
    ShaderGlobals globals_;
    RenderSettings settings_;
    QualitySettings quality_;
    RenderFrameStats stats_;
    std::vector<const UiDrawList*> canvasLists_;
    // The last draw's scene and view: their lists' storage serves the next draw, so a capture
    // made in play allocates nothing once one has been drawn.
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<RenderView> view_;
    std::vector<GpuResourceId> gone_;
    int renderHook_ = -1;
    int lateHook_ = -1;
};

/// The render state game code reads and writes without holding the render system: that of
/// the active render system, or a stand-in kept for when there is none, so nothing fails.
class Graphics {
public:
    static ShaderGlobals& Globals();
    static RenderSettings& Settings();
    static QualitySettings& Quality();
    /// "linux".
    static const char* PlatformId() { return "linux"; }
};

} // namespace Engine
