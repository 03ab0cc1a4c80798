/*
 * Describes render targets by size, format and resource id; the pixels stay with the backend and
 * are read through the active render system. The destructor reports the id as gone, for the render
 * system to collect at its next release.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

Owned<RenderTexture> RenderTexture::Create(const RenderTextureDesc& desc, Object* owner) {
    // Checked before anything is built, so a refused size uses up no resource id.
    if (desc.width < 1 || desc.height < 1 || desc.width > MAX_SIZE || desc.height > MAX_SIZE) {
        Log::Error("[RenderTexture] Refused a render target of {0} x {1} pixels (1..{2} each)", desc.width,
                   desc.height, MAX_SIZE);
        return Owned<RenderTexture>();
    }
    return Owned<RenderTexture>::Adopt(std::make_unique<RenderTexture>(desc), owner);
}

Owned<RenderTexture> RenderTexture::Create(int width, int height, int depthBits, Object* owner) {
    RenderTextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.depthBits = depthBits;
    return Create(desc, owner);
}

RenderTexture::RenderTexture(const RenderTextureDesc& desc)
    : desc_(desc), id_(Detail::GpuResources::NewId()) {
    // Depth is on or off: 16 and 32 both become 24.
    if (desc_.depthBits != 0) {
        desc_.depthBits = 24;
    }
}

RenderTexture::~RenderTexture() {
    Detail::GpuResources::Gone(id_);
}

Image RenderTexture::ReadPixels() const {
    RenderSystem* system = RenderSystem::Active();
    // No system means no backend to ask.
    if (system == nullptr) {
        return Image(desc_.width, desc_.height);
    }
    return system->Backend().ReadTarget(*this);
}

} // namespace Engine
