#include "match/balls/Ball.h"

#include "engine/core/Object.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Balls {

GameTeam* Ball::HolderTeam() const {
    return HolderPlayer != nullptr ? HolderPlayer->team : nullptr;
}

Engine::Vector3 Ball::Position() const {
    return GetTransform().Position();
}

void Ball::SetPosition(const Engine::Vector3& p) {
    GetTransform().SetPosition(p);
}

void Ball::ForgetPlayers() {
    HolderPlayer = nullptr;
    LastHolder = nullptr;
    LastTouchedPlayer = nullptr;
}

} // namespace Halvex::MatchEngine::Balls
