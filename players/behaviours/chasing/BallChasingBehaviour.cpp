#include "players/behaviours/chasing/BallChasingBehaviour.h"

#include "engine/core/Math.h"
#include "engine/core/StableSort.h"
#include "framework/engineoptions/EngineSettings.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/Tuning.h"
#include "match/balls/Ball.h"
#include "match/tactics/SideTactics.h"
#include "players/PlayerBase.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <vector>

namespace Halvex::MatchEngine::Players::Behaviours {

using Engine::Vector3;
using PlayerController::MovementType;

namespace {

const char* ResultName(BallChasingBehaviour::BallChasingResult result) {
    switch (result) {
    case BallChasingBehaviour::BallChasingResult::None:
        return "None";
    case BallChasingBehaviour::BallChasingResult::SecondaryChaser:
        return "SecondaryChaser";
    case BallChasingBehaviour::BallChasingResult::ChaserTrue:
        return "ChaserTrue";
    case BallChasingBehaviour::BallChasingResult::ChaserTrueButCaution:
        return "ChaserTrueButCaution";
    }
    return "None";
}

/// The behaviour `player` acts on, when it is a chase of any kind.
const BallChasingBehaviour* ActiveChase(const PlayerBase* player) {
    return player != nullptr ? dynamic_cast<const BallChasingBehaviour*>(player->ActiveBehaviour) : nullptr;
}

float SideBallProgress(const PlayerBase& player) {
    return player.team != nullptr ? player.team->BallProgress : 0.0f;
}

} // namespace

const Engine::KeyframeCurve& BallChasingBehaviour::DISTANCE_TO_EACHOTHER_SUBTRACT_BY_BALLPROGRESS() {
    static const Engine::KeyframeCurve curve{{0.0f, 7.0f}, {0.25f, 3.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
    return curve;
}

const Engine::KeyframeCurve& BallChasingBehaviour::CAUTION_CURVE_FIELD_PROGRESS() {
    static const Engine::KeyframeCurve curve{{0.0f, 0.05f}, {0.4f, 0.09f}, {0.6f, 0.06f}, {1.0f, 0.03f}};
    return curve;
}

float BallChasingBehaviour::BallChasingDistance(const PlayerBase& target, const Balls::Ball& ball) {
    const auto& settings = Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>();
    const Vector3 meeting = ball.BallPosition(target, 0.0f);
    Vector3 ballOnGround = ball.Position();
    ballOnGround.y = 0.0f;
    const Vector3 runner = target.Position();

    float extra = settings.BallChasingChaserToBallDistanceAdditionCurve.Evaluate(
        Engine::Distance(ballOnGround, runner));
    if (target.IsGK) {
        extra += settings.BallChasingDistanceGKAddition;
    }
    return Engine::Distance(meeting, ballOnGround) + Engine::Distance(meeting, runner) + extra;
}

float BallChasingBehaviour::BallChasingDistance(const PlayerBase& target) {
    const Balls::Ball* current = Balls::Ball::Current();
    return current != nullptr ? BallChasingDistance(target, *current)
                              : std::numeric_limits<float>::infinity();
}

BallChasingBehaviour::ChasingAct BallChasingBehaviour::AmITheChaser() {
    PlayerBase* me = Player();
    const Balls::Ball* theBall = Tick().ball.Get();
    if (me == nullptr || theBall == nullptr) {
        SetChasingDistance(-1.0f);
        return {BallChasingResult::None, 0.0f};
    }

    const float ballProgress = SideBallProgress(*me);
    const int count =
        me->team != nullptr ? Tactics::HowManyPlayersWillChaseTheBall(*me->team, Tick().teamBehaviour) : 0;
    Log("Chasing count: {0}", count);
    Log("Team ball progress: {0}", ballProgress);

    std::vector<Candidate>& candidates = candidates_;
    candidates.clear();
    for (PlayerBase* teammate : Tick().teammates) {
        if (teammate == nullptr || !teammate->IsPhysicsEnabled() || teammate->CaughtInOffside) {
            continue;
        }
        candidates.push_back({teammate, BallChasingDistance(*teammate, *theBall)});
    }
    Engine::StableSort(candidates.begin(), candidates.end(),
                       [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    // Only count + 1 take part; a negative count leaves nobody to elect.
    const std::size_t taking = static_cast<std::size_t>(std::max(count + 1, 0));
    if (candidates.size() > taking) {
        candidates.resize(taking);
    }

    // The k-th nearest (k from 1) stays while he is within k × 10 m; the first who is not ends
    // the list. A lone candidate is always admitted.
    std::size_t admitted = std::min<std::size_t>(candidates.size(), 1);
    while (admitted < candidates.size() &&
           candidates[admitted].distance / LIMIT_CHASERS_BY_DISTANCE <= static_cast<float>(admitted + 1)) {
        ++admitted;
    }
    Log("Required chasers: {0}", admitted);

    float myDistance = -1.0f;
    bool chaser = false;
    int outfieldRank = 0;
    for (std::size_t i = 0; i < admitted; ++i) {
        const Candidate& candidate = candidates[i];
        const bool isMe = candidate.player == me;
        if (candidate.player->IsGK) {
            if (isMe && i == 0) {
                chaser = true;
                myDistance = candidate.distance;
            }
            continue;
        }
        if (isMe && outfieldRank < count) {
            chaser = true;
            myDistance = candidate.distance;
        }
        ++outfieldRank;
    }

    if (!chaser) {
        SetChasingDistance(-1.0f);
        return {BallChasingResult::None, 0.0f};
    }
    SetChasingDistance(myDistance);
    Log("We should chase, our chasing distance is {0}", myDistance);

    bool anyRival = false;
    float nearestRival = std::numeric_limits<float>::infinity();
    bool rivalAhead = false;
    for (const PlayerBase* opponent : Tick().opponents) {
        const BallChasingBehaviour* rival = ActiveChase(opponent);
        if (rival == nullptr) {
            continue;
        }
        anyRival = true;
        nearestRival = std::min(nearestRival, rival->ChasingDistance());
        rivalAhead = rivalAhead || (rival->ChasingDistance() > 0.0f && rival->ChasingDistance() < myDistance);
    }
    const float relaxation = anyRival ? std::max(nearestRival - myDistance, 0.0f) : 0.0f;

    const bool lowLooseBall =
        !theBall->IsOnCrossMode() && theBall->Position().y < MAX_BALL_HEIGHT_FOR_CAUTION;
    if (me->PlayerFieldProgress < MAX_PROGRESS_FOR_CAUTION && lowLooseBall && rivalAhead) {
        Log("We will chase with caution.");
        return {BallChasingResult::ChaserTrueButCaution, relaxation};
    }
    Log("We will chase as we can.");
    return {BallChasingResult::ChaserTrue, relaxation};
}

bool BallChasingBehaviour::EnvironmentCheckForChasing() const {
    const PlayerBase* me = Player();
    const Balls::Ball* theBall = Tick().ball.Get();
    if (me == nullptr || theBall == nullptr) {
        return false;
    }
    const float mine = BallChasingDistance(*me, *theBall);
    const float gap = MAX_CHASERS_DISTANCE_TOEACHOTHER -
                      DISTANCE_TO_EACHOTHER_SUBTRACT_BY_BALLPROGRESS().Evaluate(SideBallProgress(*me));
    for (const PlayerBase* teammate : Tick().teammates) {
        if (teammate == nullptr || teammate == me) {
            continue;
        }
        const BallChasingBehaviour* chase = ActiveChase(teammate);
        // A chase that was not elected (−1) has no distance to compare.
        if (chase == nullptr || chase->ChasingDistance() < 0.0f || chase->ChasingDistance() >= mine) {
            continue;
        }
        if (Engine::Distance(teammate->Position(), me->Position()) < gap) {
            return false;
        }
    }
    return true;
}

void BallChasingBehaviour::ChaseTheBall(const ChasingAct& act) {
    PlayerBase* me = Player();
    const Balls::Ball* theBall = Tick().ball.Get();
    if (me == nullptr || theBall == nullptr) {
        return;
    }
    const Vector3 ballPosition = theBall->Position();
    const bool highBall = ballPosition.y > FOCUS_TO_BALL_AFTER_HEIGHT;
    const Vector3 reach = theBall->BallPosition(*me, act.second);

    if (act.first == BallChasingResult::ChaserTrue) {
        me->CurrentAct = Enums::Acts::GoingToGetTheBall_BallChasing;
        me->MoveTo(Tick().deltaTime, reach, !highBall, MovementType::BestHeCanDo);
    } else {
        me->CurrentAct = Enums::Acts::GoingToGetTheBall_WithCaution;
        const float back = Engine::Clamp01(CAUTION_CURVE_FIELD_PROGRESS().Evaluate(me->PlayerFieldProgress));
        const Vector3 ownGoal = Tick().goalNet.Get() != nullptr ? Tick().goalNet->Position() : reach;
        const MovementType pace = act.first == BallChasingResult::ChaserTrueButCaution
                                      ? MovementType::BestHeCanDo
                                      : MovementType::Normal;
        me->MoveTo(Tick().deltaTime, Engine::Lerp(reach, ownGoal, back), !highBall, pace);
    }
    if (highBall) {
        me->LookTo(Tick().deltaTime, ballPosition - me->Position());
    }
}

bool BallChasingBehaviour::Behave(bool isAlreadyActive) {
    PlayerBase* me = Player();
    const Balls::Ball* theBall = Tick().ball.Get();
    if (me == nullptr || theBall == nullptr || theBall->HolderPlayer != nullptr || !IsRoughValidated() ||
        me->CaughtInOffside) {
        return false;
    }
    if (!isAlreadyActive) {
        chasingAct = AmITheChaser();
        if (chasingAct.first == BallChasingResult::None) {
            return false;
        }
    }
    Log("Chasing active with ({0}, {1})", ResultName(chasingAct.first), chasingAct.second);

    if (!EnvironmentCheckForChasing()) {
        Log("Environment is not suitable for chasing.");
        return false;
    }
    if (IsTheBallGoingOutside()) {
        Log("Ball is going outside, no need for chasing.");
        return false;
    }
    ChaseTheBall(chasingAct);
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
