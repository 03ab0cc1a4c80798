#pragma once
/// The match ball. The match driver reads who holds it, who held it last and who touched it
/// last, and where it is; the ball's physics, kicks and prediction come with the ball itself.

#include "engine/core/MathTypes.h"
#include "framework/utilities/SceneObjectSingleton.h"

namespace Halvex::MatchEngine {
class GameTeam;
namespace Players {
class PlayerBase;
}
} // namespace Halvex::MatchEngine

namespace Halvex::MatchEngine::Balls {

class Ball : public Halvex::Utilities::SceneObjectSingleton<Ball> {
public:
    /// The player holding the ball, or none.
    Players::PlayerBase* HolderPlayer = nullptr;
    /// The last player who held it (kept after a pass or a shot).
    Players::PlayerBase* LastHolder = nullptr;
    /// The last player who touched it.
    Players::PlayerBase* LastTouchedPlayer = nullptr;

    /// The side of the holder, or none.
    GameTeam* HolderTeam() const;
    Engine::Vector3 Position() const;
    void SetPosition(const Engine::Vector3& p);
    /// Forgets every player reference (before the players are disposed).
    void ForgetPlayers();
};

} // namespace Halvex::MatchEngine::Balls
