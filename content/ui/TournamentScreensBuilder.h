#pragma once
/// The tournament's two screens of the general interface: the bracket and the team selection
/// that starts a new tournament.

#include "engine/core/Object.h"

namespace Halvex::UI::Panels {
class TournamentPanel;
class TournamentSetupPanel;
} // namespace Halvex::UI::Panels

namespace Halvex::Content {

/// Focus layer of both tournament screens: above the menu, below the settings.
inline constexpr int TOURNAMENT_FOCUS_LAYER = 7;

struct TournamentScreens {
    /// "TournamentPanel": the bracket's scene object, carrying its `TournamentPanel`.
    Engine::Object* bracket = nullptr;
    /// "TournamentSetupPanel": the team selection's scene object.
    Engine::Object* setup = nullptr;
    /// The team selection's start button.
    Engine::Object* startButton = nullptr;
};

/// Builds both screens on `canvas`, both switched off (the tournament manager switches the one
/// it shows on). The main menu hands their objects to the manager.
TournamentScreens BuildTournamentScreens(Engine::Object& canvas);

/// The bracket's screen alone, switched off.
Engine::Object& BuildTournamentBracket(Engine::Object& canvas);
/// The team selection's screen alone, switched off; `startButton` (when given) receives its
/// start button.
Engine::Object& BuildTournamentSetup(Engine::Object& canvas, Engine::Object** startButton = nullptr);

} // namespace Halvex::Content
