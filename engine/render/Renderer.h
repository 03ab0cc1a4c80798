#pragma once
/// The base of components that draw meshes: material slots, shadow flags, and the parts
/// (mesh and world matrix) the render system draws. Sub-mesh i of a part is drawn with the
/// material in slot i; a sub-mesh without a material is not drawn. A renderer draws while it
/// is enabled and its object is active, for cameras whose culling mask has its object's layer.
///
/// Slots hold a shared material (`SetSharedMaterial`) or an owned one (`SetMaterial`, e.g.
/// one copy per player used by all of that player's renderers). `GetMaterial(i)` gives this
/// renderer's own copy of slot i, made on first access and owned by this renderer: it goes
/// when the renderer or its object is destroyed, and the shared material is never changed.

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Owned.h"

#include <memory>
#include <vector>

namespace Engine {

class Renderer : public Component {
public:
    ~Renderer() override;
    bool OnlyDraws() const override { return true; }

    int MaterialCount() const { return static_cast<int>(slots_.size()); }
    void SetMaterialCount(int count);
    /// The material in slot `index` (shared, owned or this renderer's copy), or null.
    Material* SharedMaterial(int index) const;
    /// Puts a shared material in slot `index` (the slots grow to reach it).
    void SetSharedMaterial(int index, std::shared_ptr<Material> material);
    /// Puts an owned material in slot `index`; it reads empty, and draws nothing, once its
    /// owner releases it.
    void SetMaterial(int index, Owned<Material> material);
    /// This renderer's own copy of slot `index`, made on first access (see above). Null when
    /// the slot does not exist or holds no material.
    Material* GetMaterial(int index);

    bool CastShadows() const { return castShadows_; }
    void SetCastShadows(bool cast) { castShadows_ = cast; }
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }
    /// Drawn into shadow maps only, never seen: a few plain faces standing in, as a caster,
    /// for something that shows every detail but would be dear to draw into the map.
    bool ShadowsOnly() const { return shadowsOnly_; }
    void SetShadowsOnly(bool only) { shadowsOnly_ = only; }

    struct Part {
        const Mesh* mesh = nullptr;
        Matrix4 localToWorld{1.0f};
        /// Skinned parts: the world matrix of each bone (a vertex follows `bones[vertex.bone]`
        /// instead of `localToWorld`), and a sphere round the whole part in world space.
        const std::vector<Matrix4>* bones = nullptr;
        Vector3 worldCenter{0.0f};
        float worldRadius = 0.0f;
        /// What the shadow maps draw instead of `mesh`, whole (null: `mesh` itself): a few
        /// plain faces that cast, at a shadow map's texel, the shadow the detailed mesh casts.
        const Mesh* shadowMesh = nullptr;
        /// Drawn instead of `mesh` where the part's sphere spans fewer than `farPixels` of the
        /// view's height: the same sub-meshes without detail no one sees at that size (null:
        /// `mesh` at every size).
        const Mesh* farMesh = nullptr;
        float farPixels = 0.0f;
    };
    /// Appends what this renderer draws this frame.
    virtual void CollectParts(std::vector<Part>& out) const = 0;

protected:
    void OnDestroy() override;
    /// A clone takes the original's slots and shadow flags (casting, receiving, shadows only). A slot that held the original's
    /// own copy gets an own copy of that material for the clone, owned by the clone.
    void CopyRendererFrom(const Renderer& source);
    void OnCloned(const Component& original, const CloneMap& map) override;

private:
    struct Slot {
        std::shared_ptr<Material> shared;
        Owned<Material> owned;
        bool ownCopy = false;
    };
    void ReleaseOwnCopies();

    std::vector<Slot> slots_;
    bool castShadows_ = true;
    bool receiveShadows_ = true;
    bool shadowsOnly_ = false;
};

/// Draws one mesh with its object's pose.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr);

    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }

    void CollectParts(std::vector<Part>& out) const override;

protected:
    std::unique_ptr<Component> CloneComponent() const override;

private:
    std::shared_ptr<Mesh> mesh_;
};

/// A body made of rigid parts, each mesh following one bone object: what an animation poses
/// by moving the bones. All parts share the renderer's material slots, so one material copy
/// dresses the whole body. A part whose bone is inactive or destroyed is not drawn.
///
/// The parts are joined into one skinned mesh whose vertices each follow their bone, so a
/// whole body is one draw per material slot.
class SkinnedMeshRenderer : public Renderer {
public:
    static constexpr int MAX_BONES = 32;

    /// Adds a part drawn with `bone`'s world pose; the mesh is in the bone's local space.
    /// `shadowMesh`, in the same space, is what the part casts into shadow maps instead (null:
    /// the mesh itself; an empty mesh: no shadow). More than MAX_BONES parts are refused with
    /// an error.
    /// `farMesh`, with the sub-meshes of `mesh`, is what the part shows where the body stands
    /// small on the screen (see SetFarPixels; null: the mesh itself).
    void AddPart(Object& bone, std::shared_ptr<Mesh> mesh, std::shared_ptr<Mesh> shadowMesh = nullptr,
                 std::shared_ptr<Mesh> farMesh = nullptr);
    /// Below how many pixels of the view's height the body's sphere shows its far meshes (0,
    /// the default: never).
    void SetFarPixels(float pixels) { farPixels_ = pixels; }
    int PartCount() const { return static_cast<int>(parts_.size()); }
    /// The bone of part `index`, or null when it is gone.
    Object* PartBone(int index) const;

    void CollectParts(std::vector<Part>& out) const override;

protected:
    std::unique_ptr<Component> CloneComponent() const override;
    /// Bones inside the cloned tree become the clone's bones.
    void OnCloned(const Component& original, const CloneMap& map) override;
    /// Joins the parts while the scene is set up, not in the first frame that draws or
    /// captures the body (a restart's screen capture in the middle of play).
    void OnStart() override;

private:
    struct BonePart {
        Ref<Object> bone;
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Mesh> shadowMesh;
        std::shared_ptr<Mesh> farMesh;
        float reach = 0.0f; // farthest vertex from the bone
    };
    void Join() const;

    std::vector<BonePart> parts_;
    mutable std::shared_ptr<Mesh> joined_;
    /// The parts' shadow meshes joined likewise (null when no part has one of its own).
    mutable std::shared_ptr<Mesh> joinedShadow_;
    /// The far meshes joined likewise (null when no part has one of its own).
    mutable std::shared_ptr<Mesh> joinedFar_;
    float farPixels_ = 0.0f;
    mutable std::vector<Matrix4> bones_;
};

} // namespace Engine
