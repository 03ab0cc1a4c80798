#pragma once
/// A region of a texture drawn by an image: its pixel rect, the borders a sliced image keeps
/// unscaled, and how many of its pixels make one UI unit. Shared by reference.

#include "engine/core/MathTypes.h"
#include "engine/gui/Rect.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace Engine::Gui {

struct Sprite {
    std::shared_ptr<Texture> texture;
    /// Pixels of the texture, origin bottom-left; a zero size means the whole texture.
    Rect rect;
    /// Left, bottom, right, top borders in pixels (sliced images).
    Vector4 border{0.0f};
    /// Pixels per UI unit (reference unit under a screen-space canvas).
    float pixelsPerUnit = 1.0f;
    std::string name;

    /// A sprite over the whole of `texture`.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Vector4& border = Vector4(0.0f),
                                          float pixelsPerUnit = 1.0f);
    /// The pixel rect (the whole texture when `rect` is empty).
    Rect PixelRect() const;
    /// The uv rect of PixelRect in the texture.
    Rect UvRect() const;
    /// Size in UI units.
    Vector2 Size() const;
};

} // namespace Engine::Gui
