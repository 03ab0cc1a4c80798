#pragma once
/// The focus system of the framework root: the focus manager with the gamepad cursor (the
/// accent focus ring) on a persistent canvas of its own, and the UI camera that interface
/// canvases bind to and the focus system projects through.

#include "engine/core/Object.h"

namespace Halvex::Content {

/// The cursor canvas draws above the interface, below the screen transition.
inline constexpr int FOCUS_CURSOR_SORT_ORDER = 90;
/// Thickness of the focus ring, reference units.
inline constexpr float FOCUS_RING_WIDTH = 6.0f;

/// Builds "FocusSystem" (the `SnapManager` and its cursor canvas) under `parent`.
Engine::Object& BuildFocusSystem(Engine::Object* parent);
/// Builds "UICamera" under `parent`: a camera that draws no scene layer and clears nothing,
/// carrying the scene's `UICamera`.
Engine::Object& BuildUICamera(Engine::Object* parent);

} // namespace Halvex::Content
