/*
 * Describes a texture region in pixels and derives its uv rect and UI size from it. PixelRect
 * settles which region applies, and the other two build on it.
 */
#include "engine/gui/Sprite.h"

namespace Engine::Gui {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Vector4& border, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    // The name is read before the pointer is moved away on the next line.
    s->name = texture ? texture->Name() : std::string();
    s->texture = std::move(texture);
    s->border = border;
    // Size divides by this, so zero, negative and NaN inputs become 1.
    s->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    return s;
}

Rect Sprite::PixelRect() const {
    if (rect.width > 0.0f && rect.height > 0.0f) {
        return rect;
    }
    return texture ? Rect{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}
                   : Rect{};
}

Rect Sprite::UvRect() const {
    if (!texture || texture->Width() == 0 || texture->Height() == 0) {
        return Rect{0.0f, 0.0f, 1.0f, 1.0f};
    }
    Rect p = PixelRect();
    auto w = static_cast<float>(texture->Width());
    auto h = static_cast<float>(texture->Height());
    // A 32×32 region at (64, 0) in a 128×64 texture gives (0.5, 0) with size (0.25, 0.5).
    return Rect{p.x / w, p.y / h, p.width / w, p.height / h};
}

Vector2 Sprite::Size() const {
    return PixelRect().Size() / pixelsPerUnit;
}

} // namespace Engine::Gui
