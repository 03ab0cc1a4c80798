#pragma once
/// The showcase: a stadium with two teams lined up in kit, a ball in play and a broadcast
/// camera following it, lit for a time of day. The windowed run shows it until matches can be
/// watched; tests and benchmarks draw it.
///
/// Registered as "Showcase" (afternoon) and "Showcase/Morning", "Showcase/Afternoon",
/// "Showcase/Night".

#include "content/media/KitMedia.h"
#include "content/media/TimeOfDay.h"

#include <string>

namespace Engine {
class Scene;
} // namespace Engine

namespace Halvex::Content {

/// The kits the showcase's teams wear (tests look for their shirt colours).
KitDesc ShowcaseHomeKit();
KitDesc ShowcaseAwayKit();

/// Builds the showcase into `scene`.
void BuildShowcase(Engine::Scene& scene, DayTime time);

/// The registered name of the showcase at `time`.
std::string ShowcaseSceneName(DayTime time);

} // namespace Halvex::Content
