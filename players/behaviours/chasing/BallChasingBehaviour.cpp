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
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <optional>
#include <span>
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
    return player != nullptr && player->ActiveBehaviour != nullptr ? player->ActiveBehaviour->AsChase() : nullptr;
}

float SideBallProgress(const PlayerBase& player) {
    return player.team != nullptr ? player.team->BallProgress : 0.0f;
}

// Made with the program rather than at their first read, which comes in play.
const Engine::KeyframeCurve DISTANCE_CURVE{{0.0f, 7.0f}, {0.25f, 3.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
const Engine::KeyframeCurve CAUTION_CURVE{{0.0f, 0.05f}, {0.4f, 0.09f}, {0.6f, 0.06f}, {1.0f, 0.03f}};

} // namespace

const Engine::KeyframeCurve& BallChasingBehaviour::DISTANCE_TO_EACHOTHER_SUBTRACT_BY_BALLPROGRESS() {
    return DISTANCE_CURVE;
}

const Engine::KeyframeCurve& BallChasingBehaviour::CAUTION_CURVE_FIELD_PROGRESS() {
    return CAUTION_CURVE;
}

namespace {

/// The chase distance from a prediction of the ball taken for this moment (no relaxation):
/// the election works out the ball's own terms once for a whole side, and each player's
/// distance is worked out again only once he, the ball or the tuning has changed.
float ChaseDistance(const PlayerBase& target, const Balls::Ball::Prediction& prediction) {
    const Vector3 runner = target.Position();
    const Balls::Ball::Reacher reacher = Balls::Ball::ReacherOf(target, runner, prediction);
    PlayerBase::ChaseMemoKey key;
    key.Add(reacher.position).Add(reacher.velocity).Add(reacher.bodyHeight).Add(target.IsGK);
    key.Add(prediction.crossMode).Add(prediction.position).Add(prediction.relaxedVelocity);
    key.Add(prediction.speed).Add(prediction.speedPower).Add(prediction.heading);
    key.Add(prediction.crossTarget).Add(prediction.crossDirection).Add(prediction.crossHeightTerm);
    key.Add(Scriptables::SingletonLoads());
    if (const float* known = target.chaseDistanceMemo.Find(key)) {
        return *known;
    }

    const auto& settings = Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>();
    const Vector3 meeting = Balls::Ball::Predicter(reacher, prediction);
    Vector3 ballOnGround = prediction.position;
    ballOnGround.y = 0.0f;

    float extra = settings.BallChasingChaserToBallDistanceAdditionCurve.Evaluate(
        Engine::Distance(ballOnGround, runner));
    if (target.IsGK) {
        extra += settings.BallChasingDistanceGKAddition;
    }
    const float distance = Engine::Distance(meeting, ballOnGround) + Engine::Distance(meeting, runner) + extra;
    target.chaseDistanceMemo.Keep(key, distance);
    return distance;
}

/// Never more than `target`'s chase distance: the way through the meeting point is at least the
/// straight way from the ball to him (a triangle's two sides against the third), with the same
/// addition. Much cheaper than the distance itself: the ball's meeting point is not worked out.
float ChaseDistanceAtLeast(const PlayerBase& target, const Vector3& ballPosition) {
    const auto& settings = Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>();
    const Vector3 runner = target.Position();
    const Vector3 ballOnGround(ballPosition.x, 0.0f, ballPosition.z);
    const float straight = Engine::Distance(ballOnGround, runner);
    float extra = settings.BallChasingChaserToBallDistanceAdditionCurve.Evaluate(straight);
    if (target.IsGK) {
        extra += settings.BallChasingDistanceGKAddition;
    }
    return straight + extra;
}

/// True when `target` is surely farther than `distance` by his chase distance. The margin is
/// far above the rounding of the sums compared (a few units in the last place), so nobody who
/// could be as near is ever left out.
constexpr float RELATIVE_MARGIN = 1e-4f;
constexpr float MARGIN = 1e-3f;

bool SurelyFartherThan(const PlayerBase& target, const Balls::Ball::Prediction& prediction, float distance) {
    return ChaseDistanceAtLeast(target, prediction.position) >
           distance + std::fabs(distance) * RELATIVE_MARGIN + MARGIN;
}

/// True when `distance` is surely below `target`'s chase distance, by the same margin.
bool SurelyNearerThan(float distance, const PlayerBase& target, const Vector3& ballPosition) {
    const float atLeast = ChaseDistanceAtLeast(target, ballPosition);
    return distance < atLeast - std::fabs(atLeast) * RELATIVE_MARGIN - MARGIN;
}

} // namespace

float BallChasingBehaviour::BallChasingDistance(const PlayerBase& target, const Balls::Ball& ball) {
    return ChaseDistance(target, ball.PredictionFor(0.0f));
}

float BallChasingBehaviour::BallChasingDistance(const PlayerBase& target) {
    const Balls::Ball* current = Balls::Ball::Current();
    return current != nullptr ? BallChasingDistance(target, *current)
                              : std::numeric_limits<float>::infinity();
}

namespace {

/// What an election reads of the other side's acting chasers.
struct Rivals {
    bool any = false;
    /// The least of their chase distances (−1 for one not elected); infinite without any.
    float nearest = std::numeric_limits<float>::infinity();
    /// One of them was elected and is nearer than `myDistance`.
    bool ahead = false;
};

Rivals RivalsOf(std::span<PlayerBase* const> opponents, float myDistance) {
    Rivals rivals;
    for (const PlayerBase* opponent : opponents) {
        const BallChasingBehaviour* rival = ActiveChase(opponent);
        if (rival == nullptr) {
            continue;
        }
        rivals.any = true;
        rivals.nearest = std::min(rivals.nearest, rival->ChasingDistance());
        rivals.ahead = rivals.ahead || (rival->ChasingDistance() > 0.0f && rival->ChasingDistance() < myDistance);
    }
    return rivals;
}

bool IsCandidate(const PlayerBase* p) {
    return p != nullptr && p->IsPhysicsEnabled() && !p->CaughtInOffside;
}

} // namespace

BallChasingBehaviour::Verdict BallChasingBehaviour::WholeElection(const PlayerBase& me,
                                                                  const Balls::Ball::Prediction& prediction,
                                                                  int count) {
    std::vector<Candidate>& candidates = candidates_;
    candidates.clear();
    for (PlayerBase* teammate : Tick().teammates) {
        if (IsCandidate(teammate)) {
            candidates.push_back({teammate, ChaseDistance(*teammate, prediction)});
        }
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

    Verdict verdict;
    int outfieldRank = 0;
    for (std::size_t i = 0; i < admitted; ++i) {
        const Candidate& candidate = candidates[i];
        const bool isMe = candidate.player == &me;
        if (candidate.player->IsGK) {
            if (isMe && i == 0) {
                verdict = {true, candidate.distance};
            }
            continue;
        }
        if (isMe && outfieldRank < count) {
            verdict = {true, candidate.distance};
        }
        ++outfieldRank;
    }
    return verdict;
}

std::optional<BallChasingBehaviour::Verdict> BallChasingBehaviour::VerdictFromThoseAhead(
    const PlayerBase& me, const Balls::Ball::Prediction& prediction, int count) {
    const std::span<PlayerBase* const> teammates = Tick().teammates;
    std::size_t mine = teammates.size();
    for (std::size_t i = 0; i < teammates.size(); ++i) {
        if (teammates[i] == &me) {
            if (mine != teammates.size()) {
                return std::nullopt; // listed twice: only the whole election can say
            }
            mine = i;
        }
    }
    const std::size_t taking = static_cast<std::size_t>(std::max(count + 1, 0));
    if (mine == teammates.size() || !IsCandidate(&me) || taking == 0) {
        return Verdict{};
    }
    const float myDistance = ChaseDistance(me, prediction);
    if (std::isnan(myDistance)) {
        return std::nullopt; // no order to read it by
    }
    // Those the stable sort puts before this player: nearer, or as near and listed earlier.
    // Once `taking` of them are found he is cut, whoever the others are.
    std::vector<Candidate>& ahead = candidates_;
    ahead.clear();
    for (std::size_t i = 0; i < teammates.size(); ++i) {
        PlayerBase* teammate = teammates[i];
        if (i == mine || !IsCandidate(teammate)) {
            continue;
        }
        // Most of the side is far behind the nearest: their meeting points are not worked out.
        if (SurelyFartherThan(*teammate, prediction, myDistance)) {
            continue;
        }
        const float distance = ChaseDistance(*teammate, prediction);
        if (std::isnan(distance)) {
            return std::nullopt;
        }
        if (distance < myDistance || (distance == myDistance && i < mine)) {
            ahead.push_back({teammate, distance});
            if (ahead.size() >= taking) {
                return Verdict{};
            }
        }
    }
    Engine::StableSort(ahead.begin(), ahead.end(),
                       [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    // He stands at place `ahead.size()` of the list; the admission must reach him.
    const std::size_t place = ahead.size();
    for (std::size_t k = 1; k <= place; ++k) {
        const float distance = k < place ? ahead[k].distance : myDistance;
        if (!(distance / LIMIT_CHASERS_BY_DISTANCE <= static_cast<float>(k + 1))) {
            return Verdict{};
        }
    }
    if (me.IsGK) {
        return place == 0 ? Verdict{true, myDistance} : Verdict{};
    }
    const auto outfieldAhead = std::count_if(ahead.begin(), ahead.end(),
                                             [](const Candidate& c) { return !c.player->IsGK; });
    return outfieldAhead < count ? Verdict{true, myDistance} : Verdict{};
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

    const Balls::Ball::Prediction prediction = theBall->PredictionFor(0.0f);
    // The whole election is held only while it is traced (it logs its list); otherwise the
    // teammates who come before this player in it decide on him, and the election stops as
    // soon as they have filled it.
    std::optional<Verdict> verdict;
    if (!IsTracing()) {
        // Held again in the same tick, it is the one held before while nothing it reads has
        // changed. Only the player himself acts between two asks: his acts reach the others'
        // places and flags only through the ball, whose prediction is in the key.
        BehaviourContext::Election& last = Tick().election;
        BehaviourContext::Election::Key key;
        key.Add(static_cast<std::uint64_t>(Tick().tickSerial));
        key.Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(Tick().teammates.data())));
        key.Add(static_cast<float>(Tick().teammates.size()));
        key.Add(prediction.crossMode).Add(prediction.position).Add(prediction.relaxedVelocity);
        key.Add(prediction.speed).Add(prediction.speedPower).Add(prediction.heading);
        key.Add(prediction.crossTarget).Add(prediction.crossDirection).Add(prediction.crossHeightTerm);
        key.Add(Scriptables::SingletonLoads());
        key.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(count)));
        key.Add(me->Position()).Add(IsCandidate(me));
        if (last.held && last.key == key) {
            verdict = Verdict{last.chaser, last.distance};
        } else {
            verdict = VerdictFromThoseAhead(*me, prediction, count);
            if (!verdict) {
                verdict = WholeElection(*me, prediction, count);
            }
            last.key = key;
            last.held = true;
            last.chaser = verdict->chaser;
            last.distance = verdict->distance;
        }
    }
    if (!verdict) {
        verdict = WholeElection(*me, prediction, count);
    }
    const bool chaser = verdict->chaser;
    const float myDistance = verdict->distance;

    if (!chaser) {
        SetChasingDistance(-1.0f);
        return {BallChasingResult::None, 0.0f};
    }
    SetChasingDistance(myDistance);
    Log("We should chase, our chasing distance is {0}", myDistance);

    const Rivals rivals = RivalsOf(Tick().opponents, myDistance);
    const float relaxation = rivals.any ? std::max(rivals.nearest - myDistance, 0.0f) : 0.0f;
    const bool rivalAhead = rivals.ahead;

    const bool lowLooseBall =
        !theBall->IsOnCrossMode() && theBall->Position().y < MAX_BALL_HEIGHT_FOR_CAUTION;
    if (me->PlayerFieldProgress < MAX_PROGRESS_FOR_CAUTION && lowLooseBall && rivalAhead) {
        Log("We will chase with caution.");
        return {BallChasingResult::ChaserTrueButCaution, relaxation};
    }
    Log("We will chase as we can.");
    return {BallChasingResult::ChaserTrue, relaxation};
}

float BallChasingBehaviour::LeadOverRivals() {
    const PlayerBase* me = Player();
    const Balls::Ball* theBall = Tick().ball.Get();
    // A traced election logs its lines, so it is always held then.
    if (me != nullptr && theBall != nullptr && !IsTracing()) {
        // The lead is the nearest rival's distance less this player's, and never below 0; his
        // own is never below the straight way to the ball (see ChaseDistanceAtLeast).
        const Rivals rivals = RivalsOf(Tick().opponents, 0.0f);
        if (!rivals.any || SurelyNearerThan(rivals.nearest, *me, theBall->Position())) {
            return 0.0f;
        }
    }
    chasingAct = AmITheChaser();
    return chasingAct.second;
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
