#pragma once
/// The match screens around play on the match UI template: the pause menu, the final
/// whistle's hand-over, the post-match statistics and the two tactic indicators.

#include "engine/core/Object.h"

namespace Halvex::Content {

/// Focus layers of the two menus; the pause menu lies above the statistics.
inline constexpr int PAUSE_FOCUS_LAYER = 20;
inline constexpr int STATISTICS_FOCUS_LAYER = 19;

void BuildMatchScreens(Engine::Object& canvas);

} // namespace Halvex::Content
