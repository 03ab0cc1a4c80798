#pragma once

namespace Halvex::Content {

/// Key of the match object template: what the match loader instantiates for every match.
inline constexpr const char* MATCH_TEMPLATE = "MatchTemplate";

/// The pitch the template is laid out for (m): x along the length, z across.
inline constexpr int MATCH_PITCH_LENGTH = 100;
inline constexpr int MATCH_PITCH_WIDTH = 60;

/// The ball's build (m, kg): a sphere (the ball takes a capsule as tall as it is wide), its
/// linear and angular damping (per second) and its bounce.
inline constexpr float MATCH_BALL_RADIUS = 0.11f;
inline constexpr float MATCH_BALL_MASS = 0.43f;
inline constexpr float MATCH_BALL_DRAG = 0.15f;
inline constexpr float MATCH_BALL_ANGULAR_DRAG = 0.6f;
inline constexpr float MATCH_BALL_BOUNCINESS = 0.55f;

/// The sound buckets of the match events (resource path).
inline constexpr const char* MATCH_SOUND_COLLECTION = "Audio/Collections/MatchSounds";

/// Registers the match object template under MATCH_TEMPLATE. One instance holds:
///   - "MatchManager" (the root): the manager on a MATCH_PITCH_LENGTH × MATCH_PITCH_WIDTH pitch,
///     its offside lines and density points, the restart spots (corner spots at the four
///     corners, goal-kick spots in the goal areas, indexed as the out zones: 0/1 at x = 0, 2/3
///     at the far end, the odd one on the far touchline's half) and the celebration points;
///   - "GameTeam1" (TeamId 0, home, defends x = 0) and "GameTeam2" (TeamId 1, away);
///   - "Ball" on layer "Ball" with its rigid body, sphere-shaped capsule and material, the drawn
///     ball, its shadow and the cross indicator;
///   - "GoalNet1" at x = 0 facing +x and "GoalNet2" at the far end facing −x: aiming points,
///     posts, woodwork ("Woodwork"), net ("GoalNet" inside, "GoalOut" outside), the goal
///     barrier and the out barrier (both off), and a "GoalAction" trigger inside the goal;
///   - the "OutAction" triggers beyond both goal lines (beside, above and behind the goals) and
///     the "ThrowInAction" triggers beyond both touchlines, all kept clear of the goal triggers;
///   - "Ground": the pitch's solid floor;
///   - "MatchAudio" with the match's sounds (MATCH_SOUND_COLLECTION) and "Crowd" with the crowd;
///   - "ScreenTransition": the screen transition that restarts and goal celebrations fade
///     through (see BuildScreenTransition).
/// Registering again replaces it.
void RegisterMatchTemplate();

} // namespace Halvex::Content
