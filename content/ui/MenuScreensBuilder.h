#pragma once
/// The menu's screens on the general interface: the main screen, the quick match's two team
/// pickers, the ball, stadium and match-settings steps before Play, and the daily reward's
/// screen; the menu controller and the main menu panel with them. And the advert overlay of
/// the framework root.

#include "engine/core/Object.h"

namespace Halvex::Content {

/// Focus layers of the menu's screens; the highest that shows holds the focus.
inline constexpr int MAIN_SCREEN_LAYER = 1;
inline constexpr int QUICK_PLAY_LAYER = 2;
inline constexpr int BALL_SCREEN_LAYER = 3;
inline constexpr int STADIUM_SCREEN_LAYER = 4;
inline constexpr int SETTINGS_STEP_LAYER = 5;
inline constexpr int DAILY_REWARD_LAYER = 6;
inline constexpr int ADVERT_LAYER = 30;
/// The advert draws above the interface and its loading screens, below the focus ring.
inline constexpr int ADVERT_SORT_ORDER = 80;

/// Builds "MainMenu" on `canvas` (before the loading panels, which draw above it).
Engine::Object& BuildMenuScreens(Engine::Object& canvas);
/// Hands the menu the screens other builders put on `canvas`: the settings screen and the
/// tournament's two screens. Runs once every screen of the canvas is built.
void WireMenuScreens(Engine::Object& canvas);
/// Builds "AdvertOverlay" under `root`: the advert stand-in with its close button.
Engine::Object& BuildAdvertStandIn(Engine::Object& root);

} // namespace Halvex::Content
