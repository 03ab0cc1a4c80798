#pragma once
/// The triangles a mesh puts into a shadow map when the shadow pass culls back faces.
///
/// The shadow map keeps, for each texel, the surface nearest the light. Along any ray a closed
/// surface is first met from outside, on a face turned to the light, so the faces turned away
/// from it never decide a texel: a closed part drawn with back faces culled leaves the same map
/// as drawn from both sides, for about half the triangles set up and filled. An open part (a
/// single quad, a box without a lid) casts from both sides: its triangles are kept and each is
/// also given reversed, so one of the two faces the light whichever way it is turned.
///
/// A part is a set of triangles joined by shared edges (corners compared by position and, in a
/// skinned mesh, bone); it is closed when every edge it has from a to b is matched by as many
/// from b to a. A part with any unmatched edge (a rim, a seam whose two sides differ by a
/// rounding, a triangle wound the wrong way) counts as open, which is only dearer, never wrong.

#include "engine/render/Mesh.h"

#include <cstdint>
#include <vector>

namespace Engine {

/// The indices of `range` of `mesh` for a shadow pass that culls back faces: closed parts as
/// they are, then every triangle of the open parts twice, once reversed.
std::vector<std::uint32_t> ShadowCasterIndices(const Mesh& mesh, SubMesh range);

} // namespace Engine
