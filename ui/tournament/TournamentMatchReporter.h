#pragma once
/// Hands the final score of the bracket match that ends to the tournament. Sits on the match
/// object, so it is enabled while a match runs. Other matches (a quick match played while a
/// bracket is loaded) leave the bracket alone.

#include "engine/core/Component.h"

namespace Halvex::MatchEngine::Events {
struct FinalWhistleEvent;
}

namespace Halvex::UI::Tournament {

class TournamentMatchReporter : public Engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMatchEnd(const MatchEngine::Events::FinalWhistleEvent* e);
};

} // namespace Halvex::UI::Tournament
