#pragma once
/// The tick's context as a player's behaviours read it. One record per player, filled once a
/// tick by his side (PlayerBase::ShareTick) and read by every behaviour of his: they all see
/// the same tick, so one record serves the whole list. Spans are valid for the tick only.

#include "engine/core/Handle.h"
#include "match/tactics/TacticEnums.h"
#include "players/InputMemo.h"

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
struct TickContext;
} // namespace Halvex::MatchEngine::Players

namespace Halvex::MatchEngine::Players::Behaviours {

struct BehaviourContext {
    bool isInputControlled = false;
    float time = 0.0f;
    float deltaTime = 0.0f;
    int fieldEndX = 0;
    int fieldEndY = 0;
    std::uint32_t matchStatus = 0;
    Tactics::TeamBehaviour teamBehaviour = Tactics::TeamBehaviour::BallChasing;
    float offsideLine = 0.0f;
    float ourOffsideLine = 0.0f;
    Engine::Ref<Balls::Ball> ball;
    /// The goal the player's side defends, and the one it attacks.
    Engine::Ref<GoalNet> goalNet;
    Engine::Ref<GoalNet> targetGoalNet;
    /// Valid during the tick only (they view the sides' player lists).
    std::span<PlayerBase* const> teammates;
    std::span<PlayerBase* const> opponents;

    /// Counts the ticks stored (each Store is a new tick): what is kept for one tick keys on it.
    std::uint64_t tickSerial = 0;

    /// The player's last chaser election (BallChasingBehaviour::AmITheChaser) and what it was
    /// held on. Several of his behaviours hold the same election in one tick (the keeper's
    /// shield twice or three times in a call, the join-the-attack run after the scan's chase),
    /// and between them only he acts.
    struct Election {
        /// The tick, the team mates' list, the ball's prediction and the tuning's loads, the
        /// side's count of chasers, his own place and whether he stands for election.
        static constexpr std::size_t WORDS = 2 + 2 + 1 + 19 + 2 + 2 + 3 + 1;
        using Key = InputMemo<WORDS>::Key;
        Key key;
        bool held = false;
        bool chaser = false;
        float distance = -1.0f;
    };
    mutable Election election;

    /// Takes the tick's values. The ball and goal handles are kept while they still name the
    /// live objects handed in: the same objects come tick after tick.
    void Store(const TickContext& tick);

    /// What a behaviour that was never handed a tick reads.
    static const BehaviourContext& Empty();
};

} // namespace Halvex::MatchEngine::Players::Behaviours
