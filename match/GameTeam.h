#pragma once
/// The controller of one side. The match driver hands it the frame's context through `Behave`;
/// the side's players, coach, marking and labels come with the team controller.

#include "engine/core/Component.h"
#include "match/tactics/TacticEnums.h"
#include "players/PlayerBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Halvex::Database {
class TeamEntry;
}

namespace Halvex::MatchEngine {

class GoalNet;
namespace Balls {
class Ball;
}

/// Everything `GameTeam::Behave` receives from the match driver for one frame.
struct BehaveContext {
    float time = 0.0f;
    float deltaTime = 0.0f;
    int fieldEndX = 0;
    int fieldEndY = 0;
    std::uint32_t matchFlags = 0;
    Tactics::TeamBehaviour tactics = Tactics::TeamBehaviour::BallChasing;
    float teamDensityX = 0.0f;
    float offsideLine = 0.0f;
    float ourOffsideLine = 0.0f;
    Balls::Ball* ball = nullptr;
    GoalNet* goalNet = nullptr;
    GoalNet* targetGoalNet = nullptr;
    const std::vector<Players::PlayerBase*>* opponents = nullptr;
};

class GameTeam : public Engine::Component {
public:
    /// 0 for the home side, 1 for the away side.
    std::uint16_t TeamId = 0;
    /// The side's team record (for the final whistle's report).
    std::shared_ptr<Database::TeamEntry> teamEntry;

    /// The side's players in formation order; empty and `HasPlayers()` false until the side
    /// is built.
    const std::vector<Players::PlayerBase*>& GamePlayers() const { return playerView_; }
    bool HasPlayers() const { return built_; }
    /// Takes ownership of the side's players (the build), in formation order.
    void SetPlayers(std::vector<std::unique_ptr<Players::PlayerBase>> players);
    /// Disposes the players; the side counts as not built again.
    void ClearPlayers();

    float TeamDensity = 0.0f;

    /// Runs the side for one frame.
    virtual void Behave(const BehaveContext& context);

private:
    std::vector<std::unique_ptr<Players::PlayerBase>> players_;
    std::vector<Players::PlayerBase*> playerView_;
    bool built_ = false;
};

} // namespace Halvex::MatchEngine
