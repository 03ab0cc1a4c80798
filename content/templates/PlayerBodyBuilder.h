#pragma once

namespace Halvex::Content {

/// Key of the player-body template that "Singletons/PlayerBodyTemplate" names.
inline constexpr const char* PLAYER_BODY_TEMPLATE = "Players/PlayerBody";

/// Registers the player-body template: the drawn low-poly player (PlayerMedia) with the body
/// controller, its rigid body and capsule, the animator companions, the build (bone scales)
/// and the label over the head (name and offside marker); on the model the animator playing
/// "Animation/PlayerController", the clip-event receiver, the ball points, the head look and
/// the keeper's hand IK (on for keepers only) with its targets on the held ball; the linesman's
/// flag in the right hand (hidden until a linesman raises it) and a shadow under each foot.
/// Registering again replaces it.
void RegisterPlayerBodyTemplate();

} // namespace Halvex::Content
