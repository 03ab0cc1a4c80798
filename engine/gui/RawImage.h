#pragma once
/// Any texture or render target in a rect, with a uv rect (the screen transition's still, the
/// ball preview). The texture is held by reference (a released render target draws nothing).

#include "engine/gui/Graphic.h"
#include "engine/gui/Rect.h"
#include "engine/render/TextureRef.h"

namespace Engine::Gui {

class RawImage : public Graphic {
public:
    const TextureRef& GetTexture() const { return texture_; }
    void SetTexture(TextureRef texture);
    /// The part of the texture shown, in uv (0, 0 bottom-left); default the whole of it.
    Rect UvRect() const { return uvRect_; }
    void SetUvRect(const Rect& uv);

    void PopulateMesh(UiMesh& mesh) const override;
    TextureRef MainTexture() const override { return texture_; }
    const char* Kind() const override { return "RawImage"; }

private:
    TextureRef texture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
    bool heldTarget_ = false;
};

} // namespace Engine::Gui
