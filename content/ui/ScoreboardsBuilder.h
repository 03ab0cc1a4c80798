#pragma once
/// The match interface's boards: the live scoreboard (top left), the big scoreboard with the
/// goal scorers (centred at the top) and the live statistic pop-up (bottom centre).

#include "engine/core/Object.h"

namespace Halvex::Content {

/// The safe margin of the match interface at every edge (reference units).
inline constexpr float MATCH_SCREEN_MARGIN = 48.0f;
/// The live scoreboard hangs from the top-left corner at the margin, this high: whatever else
/// takes that corner goes below it.
inline constexpr float LIVE_BOARD_HEIGHT = 64.0f;

/// Key of the big scoreboard's scorer row.
inline constexpr const char* SCORER_ROW_TEMPLATE = "UI/ScoreboardScorer";

/// Registers the scorer row template.
void RegisterScoreboardTemplates();

/// Builds the three boards on the match interface's canvas.
void BuildMatchBoards(Engine::Object& canvas);

} // namespace Halvex::Content
