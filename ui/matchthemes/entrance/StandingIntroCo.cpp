/*
 * Gives each line-up animator a pose trigger by its list index, skipping unset entries without
 * shifting the poses of those after them.
 */
#include "ui/matchthemes/entrance/StandingIntroCo.h"

#include "engine/animation/Animator.h"

#include <string>

namespace Halvex::UI::MatchThemes {

void StandingIntroCo::StartPoses() {
    for (std::size_t i = 0; i < PlayerAnims.size(); ++i) {
        Engine::Animator* animator = PlayerAnims[i].Get();
        if (animator == nullptr) {
            continue;
        }
        // Clears earlier requests, so a repeated call leaves one pose set: index 7 gets "id2".
        for (int pose = 0; pose < POSES; ++pose) {
            animator->ResetTrigger("id" + std::to_string(pose));
        }
        animator->SetTrigger("id" + std::to_string(i % POSES));
    }
}

} // namespace Halvex::UI::MatchThemes
