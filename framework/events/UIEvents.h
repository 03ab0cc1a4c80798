#pragma once
/// The interface event records. The raiser makes a record and hands it to the bus; a trigger
/// with no record (null) closes the panel that the record would open. No handler keeps a
/// record beyond the call.

#include "framework/database/KitEntry.h"
#include "framework/events/IBaseEvent.h"

#include <memory>
#include <string>
#include <utility>

namespace Halvex::UI::Tournament {
class TournamentData;
}

namespace Halvex::UI::Events {

/// Opens the main menu.
struct MainMenuEvent : Halvex::Events::IBaseEvent {};

/// Opens or updates the loading panel; an empty message hides its text.
struct LoadingEvent : Halvex::Events::IBaseEvent {
    LoadingEvent() = default;
    explicit LoadingEvent(std::string message) : Message(std::move(message)) {}
    std::string Message;
};

/// Opens the big loading panel.
struct BigLoadingEvent : Halvex::Events::IBaseEvent {};

/// Opens the error panel with a message.
struct ErrorEvent : Halvex::Events::IBaseEvent {
    explicit ErrorEvent(std::string error) : Error(std::move(error)) {}
    std::string Error;
};

/// Shows the big score board.
struct InfoboardEvent : Halvex::Events::IBaseEvent {};

/// Shows the live scoreboard (raised by the kick-off counter); an empty record hides it.
struct ShowScoreboardEvent : Halvex::Events::IBaseEvent {};

/// Raised when the post-match statistics are done with; nobody handles it.
struct MatchCompleteEvent : Halvex::Events::IBaseEvent {};

/// The two kits for the live scoreboard.
struct MatchKitsEvent : Halvex::Events::IBaseEvent {
    MatchKitsEvent(std::shared_ptr<const Database::KitEntry> homeTeamKit,
                   std::shared_ptr<const Database::KitEntry> awayTeamKit)
        : HomeTeamKit(std::move(homeTeamKit)), AwayTeamKit(std::move(awayTeamKit)) {}
    std::shared_ptr<const Database::KitEntry> HomeTeamKit;
    std::shared_ptr<const Database::KitEntry> AwayTeamKit;
};

/// Opens the tournament's team selection.
struct TournamentSetupEvent : Halvex::Events::IBaseEvent {};

/// Shows the tournament bracket; `Data` is the bracket in memory (null when none is loaded).
struct TournamentPanelEvent : Halvex::Events::IBaseEvent {
    explicit TournamentPanelEvent(std::shared_ptr<Tournament::TournamentData> data) : Data(std::move(data)) {}
    std::shared_ptr<Tournament::TournamentData> Data;
};

/// Makes every enabled panel disappear.
struct CloseAllPanelsEvent : Halvex::Events::IBaseEvent {};

/// An interactive element was clicked.
struct UIClickEvent : Halvex::Events::IBaseEvent {};
/// The pointer entered (or the focus reached) an interactive element.
struct UIPointerEnterEvent : Halvex::Events::IBaseEvent {};
/// The pointer left an interactive element.
struct UIPointerExitEvent : Halvex::Events::IBaseEvent {};

/// Raised and handled by nobody.
struct OptionsEvent : Halvex::Events::IBaseEvent {};

} // namespace Halvex::UI::Events
