/*
 * Turns the enabled cameras, renderers and lights of a world into draw lists and hands them to a
 * backend, each frame from a stage hook or for a single camera on demand. Both paths free released
 * resources, gather the scene, build a view and pass it to DrawView; the frame path also wraps
 * this in BeginFrame and EndFrame and draws the UI canvases last. The two paths share one scene
 * and one view, so a view must reach the backend before the next is built. A static slot holds the
 * active system, through which Graphics and Screen find their values.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/InlineVector.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/StableSort.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCameraRig.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

namespace {

// Returned by reference so that the constructor and destructor can assign the slot as well as read
// it.
RenderSystem*& ActiveSlot() {
    static RenderSystem* active = nullptr;
    return active;
}

using Plane = Vector4;

/// The six planes of a clip-space frustum, pointing inwards (OpenGL depth range).
std::array<Plane, 6> FrustumPlanes(const Matrix4& m) {
    // glm stores columns first, so m[c][r] with a fixed r collects one row across the four
    // columns.
    auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is inside the clip volume while -w <= x <= w, and the same for y and z. Row 3 plus
    // row 0 dotted with the point is w + x, which is at least 0 inside; the minus form gives the
    // opposite side.
    std::array<Plane, 6> planes{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Plane& p : planes) {
        // Dividing by the normal's length makes the plane equation a true distance, which
        // SphereInside compares with a radius. A zero normal is left as it is, to avoid a division
        // by zero.
        float len = Magnitude(Vector3(p));
        if (len > 0.0f) {
            p /= len;
        }
    }
    return planes;
}

// Rejects a sphere only when it lies wholly behind one plane: with radius 2, a distance of -3 is
// out and -1 is kept. A sphere just outside a corner of the frustum can pass, which costs a draw
// but loses nothing visible.
bool SphereInside(const std::array<Plane, 6>& planes, const Vector3& c, float r) {
    for (const Plane& p : planes) {
        if (Dot(Vector3(p), c) + p.w < -r) {
            return false;
        }
    }
    return true;
}

float Luminance(const Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// The colour already carries the intensity, so a shader must not multiply by it again. The cone
// cosines are set for spot lights alone.
ViewLight ToViewLight(const Light& light) {
    ViewLight v;
    v.type = light.Type();
    Color c = light.GetColor();
    v.color = Vector3(c.r, c.g, c.b) * light.Intensity();
    v.position = light.GetTransform().Position();
    v.direction = light.GetTransform().Forward();
    v.range = light.Range();
    if (light.Type() == LightType::Spot) {
        // The spot angle is the full cone in degrees. For 60 the half angle is 30, so cosOuter is
        // about 0.866, and the inner cone at 24 degrees gives cosInner about 0.914. The inner
        // cosine is the larger one.
        float half = light.SpotAngle() * 0.5f * DEG_TO_RAD;
        v.cosOuter = static_cast<float>(std::cos(static_cast<double>(half)));
        v.cosInner = static_cast<float>(std::cos(static_cast<double>(half) * 0.8));
    }
    return v;
}

} // namespace

// What GatherScene found, as raw pointers into the world's components. It is refilled before each
// use and must not be read after components may have gone.
struct RenderSystem::Scene {
    struct Entry {
        const Renderer* renderer = nullptr;
        int layer = 0;
        Renderer::Part part;
        // The culling sphere in world space, used for both the camera's frustum and the shadow
        // box.
        Vector3 center{0.0f};
        float radius = 0.0f;
    };
    std::vector<Entry> entries;
    std::vector<const Light*> lights;
    /// Sub-meshes of all entries: the most draws a view of this scene can hold.
    std::size_t drawSlots = 0;
    /// The renderer being gathered (a working list).
    std::vector<Renderer::Part> parts;
};

// The backend is made before the render system, so a failed start returns null without having
// touched the world's hooks or the active slot.
std::unique_ptr<RenderSystem> RenderSystem::Create(World& world, const RenderSystemOptions& options,
                                                   std::string* error) {
    std::unique_ptr<RenderBackend> backend;
    if (options.backend == RenderBackendKind::Null) {
        backend = std::make_unique<NullRenderBackend>();
    } else {
        std::string reason;
        backend = Detail::CreateGlBackend(options.offscreen, &reason);
        if (!backend) {
            if (error != nullptr) {
                *error = reason;
            }
            return nullptr;
        }
    }
    return std::make_unique<RenderSystem>(Key{}, world, options, std::move(backend));
}

RenderSystem::RenderSystem(Key, World& world, const RenderSystemOptions& options,
                           std::unique_ptr<RenderBackend> backend)
    : world_(world), backend_(std::move(backend)), screenWidth_(std::max(1, options.width)),
      screenHeight_(std::max(1, options.height)), scene_(std::make_unique<Scene>()),
      view_(std::make_unique<RenderView>()) {
    // The system active until now is remembered, so that the destructor can put it back.
    previousActive_ = ActiveSlot();
    ActiveSlot() = this;
    world_.SetFramesDrawn(backend_->Draws());
    renderHook_ = world_.AddStageHook(World::Stage::Render, [this] { RenderFrame(); });
    lateHook_ = world_.AddStageHook(World::Stage::CameraRig, [this] {
        FollowCameraRig::DriveRigs(world_.GetClock().UnscaledDeltaTime());
    });
}

// The hooks go first because their lambdas hold `this`. ReleaseGone still needs the backend, so it
// runs before the reset.
RenderSystem::~RenderSystem() {
    world_.RemoveStageHook(renderHook_);
    world_.RemoveStageHook(lateHook_);
    world_.SetFramesDrawn(true);
    ReleaseGone();
    // A system created later may hold the slot by now; it then keeps it.
    if (ActiveSlot() == this) {
        ActiveSlot() = previousActive_;
    }
    // The backend is declared before the settings, scene and view, so by default it would be
    // destroyed after them. The explicit reset makes it go first.
    backend_.reset();
}

RenderSystem* RenderSystem::Active() {
    return ActiveSlot();
}

bool RenderSystem::Draws() const {
    return backend_->Draws();
}

// Both sides must be positive or the call changes nothing: 0 x 720 keeps the previous size whole.
void RenderSystem::SetScreenSize(int width, int height) {
    if (width > 0 && height > 0) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
}

void RenderSystem::ReleaseGone() {
    // The sweeps come before TakeGone, so that an id reported by a render target's destructor
    // during a sweep is in the list taken next.
    Owned<Material>::Sweep();
    Owned<RenderTexture>::Sweep();
    Detail::GpuResources::TakeGone(gone_);
    if (!gone_.empty()) {
        backend_->Release(gone_);
    }
}

// The setup points at this system's quality level and globals instead of copying them, so it must
// not outlive the system. Frame number and times are read once, which gives every view of a frame
// the same clock values.
FrameSetup RenderSystem::CurrentFrameSetup() const {
    FrameSetup setup;
    setup.frame = world_.GetClock().FrameCount();
    setup.screenWidth = screenWidth_;
    setup.screenHeight = screenHeight_;
    setup.quality = &quality_.CurrentLevel();
    setup.globals = &globals_;
    setup.gameTime = static_cast<float>(world_.GetClock().GameTime());
    setup.realTime = static_cast<float>(world_.GetClock().RealTime());
    return setup;
}

// Refills the scene for all cameras at once; per-camera tests such as layers and culling wait for
// BuildView. Clearing the lists keeps their storage for the next draw.
void RenderSystem::GatherScene(Scene& scene) const {
    scene.entries.clear();
    scene.lights.clear();
    scene.drawSlots = 0;
    std::vector<Renderer::Part>& parts = scene.parts;
    world_.ForEachFound<Renderer>([&](const Renderer& renderer) {
        const Renderer* r = &renderer;
        if (!r->IsEnabledInTree()) {
            return;
        }
        // CollectParts appends, so the parts of the previous renderer must be dropped first.
        parts.clear();
        r->CollectParts(parts);
        int layer = r->GetObject().Layer();
        for (const Renderer::Part& p : parts) {
            // Counts the near mesh's sub-meshes. BuildView takes a far mesh only when its count is
            // equal, so this stays an upper bound for both of a view's draw lists.
            scene.drawSlots += static_cast<std::size_t>(p.mesh->SubMeshCount());
            // A skinned part brings a world sphere around its posed bones. The mesh's local bounds
            // know nothing of the pose, so they are not used here.
            if (p.bones != nullptr) {
                scene.entries.push_back(Scene::Entry{r, layer, p, p.worldCenter, p.worldRadius});
                continue;
            }
            const Bounds& b = p.mesh->LocalBounds();
            Vector3 center = MultiplyPoint(p.localToWorld, b.center);
            // The first three columns are the scaled axes. Taking the longest keeps the sphere
            // around the box under uneven scale: extents of length 3 scaled by (1, 2, 1) give
            // radius 6.
            float scale =
                std::max({Magnitude(Vector3(p.localToWorld[0])), Magnitude(Vector3(p.localToWorld[1])),
                          Magnitude(Vector3(p.localToWorld[2]))});
            scene.entries.push_back(Scene::Entry{r, layer, p, center, Magnitude(b.extents) * scale});
        }
    });
    world_.ForEachFound<Light>([&](const Light& l) {
        // A light without intensity would add nothing yet could take one of the limited additional
        // places.
        if (l.IsEnabledInTree() && l.Intensity() > 0.0f) {
            scene.lights.push_back(&l);
        }
    });
}

// Works in stages that build on each other: camera and settings, then lights, visible items and
// shadows. The later stages read the mask, matrices, position and main light stored in the view by
// the earlier ones.
void RenderSystem::BuildView(Camera& camera, const Scene& scene, bool onDemand, RenderView& v) const {
    {
        // A fresh view that takes over the last one's name and lists, emptied.
        RenderView fresh;
        // Only the storage is carried over. Everything else returns to its default, so flags such
        // as hasMainLight or shadows cannot leak from the camera drawn before.
        std::swap(fresh.cameraName, v.cameraName);
        std::swap(fresh.lights, v.lights);
        std::swap(fresh.items, v.items);
        std::swap(fresh.shadowCasters, v.shadowCasters);
        v = std::move(fresh);
        v.cameraName.clear();
        v.lights.clear();
        v.items.clear();
        v.shadowCasters.clear();
    }
    v.items.reserve(scene.drawSlots);
    v.shadowCasters.reserve(scene.drawSlots);
    v.cameraName = camera.GetObject().Name();
    v.camera = camera.Handle();
    v.frame = world_.GetClock().FrameCount();
    v.cullingMask = camera.CullingMask();
    v.onDemand = onDemand;
    // A null target stands for the screen.
    v.target = camera.TargetsScreen() ? nullptr : camera.Target().Get();
    v.width = camera.PixelWidth();
    v.height = camera.PixelHeight();
    v.view = camera.ViewMatrix();
    v.projection = camera.ProjectionMatrix();
    const Transform& ct = camera.GetTransform();
    v.cameraPosition = ct.Position();
    v.cameraForward = ct.Forward();
    v.clear = camera.ClearMode();
    v.background = camera.BackgroundColor();
    v.ambient = settings_.ambientColor;
    v.fog = settings_.fog;
    v.fogColor = settings_.fogColor;
    v.fogStart = settings_.fogStart;
    // Keeps the fog range from having no length: start 50 and end 50 give an end of 50.001, so
    // dividing by end minus start still works.
    v.fogEnd = std::max(settings_.fogEnd, settings_.fogStart + 1e-3f);
    v.sky = settings_.skyMaterial.get();

    // Lights: the brightest directional light leads; the nearest point and spot lights add.
    const Light* main = nullptr;
    InlineVector<const Light*, 16> others;
    for (const Light* l : scene.lights) {
        if (l->Type() == LightType::Directional) {
            // Brightness is intensity times luminance, so a white light of intensity 1 (1.0) beats
            // a pure blue one of intensity 2 (0.228). On a tie the first found stays. The other
            // directional lights are dropped, not added to the rest.
            if (main == nullptr ||
                l->Intensity() * Luminance(l->GetColor()) > main->Intensity() * Luminance(main->GetColor())) {
                main = l;
            }
        } else {
            others.push_back(l);
        }
    }
    if (main != nullptr) {
        v.hasMainLight = true;
        v.mainLight = ToViewLight(*main);
    }
    // Sorts by distance to the edge of a light's range, not to its centre: a light 30 away with
    // range 25 (5) comes before one 12 away with range 4 (8). Negative values mean the camera is
    // inside the range.
    StableSort(others.begin(), others.end(), [&](const Light* a, const Light* b) {
        return Distance(a->GetTransform().Position(), v.cameraPosition) - a->Range() <
               Distance(b->GetTransform().Position(), v.cameraPosition) - b->Range();
    });
    // Lights beyond the limit are left out of this view.
    for (size_t i = 0; i < others.size() && i < static_cast<size_t>(Light::MAX_ADDITIONAL_LIGHTS); ++i) {
        v.lights.push_back(ToViewLight(*others[i]));
    }

    // The combined matrix takes world points to clip space, so the planes come out in world space
    // and can be tested against the entries' spheres directly.
    Matrix4 viewProj = v.projection * v.view;
    auto planes = FrustumPlanes(viewProj);
    for (const Scene::Entry& e : scene.entries) {
        // The shift needs a layer from 0 to 31. Entries skipped here can still cast, since the
        // shadow pass below walks the whole scene again.
        if ((v.cullingMask & (1u << e.layer)) == 0 || e.renderer->ShadowsOnly() ||
            !SphereInside(planes, e.center, e.radius)) {
            continue;
        }
        // Depth is measured along the view direction to the sphere's centre, not as straight
        // distance. It is negative behind the camera.
        float depth = Dot(e.center - v.cameraPosition, v.cameraForward);
        // A vertex shader may move a vertex a little beyond the bounds (the nets' bulge, the
        // markings' widening: a metre or so at most).
        const bool fogged = v.fog && Distance(e.center, v.cameraPosition) + e.radius + 2.0f > v.fogStart;
        // The sphere's height on the screen, in pixels, picks the far mesh of a small part.
        const Mesh* mesh = e.part.mesh;
        // The sub-mesh counts must match because materials are looked up by sub-mesh index. Both
        // sides are multiplied by depth instead of dividing: radius 1, projection scale 1.732,
        // height 1080 and depth 100 give 1871 against 2000 for a limit of 20 pixels, so the far
        // mesh is taken. An orthographic view does not shrink things with depth and keeps the near
        // mesh.
        if (e.part.farMesh != nullptr && e.part.farMesh->SubMeshCount() == mesh->SubMeshCount() &&
            !camera.Orthographic() &&
            e.radius * v.projection[1][1] * static_cast<float>(v.height) < e.part.farPixels * std::max(depth, 1e-3f)) {
            mesh = e.part.farMesh;
        }
        int subs = mesh->SubMeshCount();
        for (int s = 0; s < subs; ++s) {
            // An index past the renderer's slots also gives null, so a sub-mesh without a material
            // is not drawn.
            const Material* m = e.renderer->SharedMaterial(s);
            if (m == nullptr || mesh->SubMeshes()[static_cast<size_t>(s)].indexCount == 0) {
                continue;
            }
            v.items.push_back(DrawItem{mesh, s, m, e.part.localToWorld, depth, m->RenderQueue(),
                                       e.renderer->ReceiveShadows(), fogged, e.part.bones});
        }
    }
    // The same order as std::stable_sort, without its heap buffer on every view.
    ReserveStableSort<DrawItem>(scene.drawSlots);
    // Depth is compared only between equal queues, so looking at a.queue alone settles the
    // direction for both items. Items equal in both keep the order they were gathered in.
    StableSort(v.items.begin(), v.items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        // Opaque front to back, so near surfaces hide what is behind them before it is shaded
        // (that is most of the cost on a software rasteriser); the rest back to front.
        if (a.queue < TRANSPARENT_QUEUE) {
            return a.depth < b.depth;
        }
        return a.depth > b.depth;
    });

    const QualityLevel& q = quality_.CurrentLevel();
    // Only the main light casts shadows. The resolution test also protects the division by it
    // below, and orthographic cameras are left out because the fit below is computed from the
    // field of view.
    if (main != nullptr && main->Shadows() != LightShadows::None && q.shadowResolution > 0 &&
        main->ShadowStrength() > 0.0f && !camera.Orthographic()) {
        v.shadows = true;
        // Soft shadows need both the light and the quality level to ask for them.
        v.softShadows = main->Shadows() == LightShadows::Soft && q.softShadows;
        v.shadowStrength = main->ShadowStrength();
        v.shadowResolution = q.shadowResolution;
        // A sphere around the part of the view that shadows reach keeps the shadow map's
        // size steady as the camera turns; snapping it to whole texels stops edges crawling.
        float reach = std::min(camera.FarClip(), std::max(q.shadowDistance, camera.NearClip() + 1.0f));
        // The field of view is the full vertical angle in degrees; the width follows from the
        // aspect.
        float tanHalf =
            static_cast<float>(std::tan(static_cast<double>(camera.FieldOfView()) * DEG_TO_RAD * 0.5));
        float halfH = tanHalf * reach;
        float halfW = halfH * camera.Aspect();
        // The sphere sits halfway to the reach and touches the far corners. Reach 100, 60 degrees
        // and aspect 16:9 give half sizes 57.7 and 102.6 and a radius of about 127.9. The view
        // direction plays no part in the radius.
        float mid = reach * 0.5f;
        float radius = std::sqrt(mid * mid + halfH * halfH + halfW * halfW);
        Vector3 center = v.cameraPosition + v.cameraForward * mid;
        Quaternion lightRot = LookRotation(v.mainLight.direction);
        // The light's view rotates about the world origin and ignores the camera, so the texel
        // grid stays fixed in the world while the light keeps its direction. The snapping below
        // depends on this.
        Matrix4 lightView = glm::inverse(TRS(Vector3(0.0f), lightRot, Vector3(1.0f)));
        Vector3 lc = MultiplyPoint(lightView, center);
        // World size of one shadow texel: radius 128 at resolution 2048 gives 0.125, and a centre
        // at x = 10.3 snaps down to 10.25.
        float texel = 2.0f * radius / static_cast<float>(q.shadowResolution);
        lc.x = std::floor(lc.x / texel) * texel;
        lc.y = std::floor(lc.y / texel) * texel;
        // The box is extended by this much towards the light, so that objects outside the sphere
        // but between it and the light still throw shadows into it.
        const float casterReach = 120.0f;
        // Left-handed with depth from -1 to 1, matching a light that looks along +z and the OpenGL
        // depth range.
        Matrix4 proj = glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                       lc.z - radius - casterReach, lc.z + radius);
        v.shadowViewProjection = proj * lightView;
        for (const Scene::Entry& e : scene.entries) {
            // All entries are considered, not just the visible ones: something off screen can
            // shade what is on it, and shadows-only renderers exist for this loop.
            if (!e.renderer->CastShadows() || (v.cullingMask & (1u << e.layer)) == 0) {
                continue;
            }
            Vector3 p = MultiplyPoint(lightView, e.center);
            // Keeps a caster whose sphere touches the light's box. The test is made in light
            // space, where the box is aligned with the axes.
            if (std::fabs(p.x - lc.x) > radius + e.radius || std::fabs(p.y - lc.y) > radius + e.radius ||
                p.z - e.radius > lc.z + radius || p.z + e.radius < lc.z - radius - casterReach) {
                continue;
            }
            int subs = e.part.mesh->SubMeshCount();
            // One draw for the whole mesh when every slot casts: the depth pass needs no
            // material.
            bool allCast = true;
            for (int s = 0; s < subs && allCast; ++s) {
                const Material* m = e.renderer->SharedMaterial(s);
                allCast = m != nullptr && m->GetShader().Desc().castsShadows;
            }
            // A stand-in for the shadow is drawn whole in its place.
            if (allCast && (subs > 1 || e.part.shadowMesh != nullptr)) {
                // Sub-mesh -1 means the whole index list. The first slot's material stands for all
                // of them, and depth and queue stay 0 because this list is not sorted.
                const Mesh* caster = e.part.shadowMesh != nullptr ? e.part.shadowMesh : e.part.mesh;
                v.shadowCasters.push_back(DrawItem{caster, -1, e.renderer->SharedMaterial(0),
                                                   e.part.localToWorld, 0.0f, 0, true, true, e.part.bones});
                continue;
            }
            for (int s = 0; s < subs; ++s) {
                const Material* m = e.renderer->SharedMaterial(s);
                if (m == nullptr || !m->GetShader().Desc().castsShadows) {
                    continue;
                }
                v.shadowCasters.push_back(DrawItem{e.part.mesh, s, m, e.part.localToWorld, 0.0f,
                                                   m->RenderQueue(), true, true, e.part.bones});
            }
        }
    }
}

// Shared by the drawing and the headless frame, so the canvas counts are filled in both. A world
// without a registered source has no UI to draw.
void RenderSystem::DrawCanvases(const FrameSetup& setup) {
    Detail::UiDrawSource* source = Detail::GetUiDrawSource(&world_);
    if (source == nullptr) {
        return;
    }
    canvasLists_.clear();
    source->CollectDrawLists(screenWidth_, screenHeight_, canvasLists_);
    for (const UiDrawList* list : canvasLists_) {
        ++stats_.canvases;
        stats_.uiCommands += static_cast<int>(list->commands.size());
        backend_->DrawUi(setup, *list);
    }
    // The lists belong to the source, so the pointers are not kept after the draw.
    canvasLists_.clear();
}

// Resources are released before the backend check, so headless runs let go of them too. The
// statistics start again from zero each frame.
void RenderSystem::RenderFrame() {
    ReleaseGone();
    stats_ = RenderFrameStats{};
    if (!backend_->Draws()) {
        // Headless: no camera is drawn, but the canvases are recorded so screens can be read.
        if (Detail::GetUiDrawSource(&world_) != nullptr) {
            FrameSetup setup = CurrentFrameSetup();
            backend_->BeginFrame(setup);
            DrawCanvases(setup);
            backend_->EndFrame(setup);
        }
        return;
    }
    Scene& scene = *scene_;
    GatherScene(scene);
    FrameSetup setup = CurrentFrameSetup();

    InlineVector<Camera*, 16> cameras;
    world_.ForEachFound<Camera>([&](Camera& c) {
        if (c.IsEnabledInTree() && c.HasLiveTarget()) {
            cameras.push_back(&c);
        }
    });
    // Cameras drawing into targets first (the screen may show what they drew), then the
    // screen's, each group in depth order.
    StableSort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        // Drawing into a target outranks depth: a target camera of depth 5 is drawn before a
        // screen camera of depth 0.
        if (a->TargetsScreen() != b->TargetsScreen()) {
            return !a->TargetsScreen();
        }
        return a->Depth() < b->Depth();
    });
    backend_->BeginFrame(setup);
    RenderView& view = *view_;
    for (Camera* c : cameras) {
        // Overwrites the view of the previous camera, which the backend has been given by then.
        BuildView(*c, scene, false, view);
        ++stats_.cameras;
        stats_.draws += static_cast<int>(view.items.size());
        stats_.shadowDraws += static_cast<int>(view.shadowCasters.size());
        auto triangles = [](const DrawItem& d) {
            // A whole-mesh caster has sub-mesh -1 and counts the full index list; the others count
            // their own range.
            return static_cast<int>(d.subMesh < 0 ? d.mesh->Indices().size() / 3
                                                  : d.mesh->SubMeshes()[static_cast<size_t>(d.subMesh)].indexCount / 3);
        };
        for (const DrawItem& d : view.items) {
            stats_.triangles += triangles(d);
        }
        for (const DrawItem& d : view.shadowCasters) {
            stats_.shadowTriangles += triangles(d);
        }
        backend_->DrawView(setup, view);
    }
    DrawCanvases(setup);
    backend_->EndFrame(setup);
}

// Also draws a camera that is disabled, as only its target is checked. The scene is gathered
// again, so changes made since the last frame show. It adds nothing to the frame statistics and
// draws no canvases. It must not be called while RenderFrame walks its cameras, since both use
// scene_ and view_.
bool RenderSystem::RenderCamera(Camera& camera) {
    if (camera.IsDestroyed() || !camera.HasLiveTarget()) {
        Log::Warning("[Camera] {0} has no live target to draw into", camera.Name());
        return false;
    }
    ReleaseGone();
    GatherScene(*scene_);
    FrameSetup setup = CurrentFrameSetup();
    BuildView(camera, *scene_, true, *view_);
    backend_->DrawView(setup, *view_);
    return true;
}

Image RenderSystem::CaptureScreen() {
    return backend_->ReadScreen(screenWidth_, screenHeight_);
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string* error) {
    return CaptureScreen().SavePng(path, error);
}

void RenderSystem::Finish() {
    backend_->Finish();
}

// UI draw sources ------------------------------------------------------------------------------

namespace Detail {

namespace {
std::vector<std::pair<const World*, UiDrawSource*>>& UiSources() {
    static std::vector<std::pair<const World*, UiDrawSource*>> sources;
    return sources;
}
} // namespace

// Keeps at most one source per world. Null removes the entry, or does nothing if there is none.
// The source is not owned, so it must be taken out before it is destroyed.
void SetUiDrawSource(const World* world, UiDrawSource* source) {
    auto& all = UiSources();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it->first == world) {
            if (source == nullptr) {
                // Erasing invalidates the iterator; the return below leaves the loop before it is
                // used again.
                all.erase(it);
            } else {
                it->second = source;
            }
            return;
        }
    }
    if (source != nullptr) {
        all.emplace_back(world, source);
    }
}

UiDrawSource* GetUiDrawSource(const World* world) {
    for (const auto& [w, s] : UiSources()) {
        if (w == world) {
            return s;
        }
    }
    return nullptr;
}

} // namespace Detail

// Graphics --------------------------------------------------------------------------------------

namespace {
// Values written here while no system is active stay here; a render system created later starts
// with its own.
struct StandIn {
    ShaderGlobals globals;
    RenderSettings settings;
    QualitySettings quality;
};
StandIn& TheStandIn() {
    static StandIn standIn;
    return standIn;
}
} // namespace

// The choice is made on each call, so a reference should not be kept across the creation or
// destruction of a render system.
ShaderGlobals& Graphics::Globals() {
    RenderSystem* s = RenderSystem::Active();
    return s ? s->Globals() : TheStandIn().globals;
}

RenderSettings& Graphics::Settings() {
    RenderSystem* s = RenderSystem::Active();
    return s ? s->Settings() : TheStandIn().settings;
}

QualitySettings& Graphics::Quality() {
    RenderSystem* s = RenderSystem::Active();
    return s ? s->Quality() : TheStandIn().quality;
}

// Screen ----------------------------------------------------------------------------------------

int Screen::Width() {
    RenderSystem* s = RenderSystem::Active();
    return s ? s->ScreenWidth() : VIRTUAL_WIDTH;
}

int Screen::Height() {
    RenderSystem* s = RenderSystem::Active();
    return s ? s->ScreenHeight() : VIRTUAL_HEIGHT;
}

} // namespace Engine
