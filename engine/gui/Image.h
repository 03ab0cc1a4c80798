#pragma once
/// A sprite (or plain colour) in a rect: stretched, sliced into nine parts that keep their
/// borders, or filled (horizontally or radially) to a share of the rect.

#include "engine/gui/Graphic.h"
#include "engine/gui/LayoutElement.h"
#include "engine/gui/Sprite.h"

#include <memory>

namespace Engine::Gui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod {
    Horizontal,
    Vertical,
    /// A full turn about the centre.
    Radial360
};
/// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
using FillOrigin = int;

class Image : public Graphic, public ILayoutElement {
public:
    /// The sprite drawn (shared, not owned); none: plain colour.
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    ImageType Type() const { return type_; }
    void SetType(ImageType type);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    FillOrigin GetFillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin);
    /// Radial fills turn clockwise when true (default).
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on);
    /// Share filled, clamped to 0..1 (non-finite values are refused).
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    /// Sliced images: draw the centre part (default true).
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool on);

    /// The sprite's size in UI units (0 without a sprite): its preferred layout size.
    Vector2 PreferredSize() const;
    float PreferredWidth() const override { return PreferredSize().x; }
    float PreferredHeight() const override { return PreferredSize().y; }

    void PopulateMesh(UiMesh& mesh) const override;
    TextureRef MainTexture() const override;
    const char* Kind() const override { return "Image"; }

private:
    void PopulateSimple(UiMesh& mesh, Color32 c) const;
    void PopulateSliced(UiMesh& mesh, Color32 c) const;
    void PopulateFilled(UiMesh& mesh, Color32 c) const;

    std::shared_ptr<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    FillOrigin fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    bool fillCenter_ = true;
};

} // namespace Engine::Gui
