#pragma once
/// The standing line-up's players: each animator plays one of five line-up poses, chosen by
/// its place in the list, from the first frame the line-up is shown.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace Engine {
class Animator;
}

namespace Halvex::UI::MatchThemes {

class StandingIntroCo : public Engine::Component {
public:
    static constexpr int POSES = 5;

    std::vector<Engine::Ref<Engine::Animator>> PlayerAnims;

    /// Resets "id0" to "id4" on every animator, then sets "id" + (index mod 5).
    void StartPoses();

protected:
    void OnStart() override { StartPoses(); }
};

} // namespace Halvex::UI::MatchThemes
