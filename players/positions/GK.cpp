#include "players/positions/GK.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"
#include "match/GoalNet.h"
#include "match/balls/Ball.h"
#include "players/behaviours/BaseBehaviour.h"
#include "players/behaviours/goalkeeper/GKShieldBehaviour.h"
#include "players/playercontroller/PlayerAnimator.h"
#include "players/roles/BehaviourFactory.h"
#include "presentation/graphics/IKController.h"

#include <cmath>

namespace Halvex::MatchEngine::Players::Positions {

using Engine::Vector3;

namespace {

using namespace Entries;
using PlayerController::MovementType;

/// Restarts and the ball in hand first (goal kick, the wait, the walk out, the drop-kick), then
/// the ball at his feet (carry it out, or move it on), then the loose ball and the opponent
/// holding it, and last standing guard.
constexpr BehaviourEntry GK_BEHAVIOURS[] = {
    Plain("GKGoalKick"),
    Plain("GKBallHoldStay"),
    Plain("GKGoToPenaltyPoint"),
    Plain("GKDegage"),
    RunForward(0.0f, RunForwardCurve::Wingman, BewareMod::Normal, false, 0.8f, 0.65f,
               MovementType::BestHeCanDo),
    Plain("GKSendAway"),
    Plain("BallChasingWithoutCondition"),
    Plain("TryToTackleBehaviour"),
    Plain("GKShieldBehaviour"),
};

} // namespace

GK::GK(GameTeam* gameTeam, std::shared_ptr<MatchPlayer> matchPlayer,
       std::shared_ptr<Engine::Material> kitMaterial)
    : PlayerBase(gameTeam, std::move(matchPlayer), std::move(kitMaterial), WithoutBaseList{}),
      ballHeightToImpactCurve{{0.0f, 2.0f}, {0.5f, 10.0f}, {1.0f, 25.0f}, {1.5f, 60.0f}, {2.0f, 120.0f}} {}

GK::~GK() = default;

std::span<const BehaviourEntry> GK::PriorityList() {
    return GK_BEHAVIOURS;
}

const std::vector<Behaviours::BaseBehaviour*>& GK::Behaviours() {
    // Built on first use rather than in the constructor: the behaviours are made by name, and a
    // base-class constructor could never reach this list anyway.
    if (!keeperListBuilt_) {
        keeperListBuilt_ = true;
        ownBehaviours_ = BehaviourFactory::Build(PriorityList());
        keeperList_.reserve(ownBehaviours_.size());
        for (const auto& b : ownBehaviours_) {
            keeperList_.push_back(b.get());
            if (shield_ == nullptr) {
                shield_ = dynamic_cast<Behaviours::GKShieldBehaviour*>(b.get());
            }
        }
    }
    return keeperList_;
}

Behaviours::GKShieldBehaviour* GK::Shield() {
    Behaviours();
    return shield_;
}

void GK::Behave(const TickContext& tick) {
    ProcessMovement(tick.time, tick.deltaTime);
    PlayerBase::Behave(tick);
    if (tick.goalNet != nullptr) {
        UpdateSecureArea(*tick.goalNet);
    }
}

GroundRect GK::SecureArea(const GoalNet& goalNet) {
    const Vector3 goal = goalNet.Position();
    GroundRect area;
    area.x = goalNet.Direction().x > 0.0f ? goal.x : goal.x - SECURE_X_SIZE;
    area.y = goal.z - SECURE_Z_SIZE * 0.5f;
    area.width = SECURE_X_SIZE;
    area.height = SECURE_Z_SIZE;
    return area;
}

void GK::UpdateSecureArea(const GoalNet& goalNet) {
    secureAreaRect = SecureArea(goalNet);
    const Vector3 p = Position();
    canWeSecureTheBall = secureAreaRect.Contains(p.x, p.z);
}

Vector3 GK::GetFieldPosition(bool, Tactics::TeamBehaviour, int, int, const Vector3&, const PlayerBase*, float,
                             const GoalNet& goalNet, const GoalNet&) {
    return goalNet.Position() + goalNet.Direction();
}

bool GK::IsOnJump() const {
    return shield_ != nullptr && shield_->IsOnJump;
}

bool GK::OnBallTouch(float touchHeight, float impulse, Balls::Ball& ball) {
    const float now = Engine::Time::GameTime();
    if (now < nextBallTouch) {
        return false;
    }
    nextBallTouch = now + NEXT_BALL_TOUCH_OFFSET;

    const bool diving = IsOnJump();
    float powered = std::pow(impulse, GK_BALL_CONTROL_IMPULSE_POW);
    if (diving) {
        powered += ballHeightToImpactCurve.Evaluate(ball.Position().y) * BALL_HEIGHT_TO_IMPACT_MOD;
    }
    if (PlayerBase::OnBallTouch(touchHeight, powered, ball)) {
        return true;
    }
    if (!diving && ball.Position().y >= MIN_Y_FOR_REACT_BALL_MISS) {
        if (auto* controller = PlayerController()) {
            controller->SetAnimatorTrigger(PlayerAnimatorVariable::GKMiss);
        }
    }
    return false;
}

void GK::OnBallHold() {
    PlayerBase::OnBallHold();
    const Balls::Ball* ball = Balls::Ball::Current();
    const PlayerBase* lastHolder = ball != nullptr ? ball->LastHolder : nullptr;
    Engine::Log::Info("Ball hold {0}", canWeSecureTheBall ? "True" : "False");
    Engine::Log::Info("Last holder {0}",
                      lastHolder != nullptr ? Engine::ShortTypeName(typeid(*lastHolder)) : std::string());

    // Taking back the ball he dropped or is about to throw keeps the hold as it was.
    if (lastHolder == this) {
        return;
    }
    // A ball played back by a teammate, or caught outside the area, is never secured, whatever
    // an earlier hold left behind.
    if ((lastHolder != nullptr && lastHolder->team == team) || !canWeSecureTheBall) {
        IsGKUntouchable = false;
        return;
    }
    IsGKUntouchable = true;
    if (IsGoalKickHolder) {
        return;
    }
    LerpHands(1.0f);
    if (ball != nullptr && ball->Position().y < MAX_BALL_HEIGHT_FOR_LOW_SAVE && !IsOnJump()) {
        if (auto* controller = PlayerController()) {
            controller->SetAnimatorTrigger(PlayerAnimatorVariable::GKBallSave_Low);
        }
    }
}

void GK::OnBallRelease() {
    PlayerBase::OnBallRelease();
    LerpHands(0.0f);
    Engine::Log::Info("Ball released.");
}

void GK::LerpHands(float target) {
    const Engine::Object* b = body.Get();
    auto* animator =
        b != nullptr ? b->GetComponentInChildren<PlayerController::PlayerAnimator>(true) : nullptr;
    if (Graphics::IKController* hands = animator != nullptr ? animator->GKIKController() : nullptr) {
        hands->LerpTo(target);
    }
}

} // namespace Halvex::MatchEngine::Players::Positions
