#pragma once
/// The settings screen of the general interface.

#include "engine/core/Object.h"

namespace Halvex::Content {

/// Focus layer of the settings screen: above the menu's screens and the tournament's.
inline constexpr int SETTINGS_FOCUS_LAYER = 8;
/// The named sound the settings click with.
inline constexpr const char* SETTINGS_CLICK_SOUND = "BtnClick";

/// Builds "SettingsPanel" on `canvas`, switched off: a centred card with a button per quality
/// level of the engine and on and off buttons for effects and for music, each bound to the
/// `SettingsManager` beside the screen's `SettingsPanel`, and a back button.
Engine::Object& BuildSettingsScreen(Engine::Object& canvas);

} // namespace Halvex::Content
