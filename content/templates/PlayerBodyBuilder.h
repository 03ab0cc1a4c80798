#pragma once

namespace Halvex::Content {

/// Key of the player-body template that "Singletons/PlayerBodyTemplate" names.
inline constexpr const char* PLAYER_BODY_TEMPLATE = "Players/PlayerBody";

/// Registers the player-body template: the drawn low-poly player (PlayerMedia) with the body
/// controller, its rigid body and capsule, the animator companions, and on the model the
/// animator playing "Animation/PlayerController", the clip-event receiver and the ball points.
/// Registering again replaces it.
void RegisterPlayerBodyTemplate();

} // namespace Halvex::Content
