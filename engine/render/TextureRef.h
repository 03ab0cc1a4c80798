#pragma once
/// What a texture slot holds: a texture shared by reference, an owned render target, or
/// nothing. A render target that is released reads as nothing.

#include "engine/render/Owned.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

#include <memory>

namespace Engine {

class TextureRef {
public:
    TextureRef() = default;
    TextureRef(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {}
    TextureRef(Owned<RenderTexture> target) : target_(target) {}

    /// The texture, or null when this holds a render target or nothing.
    Texture* AsTexture() const { return texture_.get(); }
    const std::shared_ptr<Texture>& SharedTexture() const { return texture_; }
    /// The render target, or null once it is released (or when this holds a texture).
    RenderTexture* AsRenderTexture() const { return target_.Get(); }
    const Owned<RenderTexture>& OwnedTarget() const { return target_; }
    bool IsEmpty() const { return !texture_ && !target_.IsAlive(); }

    int Width() const;
    int Height() const;

    friend bool operator==(const TextureRef& a, const TextureRef& b) {
        return a.texture_ == b.texture_ && a.target_ == b.target_;
    }

private:
    std::shared_ptr<Texture> texture_;
    Owned<RenderTexture> target_;
};

inline int TextureRef::Width() const {
    if (texture_) {
        return texture_->Width();
    }
    RenderTexture* rt = target_.Get();
    return rt ? rt->Width() : 0;
}

inline int TextureRef::Height() const {
    if (texture_) {
        return texture_->Height();
    }
    RenderTexture* rt = target_.Get();
    return rt ? rt->Height() : 0;
}

} // namespace Engine
