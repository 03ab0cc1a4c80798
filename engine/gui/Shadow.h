#pragma once
/// A copy of the graphic's triangles drawn under it, moved by an offset and tinted (drop
/// shadows under titles and scores).

#include "engine/gui/MeshEffect.h"

namespace Engine::Gui {

class Shadow : public MeshEffect {
public:
    /// Default translucent black.
    Color EffectColor() const { return color_; }
    void SetEffectColor(const Color& color);
    /// Offset in UI units (x right, y up), default (1, −1).
    Vector2 EffectDistance() const { return distance_; }
    void SetEffectDistance(const Vector2& distance);
    /// Multiply the effect's alpha by the graphic's own (default true).
    bool UseGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool on);

    void ModifyMesh(UiMesh& mesh) const override;

protected:
    /// Puts one tinted copy of the triangles per offset under the original ones.
    void DrawUnder(UiMesh& mesh, const Vector2* offsets, int count) const;

private:
    Color color_{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 distance_{1.0f, -1.0f};
    bool useGraphicAlpha_ = true;
};

} // namespace Engine::Gui
