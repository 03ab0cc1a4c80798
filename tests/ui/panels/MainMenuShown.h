#pragma once
/// The game started from its shipped framework template, up to its main menu.

namespace Engine {
class World;
}
namespace Halvex::Shell {
class MainManager;
}

namespace Halvex::Tests {

/// True once the framework stands and its main menu shows.
bool MainMenuShown();

/// Starts the framework, runs `world` until the main menu shows, then `settleFrames` more.
Shell::MainManager& BootToMainMenu(Engine::World& world, int settleFrames);

} // namespace Halvex::Tests
