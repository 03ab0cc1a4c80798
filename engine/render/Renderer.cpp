#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace Engine {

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
    while (static_cast<int>(slots_.size()) > count) {
        if (slots_.back().ownCopy) {
            slots_.back().owned.Release();
        }
        slots_.pop_back();
    }
    slots_.resize(static_cast<size_t>(count));
}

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
    if (s.ownCopy && !(s.owned == material)) {
        s.owned.Release();
    }
    s = Slot{nullptr, material, false};
}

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
        s.ownCopy = false;
    }
    Material* source = s.shared ? s.shared.get() : s.owned.Get();
    if (source == nullptr) {
        return nullptr;
    }
    Owned<Material> copy = Material::Copy(*source, &GetObject());
    s = Slot{nullptr, copy, true};
    return copy.Get();
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)) {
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

void SkinnedMeshRenderer::AddPart(Object& bone, std::shared_ptr<Mesh> mesh) {
    parts_.push_back(BonePart{Ref<Object>(&bone), std::move(mesh)});
}

Object* SkinnedMeshRenderer::PartBone(int index) const {
    if (index < 0 || index >= PartCount()) {
        return nullptr;
    }
    return parts_[static_cast<size_t>(index)].bone.Get();
}

void SkinnedMeshRenderer::CollectParts(std::vector<Part>& out) const {
    for (const BonePart& p : parts_) {
        if (Object* bone = p.bone.Get(); bone != nullptr && p.mesh && bone->IsActiveInTree()) {
            out.push_back(Part{p.mesh.get(), bone->GetTransform().LocalToWorldMatrix()});
        }
    }
}

} // namespace Engine
