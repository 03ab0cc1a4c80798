#pragma once
/// Plugs the user's control and the match camera into the match: the pause listener, the
/// camera's focus on the ball at kick-off and after restarts, its release at the final whistle,
/// the corner camera and the celebration's camera calls. Process-wide; the application calls it
/// once at start-up, before any match is created.

namespace Halvex::MatchEngine::UserInput {

void InstallUserControlHooks();

} // namespace Halvex::MatchEngine::UserInput
