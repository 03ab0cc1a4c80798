#pragma once
/// Small helpers shared by the interface templates: stretched and anchored rects, the house
/// colours, and the authored fades of the panels.

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Rect.h"
#include "engine/gui/Text.h"
#include "ui/Panel.h"

#include <string>

namespace Halvex::Content::UIBuild {

inline constexpr Engine::Color BACKGROUND{0.055f, 0.102f, 0.141f, 1.0f};     // #0E1A24
inline constexpr Engine::Color SURFACE{0.086f, 0.161f, 0.227f, 0.94f};       // #16293A, 94 %
inline constexpr Engine::Color ACCENT{0.949f, 0.761f, 0.188f, 1.0f};         // #F2C230
inline constexpr Engine::Color ON_ACCENT{0.055f, 0.102f, 0.141f, 1.0f};      // #0E1A24
inline constexpr Engine::Color BAD{0.898f, 0.282f, 0.302f, 1.0f};            // #E5484D
inline constexpr Engine::Color TEXT{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Engine::Color SECONDARY_TEXT{0.663f, 0.737f, 0.796f, 1.0f}; // #A9BCCB

/// A screen-space overlay canvas in 1920 × 1080 reference units.
Engine::Object& Canvas(const std::string& name, int sortOrder, Engine::Object* parent = nullptr);
/// A child stretched over its parent.
Engine::Object& Stretched(const std::string& name, Engine::Object& parent);
/// A child of `size` centred on its parent, moved by `offset`.
Engine::Object& Centred(const std::string& name, Engine::Object& parent, const Engine::Vector2& size,
                        const Engine::Vector2& offset = {0.0f, 0.0f});
/// A plain coloured image on `object`.
void Fill(Engine::Object& object, const Engine::Color& color);
/// A card of `size` and `fill` centred on `screen`, over a black dim of `dimAlpha` stretched
/// across it: the house look of a panel that sits above the screen behind it.
Engine::Object& DimmedCard(Engine::Object& screen, float dimAlpha, const Engine::Vector2& size,
                           const Engine::Color& fill);
/// A bold, centred, upper-case label of `size` reference units.
Engine::Gui::Text& Label(Engine::Object& object, const std::string& text, float size, const Engine::Color& color);

/// An alpha fade of `group` to `target` over `seconds`, easing out (the house fade).
UI::Animators::UIAnimation Fade(Engine::Gui::CanvasGroup& group, const char* name, float seconds, float target);

/// The panel's group: a stretched child that starts hidden, with the house fades (0.25 s in,
/// 0.2 s out, easing out), and the panel wired to it.
Engine::Gui::CanvasGroup& PanelScreen(UI::Panel& panel, const std::string& name = "Screen");

} // namespace Halvex::Content::UIBuild
