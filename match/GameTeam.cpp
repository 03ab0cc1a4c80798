#include "match/GameTeam.h"

namespace Halvex::MatchEngine {

void GameTeam::SetPlayers(std::vector<std::unique_ptr<Players::PlayerBase>> players) {
    players_ = std::move(players);
    playerView_.clear();
    for (auto& p : players_) {
        p->team = this;
        playerView_.push_back(p.get());
    }
    built_ = true;
}

void GameTeam::ClearPlayers() {
    playerView_.clear();
    players_.clear();
    built_ = false;
}

void GameTeam::Behave(const BehaveContext& context) {
    TeamDensity = context.teamDensityX;
}

} // namespace Halvex::MatchEngine
