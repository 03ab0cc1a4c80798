// Corner placement of one side. The spots are handed out by depth, not by position name: the
// tallest players go to the spots deepest into the attack (for the defending side, the spots
// farthest from its goal line are its front line), so any formation fills any corner table.

#include "engine/core/InlineVector.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/StableSort.h"
#include "framework/data/TeamFormation.h"
#include "framework/database/PlayerEntry.h"
#include "framework/fieldpositions/FieldPosition.h"
#include "framework/fieldpositions/FieldPositionUtility.h"
#include "framework/fieldpositions/IFieldPositioning.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/MatchPlayer.h"
#include "match/balls/Ball.h"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>
#include <vector>

namespace Halvex::MatchEngine {

using Engine::Vector3;
using FieldPositions::FieldPosition;
using Players::PlayerBase;

namespace {

/// Spots at the front of the depth order that go to the tallest players.
constexpr size_t TALL_SPOTS = 5;
/// A side's players, and the rows of a corner table (the shipped ones have a row for each
/// player of both sides): within these the set-up's lists allocate nothing.
constexpr size_t SIDE = Data::TeamFormation::PLAYER_COUNT;
constexpr size_t TABLE_ROWS = 2 * SIDE;

int Height(const PlayerBase& player) {
    if (player.matchPlayer && player.matchPlayer->Player) {
        return player.matchPlayer->Player->height;
    }
    return std::numeric_limits<int>::min();
}

} // namespace

void GameTeam::CornerPrePosition(PlayerBase* cornerKicker,
                                 const FieldPositions::IFieldPositioning& basePositioning, int fieldEndX,
                                 int fieldEndY, const GoalNet& goalNet, const Balls::Ball& ball) {
    const Vector3 ballPosition = ball.Position();

    Engine::InlineVector<PlayerBase*, SIDE> players;
    for (PlayerBase* p : GamePlayers()) {
        if (!p->IsGK && p != cornerKicker) {
            players.push_back(p);
        }
    }
    Engine::StableSort(players.begin(), players.end(),
                       [](const PlayerBase* a, const PlayerBase* b) { return Height(*a) > Height(*b); });

    const Vector3 netDirection = goalNet.Direction();
    const bool facesPlusX = netDirection.x >= 0.0f;
    const float length = static_cast<float>(fieldEndX);
    Engine::InlineVector<std::pair<float, const FieldPosition*>, TABLE_ROWS> spots;
    const FieldPosition* keeperSpot = nullptr;
    for (const FieldPosition& row : basePositioning.GetFieldPositions()) {
        if (Data::ContainsAll(row.Position, Data::Positions::GK)) {
            if (keeperSpot == nullptr) {
                keeperSpot = &row;
            }
            continue;
        }
        const float x =
            FieldPositions::FieldPositionUtility::PositionToVector3(netDirection, fieldEndX, fieldEndY, row)
                .x;
        spots.emplace_back(facesPlusX ? x : length - x, &row);
    }
    Engine::StableSort(spots.begin(), spots.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    const size_t tall = std::min(TALL_SPOTS, spots.size());
    Engine::Random::OrderByFreshIds(std::span(spots).first(tall));
    Engine::Random::OrderByFreshIds(std::span(spots).subspan(tall));
    const size_t placed = std::min(spots.size(), players.size());
    for (size_t k = 0; k < placed; ++k) {
        PutPlayerToFieldPosition(*players[k], *spots[k].second, goalNet, fieldEndX, fieldEndY, ballPosition);
    }
    if (placed < players.size()) {
        Engine::Log::Error(
            "[GameTeam] The corner set-up has {0} outfield spots for {1} players; the rest stay put",
            spots.size(), players.size());
    }

    const auto keeper =
        std::find_if(GamePlayers().begin(), GamePlayers().end(), [](const PlayerBase* p) { return p->IsGK; });
    if (keeper != GamePlayers().end() && *keeper != cornerKicker) {
        if (keeperSpot != nullptr) {
            PutPlayerToFieldPosition(**keeper, *keeperSpot, goalNet, fieldEndX, fieldEndY, ballPosition);
        } else {
            Engine::Log::Error("[GameTeam] The corner set-up has no keeper spot; the keeper stays put");
        }
    }

    if (cornerKicker != nullptr) {
        cornerKicker->InstantStop();
        const Vector3 towardOwnGoal = Engine::Normalized(goalNet.Position() - ballPosition);
        Vector3 spot = ballPosition - towardOwnGoal;
        spot.y = 0.0f;
        cornerKicker->SetPosition(spot);
        const Engine::Quaternion facing = Engine::LookRotation(towardOwnGoal);
        if (auto* controller = cornerKicker->PlayerController()) {
            controller->SetInstantRotation(facing);
        } else if (Engine::Object* body = cornerKicker->body.Get()) {
            body->GetTransform().SetRotation(facing);
        }
    }
}

} // namespace Halvex::MatchEngine
