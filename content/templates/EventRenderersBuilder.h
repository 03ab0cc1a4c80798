#pragma once

#include "engine/core/MathTypes.h"

namespace Engine {
class Object;
}

namespace Halvex::Content {

/// "EventRenderers" under `parent`: the dirt renderer (its hidden mark template, the marks'
/// holder on the "Dirt" layer and the camera that draws them into the pitch's dirt texture),
/// the foot-shadow renderer and the shadow renderer, each with its hidden template and holder.
/// Their pools fill when they start.
Engine::Object& BuildEventRenderers(Engine::Object& parent);

/// A flat soft patch on the ground under `parent`, `halfSize` metres either way, in `color` on
/// `layer`; hidden, as the pools' templates are.
Engine::Object& BuildGroundPatch(const char* name, Engine::Object& parent, float halfSize, const Engine::Color& color,
                                 int layer);

} // namespace Halvex::Content
