#pragma once
/// The menu scene: the game's first scene. It brings up the framework root (when none is up
/// yet), whose start-up loads the general interface with the menu's screens and opens the main
/// menu; the menu's music starts with the menu's controller.

#include "engine/core/Scene.h"

namespace Halvex::Content {

inline constexpr const char* MENU_SCENE_NAME = "MainMenu";

void BuildMenuScene(Engine::Scene& scene);

} // namespace Halvex::Content
