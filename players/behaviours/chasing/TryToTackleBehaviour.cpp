/*
 * Turns one player into a presser of the opponent holding the ball. A scan elects him and stores
 * his rank in index; later active ticks skip the election and reuse that rank, while the checks on
 * holder, ball height and play state run again on every tick. Each tick then works out a meeting
 * point, adds the player's mistake, pulls it toward the own goal and runs there. The tackle test
 * comes last and ends the behaviour by answering false.
 */
#include "players/behaviours/chasing/TryToTackleBehaviour.h"

#include "engine/core/Math.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/balls/Ball.h"
#include "match/tactics/SideTactics.h"
#include "players/PlayerBase.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>

namespace Halvex::MatchEngine::Players::Behaviours {

using Engine::Vector3;

namespace {

std::string Text(const Vector3& v) {
    return fmt::format("({0:.2f}, {1:.2f}, {2:.2f})", v.x, v.y, v.z);
}

} // namespace

// The keyframes run by rising dot. The curve is read twice per tick, once for goalDot and once for
// faceDot, so a change here moves both factors of the pull.
TryToTackleBehaviour::TryToTackleBehaviour()
    : dotCurve{{-0.8f, 0.0f}, {-0.5f, 0.05f}, {0.0f, 0.1f}, {1.0f, 0.3f}} {}

bool TryToTackleBehaviour::Behave(bool isAlreadyActive) {
    PlayerBase* me = Player();
    Balls::Ball* theBall = Tick().ball.Get();
    if (me == nullptr || theBall == nullptr) {
        return false;
    }
    PlayerBase* holder = theBall->HolderPlayer;
    if (holder == nullptr || holder->team == me->team || !IsRoughValidated() ||
        theBall->Position().y > MAX_BALL_HEIGHT) {
        return false;
    }

    if (!isAlreadyActive) {
        const int count =
            me->team != nullptr ? Tactics::HowManyPlayersWillChaseTheBall(*me->team, Tick().teamBehaviour) : 0;
        // Only a negative count ends the scan here; zero still goes through the election, which
        // then has to leave the player out.
        if (count < 0) {
            return false;
        }
        const float ballProgress = me->team != nullptr ? me->team->BallProgress : 0.0f;
        std::vector<PlayerBase*>& pressers = pressers_;
        PlayerBase::BestOptionsToTargetPlayer(*holder, Tick().teammates, ballProgress, count, true, pressers);
        const auto it = std::find(pressers.begin(), pressers.end(), me);
        if (it == pressers.end()) {
            return false;
        }
        index = static_cast<int>(it - pressers.begin());
        // A keeper may leave his goal for the holder only when nobody else on his side ranks ahead
        // of him.
        if (me->IsGK && index > 0) {
            return false;
        }
        MovementType =
            index == 0 ? PlayerController::MovementType::BestHeCanDo : PlayerController::MovementType::Normal;
    }

    const Vector3 holderPosition = holder->Position();
    const Vector3 myPosition = me->Position();
    // Without a goal net the pull further down leads to the holder himself instead of the goal.
    const Vector3 ownGoal = Tick().goalNet.Get() != nullptr ? Tick().goalNet->Position() : holderPosition;

    // The holder's facing, not his movement: a holder turning on the spot to pass or shoot
    // moves nowhere but still shows which side of him is open.
    Vector3 facing = Engine::Forward(holder->Rotation());
    // Dropping the height before normalising keeps u a pure ground direction, whatever tilt the
    // holder's rotation has.
    facing.y = 0.0f;
    const Vector3 u = Engine::Normalized(facing);
    if (IsTracing()) {
        Log("Holder direction: " + Text(u));
    }
    const float goalDot = Engine::Dot(u, Engine::Normalized(ownGoal - holderPosition));
    Log("Holder player to goal dot curve => {0}", goalDot);
    const float g = dotCurve.Evaluate(goalDot);
    Log("Holder player to goal dot curve evaluated => {0}", g);
    if (IsTracing()) {
        Log("Holder player position => {0}", Text(holderPosition));
    }
    if (IsTracing()) {
        Log("Holder player " + (holder->body.Get() != nullptr ? holder->body->Name() : std::string()));
    }
    // Positive when the holder faces away from this player, negative when he faces him: −1 is
    // head-on, so the tackle at the end needs a value below −0.25.
    const float faceDot = Engine::Dot(u, Engine::Normalized(holderPosition - myPosition));
    Log("Go to goal net dot: {0}", faceDot);
    const float f = dotCurve.Evaluate(faceDot);
    Log("Go to goal net dot evaluated: {0}", f);

    Vector3 target = PlayerBase::Predicter(*me, *holder);
    if (IsTracing()) {
        Log("Predicted: {0}", Text(target));
    }
    // The error grows with the distance left: at 20 m the factor is 20 × 0.05 = 1, so the full
    // mistake is added, and at 2 m only a tenth of it. The run therefore straightens out as he
    // closes in.
    target += me->PositioningMistake * Engine::Distance(target, myPosition) * POSITIONING_MISTAKE_MOD;
    if (IsTracing()) {
        Log("Predicter with mistake: {0}", Text(target));
    }
    // Both factors must be above zero for any pull. A holder facing the goal and directly away
    // from the presser gives 0.3 × 0.3 = 0.09, so the point moves 9% of the way to the goal; at a
    // faceDot of −0.8 the factor is 0 and the run goes straight for the meeting point.
    target = Engine::Lerp(target, ownGoal, Engine::Clamp01(g * f));
    if (IsTracing()) {
        Log("Final pos before avoid: {0}", Text(target));
    }

    me->CurrentAct = Enums::Acts::GoingToTackle;
    if (index > 0) {
        me->AvoidMarkers(Tick().teammates, target, PRESSERS_AVOIDANCE_DISTANCE);
    }
    if (IsTracing()) {
        Log("Tackle position with avoided {0}", Text(target));
    }
    me->MoveTo(Tick().deltaTime, target, true, PlayerController::MovementType::BestHeCanDo);

    // Both positions were read before this tick's MoveTo, so the reach is judged from where the
    // two stood when the tick began.
    if (faceDot < TACKLE_FACING_DOT && Engine::Distance(holderPosition, myPosition) < TACKLE_RANGE) {
        me->Tackle(*theBall);
        return false;
    }
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
