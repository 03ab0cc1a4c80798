#pragma once
/// The house button of the menu screens: a face with a bold label inside a slightly larger
/// focusable rect that the mouse, a touch and the focus system all press (an
/// `InteractiveUIElement`), so the focus ring keeps a gap from the face and shows on accent
/// buttons too. Hovered or focused, the face lights up.

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/gui/Image.h"
#include "ui/InteractiveUIElement.h"
#include "ui/Panel.h"
#include "ui/utilities/ImageFiller.h"

#include <string>

namespace Halvex::Content::UIBuild {

inline constexpr Engine::Color SECONDARY_BUTTON{0.169f, 0.290f, 0.400f, 1.0f}; // #2B4A66
inline constexpr Engine::Color RAISED{0.122f, 0.227f, 0.322f, 1.0f};           // #1F3A52
inline constexpr Engine::Color DISABLED_TEXT{0.369f, 0.443f, 0.502f, 1.0f};    // #5E7180
/// Units between a button's face and its focus ring.
inline constexpr float FOCUS_GAP = 8.0f;

enum class ButtonKind {
    /// Accent face, dark label: the screen's main action.
    Primary,
    /// Secondary face, white label.
    Secondary,
};

/// A button whose face is `size`, centred on `parent` at `offset`, labelled `label` (36 units).
UI::InteractiveUIElement& ScreenButton(const std::string& name, Engine::Object& parent, const Engine::Vector2& size,
                                       const Engine::Vector2& offset, const std::string& label,
                                       ButtonKind kind = ButtonKind::Secondary);
/// The face image of a button made by ScreenButton.
Engine::Gui::Image& FaceOf(UI::InteractiveUIElement& button);
/// Makes the cancel button (B on a pad, Escape) on `host` do what `back` does while `panel` shows on top.
void CancelGoesBack(Engine::Object& host, UI::Panel& panel, UI::InteractiveUIElement& back);
/// The device hints of a screen, bottom right.
void Hints(Engine::Object& screen, const std::string& text);
/// A rating bar of `size` centred on `parent` at `offset`: a `back` coloured track with an
/// accent fill that the returned filler tweens at `fillSpeed` (progress per second). The
/// filler recolours its image from its gradient at every step, so the gradient carries the
/// accent too.
UI::Utilities::ImageFiller& RatingBar(const std::string& name, Engine::Object& parent, const Engine::Vector2& size,
                                      const Engine::Vector2& offset, const Engine::Color& back, float fillSpeed);

} // namespace Halvex::Content::UIBuild
