#pragma once
/// The scenes of the developer tools, not part of a match:
///   "DevTools/Benchmark"          the night stadium with point lights, the lighting and quality
///                                 choices (a click on a choice steps to the next) and the
///                                 lighting benchmark;
///   "DevTools/StadiumGrassBaker"  the pitch seen from above, baked into a screenshot;
///   "DevTools/StaticDirtGenerator" dirt marks spread over the pitch, drawn into a texture file.
/// What they write goes to the data folder only.

namespace Halvex::Content {

inline constexpr const char* BENCHMARK_SCENE = "DevTools/Benchmark";
inline constexpr const char* GRASS_BAKER_SCENE = "DevTools/StadiumGrassBaker";
inline constexpr const char* DIRT_GENERATOR_SCENE = "DevTools/StaticDirtGenerator";

void RegisterDevToolScenes();

} // namespace Halvex::Content
