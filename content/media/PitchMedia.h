#pragma once
/// The pitch: mown grass with stripes across the length and the markings of its size.
/// World frame: x along the length from 0 to `length`, z across from 0 to `width`, y up; the
/// goals stand on the goal lines x = 0 and x = length, centred at z = width / 2.
///
/// Markings keep the laws' sizes (penalty area 16.5 × 40.32, goal area 5.5 × 18.32, spot at 11,
/// circle and arcs 9.15, corner arcs 1, goal 7.32 × 2.44) on every pitch of a legal size
/// (length 90..120, width 45..90); a smaller pitch scales them all down by the same factor, so
/// they keep their proportions and fit.

#include "engine/core/MathTypes.h"

namespace Engine {
class Object;
} // namespace Engine

namespace Halvex::Content {

struct PitchDimensions {
    float length = 100.0f;
    float width = 60.0f;
    /// Grass beyond the lines on every side.
    float runOff = 8.0f;
    /// Every line's width. Seen nearly edge-on from the cameras beside the touchline a far line
    /// is thinner than a pixel: the markings' shader widens it on the screen to the least width
    /// that stays whole without multisampling (MediaShaders.h).
    float lineWidth = 0.12f;
};

struct PitchMarkings {
    float scale = 1.0f;
    float penaltyAreaDepth = 16.5f;
    float penaltyAreaWidth = 40.32f;
    float goalAreaDepth = 5.5f;
    float goalAreaWidth = 18.32f;
    float penaltySpotDistance = 11.0f;
    float circleRadius = 9.15f;
    float cornerArcRadius = 1.0f;
    float goalWidth = 7.32f;
    float goalHeight = 2.44f;
};

/// The markings of a pitch of these dimensions (see above).
PitchMarkings MarkingsFor(const PitchDimensions& pitch);

/// Builds "Pitch" (grass and markings) under `parent`.
Engine::Object& BuildPitch(const PitchDimensions& pitch, Engine::Object* parent);

} // namespace Halvex::Content
