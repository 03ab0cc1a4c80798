#pragma once
/// The interface event records. Only the request for the main menu stands here yet; the panel
/// framework adds the others.

#include "framework/events/IBaseEvent.h"

namespace Halvex::UI::Events {

/// Asks for the main menu; an empty record closes it.
struct MainMenuEvent : Halvex::Events::IBaseEvent {};

/// Shows the live scoreboard (raised by the kick-off counter); an empty record hides it.
struct ShowScoreboardEvent : Halvex::Events::IBaseEvent {};

} // namespace Halvex::UI::Events
