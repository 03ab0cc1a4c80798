/*
 * Draws one textured quad over the rect, marking its vertices dirty when the texture or uv
 * changes.
 */
#include "engine/gui/RawImage.h"

#include "engine/gui/RectTransform.h"

namespace Engine::Gui {

void RawImage::SetTexture(TextureRef texture) {
    if (!(texture == texture_) || texture.IsEmpty() != texture_.IsEmpty()) {
        // Read before the move takes the parameter's content. PopulateMesh needs it to tell a
        // target that has since gone from a texture never set, which still gets its quad.
        heldTarget_ = texture.AsRenderTexture() != nullptr;
        texture_ = std::move(texture);
        SetVerticesDirty();
    }
}

void RawImage::SetUvRect(const Rect& uv) {
    if (!(uv == uvRect_)) {
        uvRect_ = uv;
        SetVerticesDirty();
    }
}

void RawImage::PopulateMesh(UiMesh& mesh) const {
    RectTransform* rt = GetRectTransform();
    if (rt == nullptr) {
        return;
    }
    // A render target that was released shows nothing rather than a white block.
    if (heldTarget_ && texture_.IsEmpty()) {
        return;
    }
    Rect r = rt->GetRect();
    mesh.AddQuad(r.Min(), r.Max(), uvRect_.Min(), uvRect_.Max(), VertexColor());
}

} // namespace Engine::Gui
