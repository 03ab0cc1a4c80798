// Kick-off placement of one side. Spots are handed out by depth, not by position name: the
// table's spots from the deepest on go to the side's players ordered by how deep their formation
// position stands in the formal shape, so any formation fills a kick-off table of any names.

#include "engine/core/InlineVector.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/StableSort.h"
#include "framework/data/TeamFormation.h"
#include "framework/fieldpositions/FieldPosition.h"
#include "framework/fieldpositions/FieldPositionTables.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/MatchManager.h"
#include "match/MatchPlayer.h"
#include "match/Tuning.h"
#include "match/balls/Ball.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Halvex::MatchEngine {

using FieldPositions::FieldPosition;
using Players::PlayerBase;

namespace {

Balls::Ball* MatchBall() {
    if (const MatchManager* manager = MatchManager::Current()) {
        if (Balls::Ball* ball = manager->ball.Get()) {
            return ball;
        }
    }
    return Balls::Ball::Current();
}

/// The ball's position, or the centre spot without a ball.
Engine::Vector3 BallPosition(int fieldEndX, int fieldEndY) {
    if (const Balls::Ball* ball = MatchBall()) {
        return ball->Position();
    }
    return Engine::Vector3(static_cast<float>(fieldEndX) * 0.5f, 0.0f, static_cast<float>(fieldEndY) * 0.5f);
}

/// How deep the player's formation position stands in the formal shape; a player without a
/// card goes behind everybody.
float FormalDepth(const PlayerBase& player, const FieldPositions::FormalPositioning& formal) {
    if (!player.matchPlayer) {
        return std::numeric_limits<float>::infinity();
    }
    return formal.GetPosition(player.matchPlayer->Position).VerticalPlacement;
}

template <class Table>
void PlaceByDepth(GameTeam& side, int fieldEndX, int fieldEndY, const GoalNet& goalNet) {
    constexpr std::size_t SIDE = Data::TeamFormation::PLAYER_COUNT;
    // The shipped tables have a row for each player of both sides.
    constexpr std::size_t TABLE_ROWS = 2 * SIDE;
    Engine::InlineVector<const FieldPosition*, TABLE_ROWS> spots;
    for (const FieldPosition& spot : Tuning::CurrentOrDefaults<Table>().FieldPositions) {
        spots.push_back(&spot);
    }
    Engine::StableSort(spots.begin(), spots.end(), [](const FieldPosition* a, const FieldPosition* b) {
        return a->VerticalPlacement < b->VerticalPlacement;
    });

    const auto& formal = Tuning::CurrentOrDefaults<FieldPositions::FormalPositioning>();
    struct Ranked {
        PlayerBase* player;
        float depth;
    };
    Engine::InlineVector<Ranked, SIDE> players;
    for (PlayerBase* p : side.GamePlayers()) {
        players.push_back({p, FormalDepth(*p, formal)});
    }
    Engine::StableSort(players.begin(), players.end(),
                       [](const Ranked& a, const Ranked& b) { return a.depth < b.depth; });

    const Engine::Vector3 ball = BallPosition(fieldEndX, fieldEndY);
    const std::size_t n = std::min(players.size(), spots.size());
    for (std::size_t k = 0; k < n; ++k) {
        side.PutPlayerToFieldPosition(*players[k].player, *spots[k], goalNet, fieldEndX, fieldEndY, ball);
    }
    if (players.size() > spots.size()) {
        Engine::Log::Error("[GameTeam] {0} has {1} kick-off spots for {2} players", Table::ObjectName(),
                           spots.size(), players.size());
    }
}

/// The position the kick-off exclusion compares with: the card's, else the keeper flag's.
Data::Positions PositionOf(const PlayerBase& player) {
    if (player.matchPlayer) {
        return player.matchPlayer->Position;
    }
    return player.IsGK ? Data::Positions::GK : Data::Positions{};
}

} // namespace

void GameTeam::PrePositionForOffensiveKickOff(int fieldEndX, int fieldEndY, const GoalNet& goalNet,
                                              const Engine::Vector3& kickerPositioningOffset,
                                              Data::Positions excludePosition) {
    Engine::Log::Info("[GameTeam] Preposition for offensive kickoff");
    PlaceByDepth<FieldPositions::KickOffPositioning_Starter>(*this, fieldEndX, fieldEndY, goalNet);
    KickOffPlayer(BallPosition(fieldEndX, fieldEndY), kickerPositioningOffset, excludePosition);
}

void GameTeam::PrePositionDefensiveKickOff(int fieldEndX, int fieldEndY, const GoalNet& goalNet) {
    Engine::Log::Info("[GameTeam] Preposition for non kickoff");
    PlaceByDepth<FieldPositions::KickOffPositioning>(*this, fieldEndX, fieldEndY, goalNet);
}

void GameTeam::KickOffPlayer(const Engine::Vector3& ballPosition,
                             const Engine::Vector3& kickerPositioningOffset,
                             Data::Positions excludePosition) {
    PlayerBase* kicker = nullptr;
    float best = 0.0f;
    for (PlayerBase* p : GamePlayers()) {
        if (PositionOf(*p) == excludePosition) {
            continue;
        }
        const float d = Engine::Distance(p->Position(), ballPosition);
        if (kicker == nullptr || d < best) {
            kicker = p;
            best = d;
        }
    }
    if (kicker == nullptr) {
        return;
    }
    Engine::Vector3 spot = ballPosition + kickerPositioningOffset;
    spot.y = 0.0f;
    kicker->InstantStop();
    kicker->SetPosition(spot);
    lookToBall(ballPosition, *kicker);
    if (Balls::Ball* ball = MatchBall()) {
        ball->Hold(kicker);
    }
}

} // namespace Halvex::MatchEngine
