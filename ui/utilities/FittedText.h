#pragma once
/// Names of any length on labels of a fixed size: a team name is written at the largest size,
/// from the label's own down to a floor, at which no word is broken across two lines and every
/// line stays inside the label's rect (one line when the label does not wrap). Below the floor
/// the text is left at the floor: smaller would no longer read.

#include "engine/gui/Text.h"

#include <string>

namespace Halvex::UI::Utilities {

/// The smallest size a fitted text is written at (reference units).
inline constexpr float SMALLEST_FITTED_SIZE = 24.0f;

/// Writes `text` on `label` at the largest size from `largest` down, in steps of 2 units, to
/// `smallest` at which it fits the label's rect as said above; the label keeps that size.
void SetFittedText(Engine::Gui::Text& label, std::string text, float largest,
                   float smallest = SMALLEST_FITTED_SIZE);

} // namespace Halvex::UI::Utilities
