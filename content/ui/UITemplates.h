#pragma once
/// The interface templates and the screen transition's canvas.

#include "engine/core/Object.h"

namespace Halvex::Content {

/// Key of the general interface template: the loading, big-loading and error panels (and,
/// as their screens come, the menus, pickers and settings).
inline constexpr const char* GENERAL_UI_TEMPLATE = "UI/GeneralUI";
/// Key of the match interface template: its own loading and big-loading panels (the general
/// template does not exist during a match) and, as they come, the match screens.
inline constexpr const char* MATCH_UI_TEMPLATE = "UI/MatchUI";
/// Key of the framework root: start-up (`Boot` with its load panel) and the interface loader
/// holding both templates; it survives scene loads.
inline constexpr const char* FRAMEWORK_ROOT_TEMPLATE = "FrameworkRoot";

/// Registers the three templates above. Registering again replaces them.
void RegisterUITemplates();

/// Builds the screen transition under `parent`: an overlay canvas above every other with a
/// full-screen raw image for the still under a canvas group that starts clear and never
/// blocks the pointer, and the `CameraTransition` on the canvas object.
Engine::Object& BuildScreenTransition(Engine::Object* parent);

} // namespace Halvex::Content
