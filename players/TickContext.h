#pragma once
/// The context of one tick of one player, as his side hands it to him and to each of his
/// behaviours. Pointers and spans are valid for the tick only.

#include "engine/core/MathTypes.h"
#include "match/tactics/TacticEnums.h"

#include <cstdint>
#include <span>

namespace Halvex::MatchEngine {
class GoalNet;
namespace Balls {
class Ball;
}
} // namespace Halvex::MatchEngine

namespace Halvex::MatchEngine::Players {

class PlayerBase;

struct TickContext {
    /// The user controls this player this tick.
    bool isInputControlled = false;
    /// Game time of the tick and the frame's scaled delta (s).
    float time = 0.0f;
    float deltaTime = 0.0f;
    /// Pitch length (x) and width (z), m.
    int fieldEndX = 0;
    int fieldEndY = 0;
    /// The match flags as the frame began (MatchStatus bits).
    std::uint32_t matchStatus = 0;
    Tactics::TeamBehaviour teamBehaviour = Tactics::TeamBehaviour::BallChasing;
    /// x of the opponents' offside line (binds this side's attackers) and of this side's own.
    float offsideLine = 0.0f;
    float ourOffsideLine = 0.0f;
    Balls::Ball* ball = nullptr;
    /// The goal this side defends, and the one it attacks.
    GoalNet* goalNet = nullptr;
    GoalNet* targetGoalNet = nullptr;
    /// Set when the side read its goals once for the whole tick (goals do not move inside a
    /// tick): the attacked goal's place and the x of the defended goal's facing, each valid
    /// when its goal is set. Unset, every player reads them from the goals.
    bool goalsRead = false;
    Engine::Vector3 targetGoalPosition{0.0f};
    float goalDirectionX = 0.0f;
    /// This side's players and the other side's, in formation order, without empty slots.
    std::span<PlayerBase* const> teammates;
    std::span<PlayerBase* const> opponents;
};

} // namespace Halvex::MatchEngine::Players
