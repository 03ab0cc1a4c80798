#pragma once

#include "framework/events/IBaseEvent.h"

namespace Halvex::MatchEngine::UI {

/// Opens the post-match statistics.
struct MatchStatisticsEvent : Halvex::Events::IBaseEvent {};

} // namespace Halvex::MatchEngine::UI
