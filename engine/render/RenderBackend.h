#pragma once
/// What the render system asks of a backend: one view at a time (a camera's culled and
/// sorted draws, its lights and settings), a frame around the screen views, read-backs and
/// the release of GPU copies. The render system does the scene work (culling, sorting,
/// shadow fitting) itself, so the OpenGL backend only draws and the null backend only
/// records. Engine types only: backends are chosen in RenderSystem.cpp.

#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiDrawList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Material;
class Mesh;
class RenderTexture;
class ShaderGlobals;
struct TextTextureDesc;

struct DrawItem {
    const Mesh* mesh = nullptr;
    /// −1: every index of the mesh (shadow casters whose every slot casts).
    int subMesh = 0;
    const Material* material = nullptr;
    Matrix4 model{1.0f};
    /// Distance along the camera's forward, for sorting.
    float depth = 0.0f;
    int queue = 0;
    bool receiveShadows = true;
    /// Whether some of it may lie beyond the fog's start; where none does, fog changes no pixel
    /// of it and it is drawn without.
    bool fogged = true;
    /// Skinned draws: the bones' world matrices (`model` is then unused).
    const std::vector<Matrix4>* bones = nullptr;
};

struct ViewLight {
    LightType type = LightType::Point;
    /// Colour × intensity.
    Vector3 color{0.0f};
    Vector3 position{0.0f};
    /// The way the light shines (the light's forward).
    Vector3 direction{0.0f, 0.0f, 1.0f};
    float range = 10.0f;
    /// Cosines of half the spot cone (outer) and of a slightly narrower inner cone.
    float cosOuter = -2.0f;
    float cosInner = -1.0f;
};

struct RenderView {
    std::string cameraName;
    HandleId camera;
    std::uint64_t frame = 0;
    std::uint32_t cullingMask = 0;
    bool onDemand = false;
    /// Null: the screen.
    const RenderTexture* target = nullptr;
    /// Size of the target (the screen's full size for screen views).
    int width = 0;
    int height = 0;

    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector3 cameraPosition{0.0f};
    Vector3 cameraForward{0.0f, 0.0f, 1.0f};
    CameraClear clear = CameraClear::Sky;
    Color background{0, 0, 0, 1};

    Color ambient{0, 0, 0, 1};
    bool fog = false;
    Color fogColor{0, 0, 0, 1};
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    const Material* sky = nullptr;

    bool hasMainLight = false;
    ViewLight mainLight;
    std::vector<ViewLight> lights;

    /// Shadow map of the main light for this view.
    bool shadows = false;
    bool softShadows = false;
    float shadowStrength = 1.0f;
    int shadowResolution = 0;
    Matrix4 shadowViewProjection{1.0f};

    /// Opaque queues first (front to back), then the rest (back to front).
    std::vector<DrawItem> items;
    std::vector<DrawItem> shadowCasters;
};

/// Per-frame values every view of the frame shares.
struct FrameSetup {
    std::uint64_t frame = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    const QualityLevel* quality = nullptr;
    const ShaderGlobals* globals = nullptr;
    float gameTime = 0.0f;
    float realTime = 0.0f;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    /// Whether this backend draws pixels (false for the null backend).
    virtual bool Draws() const = 0;
    virtual const char* Name() const = 0;

    /// Starts a frame of screen views.
    virtual void BeginFrame(const FrameSetup& setup) = 0;
    /// Draws one view, in a frame or on demand.
    virtual void DrawView(const FrameSetup& setup, const RenderView& view) = 0;
    /// Draws one UI canvas over what the frame's cameras drew (after every screen view of the
    /// frame, in the canvases' order).
    virtual void DrawUi(const FrameSetup& setup, const UiDrawList& list) = 0;
    /// Ends the frame: the screen views reach the screen.
    virtual void EndFrame(const FrameSetup& setup) = 0;

    /// The last frame's screen image, top row first, of the screen's current size (cleared
    /// where nothing was drawn yet).
    virtual Image ReadScreen(int screenWidth, int screenHeight) = 0;
    virtual Image ReadTarget(const RenderTexture& target) = 0;
    /// Draws text into a render target.
    virtual void WriteText(const RenderTexture& target, const TextTextureDesc& desc) = 0;
    /// Frees the GPU copies of resources that are gone.
    virtual void Release(const std::vector<GpuResourceId>& ids) = 0;
    /// Waits until every drawing asked for is done (benchmarks).
    virtual void Finish() {}
};

} // namespace Engine
