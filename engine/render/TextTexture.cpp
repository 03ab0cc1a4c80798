#include "engine/render/TextTexture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

Owned<RenderTexture> TextTexture::Create(const TextTextureDesc& desc, Object* owner) {
    RenderTextureDesc rt;
    rt.width = desc.resolution;
    rt.height = desc.height > 0 ? desc.height : desc.resolution;
    rt.depthBits = 0;
    rt.wrap = TextureWrap::Repeat;
    Owned<RenderTexture> target = RenderTexture::Create(rt, owner);
    RenderTexture* t = target.Get();
    if (t == nullptr) {
        return target;
    }
    RenderSystem* system = RenderSystem::Active();
    if (system == nullptr) {
        Log::WarningOnce("text-texture-no-system",
                         "[TextTexture] No render system: text textures stay empty");
        return target;
    }
    system->Backend().WriteText(*t, desc);
    return target;
}

} // namespace Engine
