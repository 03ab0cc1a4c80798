/*
 * Keeps the material slots of renderers and turns their meshes into the parts a render system
 * draws. A slot holds a shared material, an owned handle given from outside or a private copy made
 * by GetMaterial; the renderer releases only the last kind. Cloning takes two steps:
 * CloneComponent copies slots and meshes, then OnCloned makes new private copies and maps bones to
 * the clone's. A skinned renderer joins its parts into one mesh, which is dropped when the parts
 * change and rebuilt when next needed.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine {

// Does nothing if OnDestroy ran before, since releasing clears each slot's ownCopy flag.
Renderer::~Renderer() {
    ReleaseOwnCopies();
}

void Renderer::OnDestroy() {
    ReleaseOwnCopies();
}

void Renderer::ReleaseOwnCopies() {
    for (Slot& s : slots_) {
        if (s.ownCopy) {
            s.owned.Release();
            s.owned = Owned<Material>();
            s.ownCopy = false;
        }
    }
}

void Renderer::SetMaterialCount(int count) {
    if (count < 0) {
        count = 0;
    }
    // Slots are removed one at a time so that a private copy is released; shrinking with resize
    // alone would drop just the handle.
    while (static_cast<int>(slots_.size()) > count) {
        if (slots_.back().ownCopy) {
            slots_.back().owned.Release();
        }
        slots_.pop_back();
    }
    slots_.resize(static_cast<size_t>(count));
}

// Never makes a copy, so drawing can call it freely. Changes made through the result reach
// everyone who uses the same material.
Material* Renderer::SharedMaterial(int index) const {
    if (index < 0 || index >= MaterialCount()) {
        return nullptr;
    }
    const Slot& s = slots_[static_cast<size_t>(index)];
    if (s.shared) {
        return s.shared.get();
    }
    return s.owned.Get();
}

void Renderer::SetSharedMaterial(int index, std::shared_ptr<Material> material) {
    if (index < 0) {
        return;
    }
    // Setting slot 3 of a renderer with one slot makes four; the two between stay empty and draw
    // nothing.
    if (index >= MaterialCount()) {
        SetMaterialCount(index + 1);
    }
    Slot& s = slots_[static_cast<size_t>(index)];
    if (s.ownCopy) {
        s.owned.Release();
    }
    s = Slot{std::move(material), Owned<Material>(), false};
}

void Renderer::SetMaterial(int index, Owned<Material> material) {
    if (index < 0) {
        return;
    }
    if (index >= MaterialCount()) {
        SetMaterialCount(index + 1);
    }
    Slot& s = slots_[static_cast<size_t>(index)];
    // If the caller hands back the slot's own copy, releasing it would leave the slot with a dead
    // handle. Either way the slot no longer counts as a private copy, so the renderer will not
    // release the material later.
    if (s.ownCopy && !(s.owned == material)) {
        s.owned.Release();
    }
    s = Slot{nullptr, material, false};
}

// The first call replaces the slot's material with a copy for this renderer alone, and later calls
// return that same copy. The original is left as it was for its other users.
Material* Renderer::GetMaterial(int index) {
    if (index < 0 || index >= MaterialCount()) {
        Log::Warning("[Renderer] {0} has no material slot {1}", Name(), index);
        return nullptr;
    }
    Slot& s = slots_[static_cast<size_t>(index)];
    if (s.ownCopy) {
        if (Material* own = s.owned.Get()) {
            return own;
        }
        // The copy was released elsewhere. Such a slot has no shared material either, so the call
        // ends with null below.
        s.ownCopy = false;
    }
    Material* source = s.shared ? s.shared.get() : s.owned.Get();
    if (source == nullptr) {
        return nullptr;
    }
    // Bound to this renderer's object, so the copy goes with it.
    Owned<Material> copy = Material::Copy(*source, &GetObject());
    s = Slot{nullptr, copy, true};
    return copy.Get();
}

// No copied slot is marked as a private copy, which keeps the clone from releasing materials that
// belong to the source.
void Renderer::CopyRendererFrom(const Renderer& source) {
    slots_.clear();
    for (const Slot& s : source.slots_) {
        // An own copy is the original's; OnCloned replaces it with the clone's own copy.
        slots_.push_back(Slot{s.shared, s.ownCopy ? Owned<Material>() : s.owned, false});
    }
    castShadows_ = source.castShadows_;
    receiveShadows_ = source.receiveShadows_;
    shadowsOnly_ = source.shadowsOnly_;
}

// Runs after CloneComponent, when the clone has an object to own the copies. The original must be
// a renderer, as the cast does not check.
void Renderer::OnCloned(const Component& original, const CloneMap& /*map*/) {
    const auto& from = static_cast<const Renderer&>(original);
    for (size_t i = 0; i < slots_.size() && i < from.slots_.size(); ++i) {
        const Slot& s = from.slots_[i];
        if (s.ownCopy) {
            if (const Material* own = s.owned.Get()) {
                slots_[i] = Slot{nullptr, Material::Copy(*own, &GetObject()), true};
            }
        }
    }
}

std::unique_ptr<Component> MeshRenderer::CloneComponent() const {
    auto copy = std::make_unique<MeshRenderer>();
    copy->CopyRendererFrom(*this);
    copy->mesh_ = mesh_;
    return copy;
}

std::unique_ptr<Component> SkinnedMeshRenderer::CloneComponent() const {
    auto copy = std::make_unique<SkinnedMeshRenderer>();
    copy->CopyRendererFrom(*this);
    // These parts still refer to the original's bones until OnCloned maps them. The joined meshes
    // are not copied.
    copy->parts_ = parts_;
    copy->farPixels_ = farPixels_;
    return copy;
}

void SkinnedMeshRenderer::OnCloned(const Component& original, const CloneMap& map) {
    Renderer::OnCloned(original, map);
    for (BonePart& part : parts_) {
        part.bone = map.Map(part.bone);
    }
    // Resetting joined_ is enough: Join rewrites the shadow and far meshes together with it.
    joined_.reset();
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)) {
    // One material fills a slot for each sub-mesh, or a single slot when there is no mesh yet. The
    // count must come from mesh_, since the parameter has been moved from.
    if (material) {
        int count = mesh_ ? std::max(1, mesh_->SubMeshCount()) : 1;
        for (int i = 0; i < count; ++i) {
            SetSharedMaterial(i, material);
        }
    }
}

void MeshRenderer::CollectParts(std::vector<Part>& out) const {
    if (mesh_) {
        out.push_back(Part{mesh_.get(), GetTransform().LocalToWorldMatrix()});
    }
}

void SkinnedMeshRenderer::AddPart(Object& bone, std::shared_ptr<Mesh> mesh, std::shared_ptr<Mesh> shadowMesh,
                                  std::shared_ptr<Mesh> farMesh) {
    if (PartCount() >= MAX_BONES) {
        Log::Error("[SkinnedMeshRenderer] {0} has {1} parts already; no more bones fit", Name(), MAX_BONES);
        return;
    }
    // The bounds cull the shadow's caster as well as what is seen.
    float reach = 0.0f;
    // The farthest vertex from the bone's origin, a distance that holds however the bone turns. A
    // visible mesh reaching 0.3 with a shadow mesh reaching 0.4 gives 0.4.
    for (const Mesh* m : {mesh.get(), shadowMesh.get(), farMesh.get()}) {
        if (m != nullptr) {
            for (const Vertex& v : m->Vertices()) {
                reach = std::max(reach, Magnitude(v.position));
            }
        }
    }
    parts_.push_back(BonePart{Ref<Object>(&bone), std::move(mesh), std::move(shadowMesh), std::move(farMesh), reach});
    joined_.reset();
}

Object* SkinnedMeshRenderer::PartBone(int index) const {
    if (index < 0 || index >= PartCount()) {
        return nullptr;
    }
    return parts_[static_cast<size_t>(index)].bone.Get();
}

namespace {

/// One skinned mesh from the meshes of a body's parts (`meshOf(i)`, null for none), each
/// vertex following the bone of its part. Sub-mesh s of the result is sub-mesh s of every
/// part, one after the other, with its own run of vertices: a draw shades only the vertices
/// of its range.
template <class MeshOf>
std::shared_ptr<Mesh> JoinParts(const std::string& name, size_t partCount, MeshOf meshOf) {
    // The result has as many sub-meshes as the richest part; parts with fewer are skipped for the
    // rest.
    int subs = 0;
    for (size_t i = 0; i < partCount; ++i) {
        if (const Mesh* m = meshOf(i)) {
            subs = std::max(subs, m->SubMeshCount());
        }
    }
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    for (int s = 0; s < subs; ++s) {
        SubMesh joined{static_cast<std::uint32_t>(indices.size()), 0};
        for (size_t i = 0; i < partCount; ++i) {
            const Mesh* m = meshOf(i);
            if (m == nullptr || s >= m->SubMeshCount()) {
                continue;
            }
            const SubMesh& sub = m->SubMeshes()[static_cast<size_t>(s)];
            // Maps a part's vertex index to its joined index, with UINT32_MAX for not copied yet.
            // It starts afresh for each sub-mesh, so a vertex used by two sub-meshes is copied
            // into both runs.
            std::vector<std::uint32_t> remap(m->Vertices().size(), UINT32_MAX);
            for (std::uint32_t k = 0; k < sub.indexCount; ++k) {
                std::uint32_t old = m->Indices()[sub.indexStart + k];
                if (remap[old] == UINT32_MAX) {
                    remap[old] = static_cast<std::uint32_t>(vertices.size());
                    Vertex v = m->Vertices()[old];
                    // The part's number doubles as its index into the bone matrices, and it must
                    // fit in one byte.
                    v.bone = static_cast<std::uint8_t>(i);
                    vertices.push_back(v);
                }
                indices.push_back(remap[old]);
            }
        }
        // Two parts with 36 and 60 indices in the first sub-mesh give start 0 and count 96.
        joined.indexCount = static_cast<std::uint32_t>(indices.size()) - joined.indexStart;
        subMeshes.push_back(joined);
    }
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetData(std::move(vertices), std::move(indices), std::move(subMeshes));
    return mesh;
}

} // namespace

void SkinnedMeshRenderer::Join() const {
    joined_ = JoinParts(Name() + " (joined)", parts_.size(), [this](size_t i) { return parts_[i].mesh.get(); });
    // A body whose parts all show (or cast) their own meshes needs no second joined mesh.
    auto joinInPlace = [this](const char* suffix, std::shared_ptr<Mesh> BonePart::*instead) {
        // The member pointer selects which replacement is looked for. If at least one part has it,
        // the others fill in with their normal mesh, so the second joined mesh still shows the
        // whole body.
        const bool any = std::any_of(parts_.begin(), parts_.end(), [instead](const BonePart& p) { return p.*instead != nullptr; });
        return !any ? nullptr : JoinParts(Name() + suffix, parts_.size(), [this, instead](size_t i) {
            const BonePart& p = parts_[i];
            return p.*instead ? (p.*instead).get() : p.mesh.get();
        });
    };
    joinedShadow_ = joinInPlace(" (shadow)", &BonePart::shadowMesh);
    joinedFar_ = joinInPlace(" (far)", &BonePart::farMesh);
}

// Joins before the first draw, which would otherwise have to do it in CollectParts.
void SkinnedMeshRenderer::OnStart() {
    if (!joined_ && !parts_.empty()) {
        Join();
    }
}

// Fills in the joined mesh and bone matrices on demand although it is const. The part points at
// bones_, so its matrices hold only until the next call on this renderer.
void SkinnedMeshRenderer::CollectParts(std::vector<Part>& out) const {
    if (parts_.empty()) {
        return;
    }
    if (!joined_) {
        Join();
    }
    bones_.assign(parts_.size(), Matrix4(0.0f));
    Vector3 lo(0.0f);
    Vector3 hi(0.0f);
    float reach = 0.0f;
    bool any = false;
    for (size_t i = 0; i < parts_.size(); ++i) {
        Object* bone = parts_[i].bone.Get();
        if (bone == nullptr || !bone->IsActiveInTree()) {
            continue; // a zero matrix folds the part away
        }
        const Transform& t = bone->GetTransform();
        bones_[i] = t.LocalToWorldMatrix();
        Vector3 p = t.Position();
        // The first live bone starts the box; starting from zero would stretch it to the world
        // origin.
        lo = any ? glm::min(lo, p) : p;
        hi = any ? glm::max(hi, p) : p;
        Vector3 s = t.LossyScale();
        // The largest axis scale covers uneven scaling, and the absolute value covers mirrored
        // bones.
        reach = std::max(reach, parts_[i].reach * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}));
        any = true;
    }
    // With no live bone there is nothing to show and no sphere to cull by.
    if (!any) {
        return;
    }
    Part part;
    part.mesh = joined_.get();
    part.bones = &bones_;
    part.worldCenter = (lo + hi) * 0.5f;
    // Half the diagonal of the bones' box plus the largest reach. Bones at heights 0 and 2 with
    // reach 0.5 give a centre at height 1 and radius 1.5.
    part.worldRadius = Magnitude(hi - lo) * 0.5f + reach;
    part.shadowMesh = joinedShadow_.get();
    part.farMesh = joinedFar_.get();
    part.farPixels = farPixels_;
    out.push_back(part);
}

} // namespace Engine
