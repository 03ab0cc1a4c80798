#pragma once
/// The house button of the menu screens: a filled rect with a bold label that the mouse, a
/// touch and the focus system all press (an `InteractiveUIElement`). Hovered or focused it
/// lights up; the focus ring is the focus system's.

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "ui/InteractiveUIElement.h"

#include <string>

namespace Halvex::Content::UIBuild {

inline constexpr Engine::Color SECONDARY_BUTTON{0.169f, 0.290f, 0.400f, 1.0f}; // #2B4A66
inline constexpr Engine::Color RAISED{0.122f, 0.227f, 0.322f, 1.0f};           // #1F3A52
inline constexpr Engine::Color DISABLED_TEXT{0.369f, 0.443f, 0.502f, 1.0f};    // #5E7180

enum class ButtonKind {
    /// Accent fill, dark label: the screen's main action.
    Primary,
    /// Secondary fill, white label.
    Secondary,
};

/// A button of `size` centred on `parent` at `offset`, labelled `label` (36 units).
UI::InteractiveUIElement& ScreenButton(const std::string& name, Engine::Object& parent, const Engine::Vector2& size,
                                       const Engine::Vector2& offset, const std::string& label,
                                       ButtonKind kind = ButtonKind::Secondary);

} // namespace Halvex::Content::UIBuild
