#pragma once
/// The named layers of scene objects (index 0..31) and the collision matrix between them.
///
/// The table is engine data kept in code: the names below are the ones the game uses, and
/// every pair of layers collides unless a call to `SetLayersCollide` says otherwise. Both are
/// process-wide and main-thread only; physics worlds pick up matrix changes at their next step.
///
///   0 "Default"   1 "UI"   2 "Player"   3 "Ball"   4 "Match"   5 "TextCreator"   6 "MenuPreview"
///   7 "Dirt" (the pitch's dirt marks, seen by the dirt camera only)   8 "Ground" (the pitch's ground box)

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine::Physics {

/// A bit per layer: bit i set means layer i is included.
using LayerMask = std::uint32_t;

inline constexpr int LAYER_COUNT = 32;
inline constexpr LayerMask ALL_LAYERS = 0xFFFFFFFFu;

/// The index of the layer called `name`, or -1 when no layer has that name.
int LayerIndex(std::string_view name);
/// The name of layer `index`; empty for an unnamed or out-of-range index.
const std::string& LayerName(int index);
/// The mask of the named layers; unknown names add nothing.
LayerMask MaskOfLayers(std::initializer_list<std::string_view> names);
/// Names or renames a layer; an out-of-range index is refused with an error.
void SetLayerName(int index, std::string_view name);

/// Whether colliders on layers `a` and `b` collide, trigger and report contacts.
bool LayersCollide(int a, int b);
/// Sets the matrix entry for the pair (symmetric). Out-of-range indices are refused.
void SetLayersCollide(int a, int b, bool collide);
/// Grows on every matrix change, so a world can tell that its filtering is stale.
std::uint64_t LayerMatrixVersion();

} // namespace Engine::Physics
