#pragma once
/// Flags on poles: the pitch's four corner flags, and the cloth the entrance's team flags are
/// made of. A cloth is a grid hanging from the top of its pole, a little lower at its free
/// edge, drawn by the flag shader (MediaShaders::FLAG), which waves it gently about its rest
/// plane in game time, each flag in its own phase.

#include "engine/core/MathTypes.h"

#include <memory>

namespace Engine {
class Material;
class MeshBuilder;
class Object;
} // namespace Engine

namespace Halvex::Content {

struct PitchDimensions;

/// The corner flags (m): a post higher than the laws' least (1.5 m) and a cloth that a camera
/// high on the main stand still reads as a flag across the pitch.
struct CornerFlagSize {
    float poleHeight = 1.6f;
    float poleRadius = 0.035f;
    float clothWidth = 0.62f;
    float clothHeight = 0.44f;
};

/// Adds a cloth `width` × `height` whose pole edge hangs down from `poleTop` and whose free edge
/// lies `away` (a horizontal unit direction) from it, in waving phase `phase` (radians); its
/// texture coordinates run from the pole (u 0) to the free edge and from the bottom (v 0) up.
void AddFlagCloth(Engine::MeshBuilder& b, const Engine::Vector3& poleTop, const Engine::Vector3& away, float width,
                  float height, float phase);

/// A material of the flag shader (its cloth white until given a texture).
std::shared_ptr<Engine::Material> FlagMaterial(const char* name);

/// Builds "CornerFlags" under `parent`: a flag at each corner of the pitch, their cloths
/// flying the same way along the goal lines' normal (so the match camera sees them face on),
/// all four one mesh and one draw, with a plainer stand-in for all four that casts their
/// shadows. Nothing collides with them.
Engine::Object& BuildCornerFlags(const PitchDimensions& pitch, Engine::Object* parent,
                                 const CornerFlagSize& size = {});

} // namespace Halvex::Content
