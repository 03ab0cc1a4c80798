#pragma once
/// The stadium entrance presenter of the match object: the walk-in and the standing line-up
/// (two scene objects, one shown at a time) and the two team flags painted for the match.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Object;
class SkinnedMeshRenderer;
} // namespace Engine

namespace Halvex::UI::MatchThemes {

class StadiumEntraceCo : public Engine::Component {
public:
    Engine::Ref<Engine::Object> WalkIntro;
    Engine::Ref<Engine::Object> StandingIntro;
    Engine::Ref<Engine::SkinnedMeshRenderer> TeamFlag1;
    Engine::Ref<Engine::SkinnedMeshRenderer> TeamFlag2;

    /// The walk-in on, the line-up off.
    void ShowWalkIntro();
    /// The line-up on, the walk-in off.
    void ShowStandingIntro();
    void HideAll();
    /// Paints flag 1 with the home team's flag and flag 2 with the away team's, at full white;
    /// logs "MatchDetails NULL" when no match is set up.
    void ApplyFlags();
};

} // namespace Halvex::UI::MatchThemes
