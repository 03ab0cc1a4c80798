#pragma once
/// The match the menus asked for, on its way to the pre-match screen. It opens that screen
/// (and resets the scoreboards); the screen writes the match settings into `details` and hands
/// this same record to the match loader when the user presses start.

#include "framework/events/IBaseEvent.h"
#include "framework/shared/responses/MatchCreateRequest.h"

#include <utility>

namespace Halvex::UI::MatchThemes::MatchEvents {

struct UpcomingMatchEvent : Halvex::Events::IBaseEvent {
    /// A copy of the whole request (both teams, AI level, user side, time of day).
    explicit UpcomingMatchEvent(Shared::Responses::MatchCreateRequest request) : details(std::move(request)) {}

    Shared::Responses::MatchCreateRequest details;
};

} // namespace Halvex::UI::MatchThemes::MatchEvents
