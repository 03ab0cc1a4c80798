#include "players/behaviours/input/AbstractInputPassBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "framework/engineoptions/EngineSettings.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/Tuning.h"
#include "match/balls/Ball.h"

#include <algorithm>
#include <cmath>

namespace Halvex::MatchEngine::Players::Behaviours {

using Engine::Vector3;

namespace {

const Vector3 UP(0.0f, 1.0f, 0.0f);

/// The option of `positions` the user may play as `type`: the highest priority, the first of
/// equals. Null when none qualifies.
const PlayerBase::PassPosition* BestUserOption(const std::vector<PlayerBase::PassPosition>& positions,
                                               PassType type) {
    const PlayerBase::PassPosition* best = nullptr;
    for (const PlayerBase::PassPosition& option : positions) {
        if (!option.enableUserInput ||
            std::find(option.passTypes.begin(), option.passTypes.end(), type) == option.passTypes.end()) {
            continue;
        }
        if (best == nullptr || option.priority > best->priority) {
            best = &option;
        }
    }
    return best;
}

} // namespace

PlayerBase::PassTarget AbstractInputPassBehaviour::FindReceiver(PlayerBase& player, const Vector3& direction,
                                                                std::span<PlayerBase* const> teammates,
                                                                PassType type) {
    // The cone widens from 5° by 5° while its half angle stays below 180°, and each step takes
    // the teammate with the smallest angle inside it. So the first teammate found is the one
    // nearest the stick's direction, once the cone passes him; if he has no option, every later
    // step finds him again. That is: the nearest teammate strictly inside the widest cone.
    float widest = START_ANGLE;
    while (widest + INCLUDE_ANGLE < MAX_HALF_ANGLE) {
        widest += INCLUDE_ANGLE;
    }
    const Vector3 origin = player.Position();
    PlayerBase* nearest = nullptr;
    float nearestAngle = 0.0f;
    for (PlayerBase* teammate : teammates) {
        if (teammate == nullptr || teammate == &player) {
            continue;
        }
        const float angle =
            std::fabs(Engine::SignedAngle(direction, Engine::Normalized(teammate->Position() - origin), UP));
        if (angle < widest && (nearest == nullptr || angle < nearestAngle)) {
            nearest = teammate;
            nearestAngle = angle;
        }
    }
    if (nearest == nullptr) {
        return {};
    }
    // Too many enabled options give no positions at all: no option, as for an empty list.
    const std::optional<std::vector<PlayerBase::PassPosition>> positions = player.FindPassPositions(*nearest);
    if (!positions) {
        return {};
    }
    const PlayerBase::PassPosition* option = BestUserOption(*positions, type);
    if (option == nullptr) {
        return {};
    }
    const auto& settings = Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>();
    PlayerBase* receiver = option->receiver != nullptr ? option->receiver : nearest;
    const float turn =
        std::fabs(Engine::SignedAngle(receiver->Position() - origin, option->position - origin, UP));
    const float power = settings.PassPowerByPassAngleCurve.Evaluate(turn) *
                        settings.PassPowerByAngledPassDistanceCurve.Evaluate(Engine::Distance(origin, option->position));
    const PassType recorded = option->passTypes.empty() ? type : option->passTypes.front();
    return PlayerBase::PassTarget(recorded, option->optionName, option->position, receiver, power);
}

Vector3 AbstractInputPassBehaviour::CornerAimPoint(const Vector3& targetGoal, const Vector3& goalDirection,
                                                   const Engine::Vector2& draw, const Vector3& kickerPosition,
                                                   std::span<PlayerBase* const> teammates) {
    Vector3 aim = targetGoal - CORNER_TO_PENALTY_BOX * goalDirection + Vector3(draw.x, 0.0f, draw.y);
    const PlayerBase* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const PlayerBase* mate : teammates) {
        if (mate == nullptr) {
            continue;
        }
        const float d = Engine::Distance(mate->Position(), aim);
        if (nearest == nullptr || d < nearestDistance) {
            nearest = mate;
            nearestDistance = d;
        }
    }
    if (nearest == nullptr) {
        return aim;
    }
    const Vector3 mate = nearest->Position();
    aim += (mate - aim) * CORNER_TO_TARGET;
    aim += Engine::Normalized(mate - kickerPosition) * CORNER_DIRECTION_MULTIPLIER;
    return aim;
}

void AbstractInputPassBehaviour::Corner(PlayerBase& player) {
    const float along = Engine::Random::Range(-CORNER_cornerBox.x, CORNER_cornerBox.x);
    const float across = Engine::Random::Range(-CORNER_cornerBox.y, CORNER_cornerBox.y);
    const GoalNet* goal = Tick().targetGoalNet.Get();
    const Vector3 goalPosition = goal != nullptr ? goal->Position() : player.TargetGoalNet;
    cornerTarget = CornerAimPoint(goalPosition, player.GoalDirection(), Engine::Vector2(along, across),
                                  player.Position(), Tick().teammates);
    if (player.Cross(cornerTarget)) {
        // The attackers are sent after the ball once it leaves the foot: an unconditional chase
        // started while the kicker still holds it would end at once.
        player.chasersAfterKick.clear();
        for (PlayerBase* mate : Tick().teammates) {
            if (mate != nullptr && mate->PlayerFieldProgress > CORNER_CHASE_FIELD_PROGRESS) {
                player.chasersAfterKick.push_back(mate);
            }
        }
    }
}

bool AbstractInputPassBehaviour::Behave(bool isAlreadyActive) {
    if (!isTriggered_ && !isAlreadyActive) {
        return false;
    }
    PlayerBase* self = Player();
    if (self == nullptr || !Tick().isInputControlled) {
        isTriggered_ = false;
        passTarget = {};
        return false;
    }
    PlayerBase& player = *self;
    isTriggered_ = false;
    const Balls::Ball* b = Tick().ball.Get();
    if (b == nullptr || b->HolderPlayer != &player) {
        // A pass chosen before the ball was lost is stale: the next press searches afresh.
        passTarget = {};
        return false;
    }
    if (player.IsCornerHolder) {
        Corner(player);
        return true;
    }
    if (!passTarget.IsValid()) {
        passTarget = FindReceiver(player, InputDirection, Tick().teammates, passType());
        if (!passTarget.IsValid()) {
            return false;
        }
        Engine::Log::Info("[InputPassBehaviour] OptionName: {0}", passTarget.optionName);
        const Engine::Object* receiverBody =
            passTarget.actualTarget != nullptr ? passTarget.actualTarget->body.Get() : nullptr;
        Engine::Log::Info("[InputPassBehaviour] {0} {1} {2} {3} ({4})", Engine::EnumName(passTarget.passType),
                          passTarget.optionName, passTarget.position, passTarget.passPower,
                          receiverBody != nullptr ? receiverBody->Name() : std::string());
    }
    if (!isAlreadyActive) {
        return false;
    }
    player.CurrentAct = Enums::Acts::InputPass;
    if (player.team != nullptr) {
        player.team->KeepPlayerBehavioursForAShortTime();
    }
    player.Stop(Tick().deltaTime);
    if (!player.LookTo(Tick().deltaTime, passTarget.position - player.Position())) {
        return true;
    }
    player.PassingTarget = passTarget.actualTarget;
    // The behaviour's own kind decides the kick; the option's first kind is only recorded.
    if (passType() == PassType::LongPass) {
        const Vector3 d = passTarget.position - player.Position();
        const float a = Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>()
                            .CrossTargetAdditionNormalByDistance.Evaluate(Engine::Magnitude(d));
        player.Cross(passTarget.position + Engine::Normalized(d) * a * passTarget.passPower);
    } else {
        player.Pass(passTarget.position, player.SpeedModForPassing() * passTarget.passPower);
    }
    passTarget = {};
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
