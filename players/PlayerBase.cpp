/*
 * Runs one player of a match: it makes his body, keeps his per-tick facts up to date and chooses
 * which behaviour moves him. ShareTick stores the tick where the bound behaviours read it, so it
 * has to come before ProcessBehaviours. Behave refreshes offside, field progress, positioning
 * mistake and head look, and clears the act label that ProcessBehaviours then sets.
 * ProcessBehaviours either rests the player or passes to SelectAndAct, which runs forced
 * behaviours first, then the active one, then the first in the list that agrees to act. Movement
 * and animation go through the controller found on the body; without one the readings fall back to
 * neutral values and the commands do nothing.
 */
#include "players/PlayerBase.h"

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/StableSort.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Prefs.h"
#include "framework/engineoptions/EngineOptions_BallHitAnimations.h"
#include "framework/engineoptions/EngineSettings.h"
#include "framework/input/InputMobile.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/MatchPlayer.h"
#include "match/MatchTeam.h"
#include "match/Tuning.h"
#include "match/balls/Ball.h"
#include "players/PlayerBodyTemplate.h"
#include "players/behaviours/BaseBehaviour.h"
#include "players/playercontroller/PlayerAnimator.h"
#include "players/roles/BehaviourFactory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Halvex::MatchEngine::Players {

using Behaviours::BaseBehaviour;
using Engine::Vector3;

namespace {

// Has to match the name in BASE_BEHAVIOURS and the behaviour's type name, because
// ActivateBehaviour compares plain strings to notice the first short pass.
constexpr const char* SHORT_PASS_INPUT_BEHAVIOUR = "InputShortPassBehaviour";
using namespace Entries;
using PlayerController::MovementType;

/// What every field player weighs before his role's own list: the user's commands, the set
/// pieces, the waits while a keeper holds the ball and out of offside, then the holder's shots,
/// carries, crosses and passes from the boldest to the safest, and last the clearance.
constexpr BehaviourEntry BASE_BEHAVIOURS[] = {
    Plain("InputTackleBehaviour"),
    Plain("InputCrossBehaviour"),
    Plain("InputShortPassBehaviour"),
    Plain("InputThroughtPassBehaviour"),
    Plain("InputShootBehaviour"),
    Plain("InputBlockRestBehaviour"),
    Plain("ThrowInBehaviour"),
    Plain("CornerBehaviour"),
    Plain("KickOffBehaviour"),
    Plain("OurGKDegageBehaviour"),
    Plain("OpponentGKDegageBehaviour"),
    Plain("IsInOffsideBehaviour"),
    Plain("ChipShootingBehaviour"),
    Shooting(0.75f, 0.5f),
    RunForward(0.0f, RunForwardCurve::Wingman, BewareMod::SuperCareful, false, 0.0f, 0.4f,
               MovementType::Normal),
    RunForward(0.0f, RunForwardCurve::Wingman, BewareMod::Risky, false, 0.5f, 0.65f,
               MovementType::BestHeCanDo),
    Shooting(0.0f, 1.0f),
    Crossing(0.925f, 2.0f),
    Dribbling(RunForwardCurve::MostlyStraight),
    RunForward(0.5f, RunForwardCurve::EarlyToGoal, BewareMod::Careful, false, 0.0f, 1.0f,
               MovementType::BestHeCanDo),
    Shooting(0.0f, 1.25f),
    RunForward(0.7f, RunForwardCurve::EarlyToGoal, BewareMod::Normal, false, 0.0f, 1.0f,
               MovementType::BestHeCanDo),
    Shooting(0.0f, 1.5f),
    Crossing(0.8f, 1.0f),
    PassingInFront(0.8f, true, 5.0f),
    PassingUpTo(0.95f),
    Shooting(0.0f, 2.5f),
    Crossing(0.925f, 10.0f),
    Crossing(0.8f, 1.0f),
    Crossing(0.7f, 0.25f),
    Plain("CriticalSendBallToSafe"),
};

/// Whether the scan asks `b`: a holder's behaviour answers no at once for anyone the tick's ball
/// does not name its holder (the very test it makes first), so it is not asked then.
bool MayAct(const BaseBehaviour& b) {
    // Behaviours that are open to everyone are asked whatever the state of the ball.
    if (!b.IsOnlyForTheBallHolder()) {
        return true;
    }
    // With no ball in the tick, or a behaviour not yet bound to a player, nobody counts as the
    // holder. The null test on the player also stops a free ball, whose holder is null, from
    // matching an unbound behaviour.
    const Balls::Ball* ball = b.Tick().ball.Get();
    return ball != nullptr && b.Player() != nullptr && ball->HolderPlayer == b.Player();
}

/// The best positioning the mistake roll knows: at 99 the mistake is at most 2 units each way.
constexpr int MAX_POSITIONING_ROLL = 99;

} // namespace

// Construction -----------------------------------------------------------------------------------

PlayerBase::PlayerBase() : baseBehaviours_(CreateBaseBehaviours()) {}

// Delegates to the tagged constructor for card and body, then adds the base list. A caller of the
// tagged constructor gets no base list and has to fill baseBehaviours_ before the first call of
// Behaviours(), which merges the lists once.
PlayerBase::PlayerBase(GameTeam* gameTeam, std::shared_ptr<MatchPlayer> card,
                       std::shared_ptr<Engine::Material> kitMaterial)
    : PlayerBase(gameTeam, std::move(card), std::move(kitMaterial), WithoutBaseList{}) {
    baseBehaviours_ = CreateBaseBehaviours();
}

PlayerBase::PlayerBase(GameTeam* gameTeam, std::shared_ptr<MatchPlayer> card,
                       std::shared_ptr<Engine::Material> kitMaterial, WithoutBaseList)
    : team(gameTeam), matchPlayer(std::move(card)) {
    // A long list of pass candidates is sorted through a merge buffer: its room is made now.
    Engine::ReserveStableSort<ScoredPassTarget>(PASS_CANDIDATES);
    // The spin's blockers are first asked for in play, at a failed tackle.
    PlayerController::PlayerAnimator::RememberBlockers(spinBlockers);
    // The card's ratings are read once, here. A player without a card keeps the members' initial
    // values and is given shirt number 0 in CreateBody.
    if (matchPlayer) {
        IsGK = matchPlayer->IsGK();
        ActualReaction = matchPlayer->ActualReaction();
        ActualPassing = matchPlayer->ActualPassing();
        ActualLongBall = matchPlayer->ActualLongBall();
    }
    CreateBody(std::move(kitMaterial));
}

// Defined here because the unique_ptr members need the complete BaseBehaviour type to delete their
// objects. The scene body is not destroyed here: call Dispose first, as the body's collision
// callback holds a raw pointer to this player.
PlayerBase::~PlayerBase() = default;

// Each call builds new objects, so no two players share the state of a behaviour.
std::vector<std::unique_ptr<BaseBehaviour>> PlayerBase::CreateBaseBehaviours() {
    return BehaviourFactory::Build(BASE_BEHAVIOURS);
}

// The span views an array with static storage, so it stays valid for the whole run.
std::span<const BehaviourEntry> PlayerBase::BaseBehaviourEntries() {
    return BASE_BEHAVIOURS;
}

// A failure on the way is logged and leaves both body and controller_ empty. The player then still
// exists, and the other methods allow for the missing controller.
void PlayerBase::CreateBody(std::shared_ptr<Engine::Material> kitMaterial) {
    const PlayerBodyTemplate* holder = PlayerBodyTemplate::Current();
    if (holder == nullptr || holder->PlayerController.Empty()) {
        Engine::Log::Error(
            "[PlayerBase] Singletons/PlayerBodyTemplate names no body template; the player has "
            "no body");
        return;
    }
    Engine::Object* instance =
        Engine::Instantiate(holder->PlayerController.key, Vector3(0.0f), Engine::IDENTITY_ROTATION);
    PlayerController::IPlayerController* controller =
        instance != nullptr ? instance->GetComponent<PlayerController::IPlayerController>() : nullptr;
    if (controller == nullptr) {
        Engine::Log::Error("[PlayerBase] The body template {0} has no player controller",
                           holder->PlayerController.key);
        // The copy has already been placed in the scene, and nothing would refer to it after the
        // return.
        if (instance != nullptr) {
            Engine::Destroy(instance);
        }
        return;
    }
    // Both references are set before SetPlayer receives this player, so a reading made through him
    // from there already finds his body.
    controller_ = Engine::Ref<PlayerController::IPlayerController>(controller);
    body = Engine::Ref<Engine::Object>(&controller->SceneObject());
    // This runs inside the base constructor: a virtual call made through *this from here reaches
    // PlayerBase's version, not a subclass's.
    controller->SetPlayer(matchPlayer ? matchPlayer->Number : 0, *this, std::move(kitMaterial));
    controller->SetCollisionEnterEvent(
        [this](const Engine::Physics::Collision& collision) { OnBodyCollision(collision); });
    // The body starts with physics off; whoever brings the player into play has to switch it on.
    controller->SetPhysicsEnabled(false);
}

// The callback goes first because it captures this player, and no collision may reach him after he
// is disposed of. The references are reset at the end, so a second call finds nothing to do.
void PlayerBase::Dispose() {
    if (auto* controller = PlayerController()) {
        controller->SetCollisionEnterEvent({});
    }
    if (Engine::Object* b = body.Get()) {
        Engine::Destroy(b);
    }
    body.Reset();
    controller_.Reset();
}

// Looks like a plain bool assignment at the call site, but passes the value on to the controller
// each time, even when it has not changed.
PlayerBase::OffsideFlag& PlayerBase::OffsideFlag::operator=(bool value) {
    value_ = value;
    if (PlayerController::IPlayerController* controller = owner_.PlayerController()) {
        controller->SetOffside(value);
    }
    return *this;
}

// Readings of the body ---------------------------------------------------------------------------

Engine::Quaternion PlayerBase::Rotation() const {
    // The controller's rotation comes first, then the transform of a body without a controller,
    // then identity, so callers get a usable rotation in each case.
    if (const auto* controller = PlayerController()) {
        return controller->Rotation();
    }
    const Engine::Object* b = body.Get();
    return b != nullptr ? b->GetTransform().Rotation() : Engine::IDENTITY_ROTATION;
}

Vector3 PlayerBase::Direction() const {
    const auto* controller = PlayerController();
    return controller != nullptr ? controller->Direction() : Vector3(0.0f);
}

float PlayerBase::MoveSpeed() const {
    const auto* controller = PlayerController();
    return controller != nullptr ? controller->MoveSpeed() : 0.0f;
}

float PlayerBase::TargetMoveSpeed() const {
    const auto* controller = PlayerController();
    return controller != nullptr ? controller->TargetMoveSpeed() : 0.0f;
}

Vector3 PlayerBase::Velocity() const {
    // The controller's velocity is its direction times its speed: direction (1, 0, 0) at speed 6
    // gives (6, 0, 0). The rigid body is asked only when there is no controller.
    if (const auto* controller = PlayerController()) {
        return controller->Direction() * controller->MoveSpeed();
    }
    const Engine::Object* b = body.Get();
    const Engine::Physics::RigidBody* rigidBody =
        b != nullptr ? b->GetComponent<Engine::Physics::RigidBody>() : nullptr;
    return rigidBody != nullptr ? rigidBody->Velocity() : Vector3(0.0f);
}

bool PlayerBase::IsPhysicsEnabled() const {
    const auto* controller = PlayerController();
    return controller != nullptr && controller->IsPhysicsEnabled();
}

void PlayerBase::SetPosition(const Vector3& p) {
    // With a controller the jump has to go through it; the transform is written directly only for
    // a body that has none.
    if (auto* controller = PlayerController()) {
        controller->SetInstantPosition(p);
    } else if (Engine::Object* b = body.Get()) {
        b->GetTransform().SetPosition(p);
    }
}

bool PlayerBase::DebuggerEnabled() const {
    const auto* controller = PlayerController();
    return controller != nullptr && controller->IsDebuggerEnabled();
}

// Behaviours -------------------------------------------------------------------------------------

std::vector<std::unique_ptr<BaseBehaviour>> PlayerBase::PrivateBehaviours() {
    return {};
}

// Merges the lists at the first call and not in the constructor, where a subclass's
// PrivateBehaviours could not be reached yet. Base entries come before private ones, and that
// order is the priority SelectAndAct uses. The result holds raw pointers into the two owning
// vectors, so their elements must live as long as the list is used.
const std::vector<BaseBehaviour*>& PlayerBase::Behaviours() {
    if (!behavioursBuilt_) {
        // Set before PrivateBehaviours is called, so a nested call of Behaviours() from there
        // returns the unfinished list and does not recurse.
        behavioursBuilt_ = true;
        privateBehaviours_ = PrivateBehaviours();
        m_behaviours.reserve(baseBehaviours_.size() + privateBehaviours_.size());
        for (const auto& b : baseBehaviours_) {
            m_behaviours.push_back(b.get());
        }
        for (const auto& b : privateBehaviours_) {
            m_behaviours.push_back(b.get());
        }
    }
    return m_behaviours;
}

void PlayerBase::ShareTick(const TickContext& tick) {
    sharedTick_.Store(tick);
    const std::vector<BaseBehaviour*>& list = Behaviours();
    // Binding hands over this player and sharedTick_ once per list; on later ticks the Store above
    // is enough. The behaviours are tied to these addresses, so a player must not be moved in
    // memory after his first tick.
    if (list.data() != boundList_ || list.size() != boundCount_) {
        for (BaseBehaviour* b : list) {
            b->Bind(this, sharedTick_);
            // The names that activation by name and the log lines read are made (and kept)
            // now, at the first tick before play, not at their first use in play.
            (void)b->TypeName();
        }
        (void)Engine::ShortTypeName(typeid(*this));
        boundList_ = list.data();
        boundCount_ = list.size();
    }
}

float PlayerBase::SkipRate() const {
    // Without a team there is no difficulty level to look up, and no tick is skipped.
    if (team == nullptr || !team->Team) {
        return 0.0f;
    }
    // A level outside the table (a stored setting out of range) skips nothing, as the best does.
    auto it = difficultySkipRate.find(team->Team->AILevel);
    return it != difficultySkipRate.end() ? it->second : 0.0f;
}

void PlayerBase::TraceSelection(std::string_view pattern, const BaseBehaviour& behaviour) const {
    if (DebuggerEnabled()) {
        Engine::Log::Info(pattern, behaviour.TypeName());
    }
}

bool PlayerBase::MayRestThisTick(float time) {
    const BaseBehaviour* active = ActiveBehaviour;
    // The holder and a player under the user's control act every tick, as does one whose active
    // behaviour does not allow rest.
    if (active == nullptr || !active->MayRest() || IsHoldingBall || isInputControlled) {
        return false;
    }
    // The same test as in SelectAndAct. A negative NextBehaviour means that no new weighing is
    // scheduled.
    if (NextBehaviour >= 0.0f && NextBehaviour < time) {
        return false; // the list is weighed again this tick
    }
    return !AnyForced();
}

// Answers from a counter instead of scanning the list. Each ForceBehaviour flag is attached to
// forcedCount_ once per list and keeps the count as it changes.
bool PlayerBase::AnyForced() {
    const std::vector<BaseBehaviour*>& list = Behaviours();
    if (list.data() != countedList_ || list.size() != countedSize_) {
        for (BaseBehaviour* b : list) {
            b->ForceBehaviour.CountOn(&forcedCount_);
        }
        countedList_ = list.data();
        countedSize_ = list.size();
    }
    return forcedCount_ > 0;
}

int PlayerBase::RestTicks() const {
    const Balls::Ball* ball = sharedTick_.ball.Get();
    if (ball == nullptr) {
        return 1;
    }
    const Vector3 at = Position();
    const Vector3 ballAt = ball->Position();
    const float dx = at.x - ballAt.x;
    const float dz = at.z - ballAt.z;
    // Squares are compared to save the root, and height is left out: 30 along x and 40 along z
    // give 2500, a distance of 50. Exactly FAR_FROM_PLAY still counts as near.
    return dx * dx + dz * dz > FAR_FROM_PLAY * FAR_FROM_PLAY ? FAR_REST_TICKS : 1;
}

void PlayerBase::ProcessBehaviours(float time) {
    // A walk that follows the play smoothly acts every other tick (half the players' work of
    // most ticks), and far from the ball, where the play moves him little, only every third:
    // the ticks it rests are added to the next one's delta, so it covers the same ground and
    // turn. It rests only when nothing else could take the player this tick.
    const std::uint64_t frame = Engine::Time::FrameCount();
    // Carried only into the very next tick (a frame later, or the same frame when the ticks
    // are driven by hand); a player held still meanwhile starts afresh.
    if (restStreak_ > 0 && frame - restFrame_ > 1) {
        restStreak_ = 0;
        restedDelta_ = 0.0f;
    }
    // Every streak may take its first rest: how far the ball is matters only to a longer one.
    if ((restStreak_ == 0 || restStreak_ < RestTicks()) && MayRestThisTick(time)) {
        // Near the ball RestTicks is 1, so the first tick rests and raises the streak to 1; on the
        // next tick 1 < 1 fails and he acts.
        ++restStreak_;
        restFrame_ = frame;
        restedDelta_ += sharedTick_.deltaTime;
        // Behave has cleared the label, so the one from his last acting tick is put back and
        // traces do not flicker on rests.
        CurrentAct = restedAct_;
        return;
    }
    // Puts the tick's own delta back when the function ends, so later readers of sharedTick_ do
    // not see the enlarged one. With ticks of 0.02, a rest followed by an act gives the behaviours
    // 0.04, and then the value returns to 0.02.
    struct CarriedDelta {
        Behaviours::BehaviourContext& tick;
        float own;
        ~CarriedDelta() { tick.deltaTime = own; }
    } restore{sharedTick_, sharedTick_.deltaTime};
    if (restStreak_ > 0) {
        sharedTick_.deltaTime += restedDelta_;
    }
    restStreak_ = 0;
    restedDelta_ = 0.0f;
    SelectAndAct(time);
    // Only a behaviour that may rest can lead to a rest, so only its label is kept for one.
    if (ActiveBehaviour != nullptr && ActiveBehaviour->MayRest()) {
        restedAct_ = CurrentAct;
    }
}

void PlayerBase::SelectAndAct(float time) {
    if (const auto* controller = PlayerController()) {
        const auto& animations = Tuning::CurrentOrDefaults<EngineOptions::EngineOptions_BallHitAnimations>();
        const auto& blockers = animations.BlockBehavioursWhenThisClipsAreaPlaying;
        // The return leaves ActiveBehaviour and its timer as they are, so the choice carries on
        // once the clip no longer blocks.
        if (!blockers.empty() && controller->IsAnimationABlocker(blockers)) {
            return;
        }
    }

    // Drawn before the rate is looked at, so the number of random draws does not depend on the
    // difficulty. A rate of 25 skips on rolls 0 to 24 and acts from 25 up; a rate of 0 lets each
    // roll through.
    const int roll = Engine::Random::Range(0, 100);
    if (SkipRate() > static_cast<float>(roll)) {
        return;
    }

    const std::vector<BaseBehaviour*>& list = Behaviours();
    if (AnyForced()) {
        // All forced behaviours run in list order, not just the first, and ActiveBehaviour is left
        // unchanged by the loop itself.
        for (BaseBehaviour* b : list) {
            if (!b->ForceBehaviour) {
                continue;
            }
            TraceSelection("[ProcessBehaviours] Forced behaviour => {0}", *b);
            // A forced behaviour that no longer acts lets the player go; otherwise nothing but
            // a reset would ever free him.
            if (!b->Behave(b == ActiveBehaviour)) {
                b->ForceBehaviour = false;
            }
        }
        // Normal selection waits for a later tick even if the last forced flag was cleared just
        // now.
        return;
    }

    // Once the time set at the last choice has passed, the active behaviour loses its hold and the
    // scan below starts from the top, so a bolder entry can take over. Before that it keeps
    // running without competition.
    if (NextBehaviour >= 0.0f && NextBehaviour < time) {
        ActiveBehaviour = nullptr;
    } else if (ActiveBehaviour != nullptr) {
        TraceSelection("[ProcessBehaviours] Active behaviour => {0}", *ActiveBehaviour);
        // A refusal frees the player, but the list is weighed on a later tick, not in this one.
        if (!ActiveBehaviour->Behave(true)) {
            ActiveBehaviour = nullptr;
        }
        return;
    }

    // Behave both tests and acts, so the first entry that returns true has already done its work
    // and ends the scan. Moving an entry in the list therefore changes how the player decides.
    // When none agrees, ActiveBehaviour stays null and the next selection scans again.
    for (BaseBehaviour* b : list) {
        const bool isAlreadyActive = b == ActiveBehaviour;
        if (MayAct(*b) && b->Behave(isAlreadyActive)) {
            ActiveBehaviour = b;
            NextBehaviour = time + BEHAVIOUR_CHANGE_OFFSET_AS_SECONDS;
            TraceSelection("[ProcessBehaviours] Active behaviour changed to => {0}", *b);
            return;
        }
        if (isAlreadyActive) {
            Engine::Log::Info("[ProcessBehaviours] Active behaviour reset (was => {0})", b->TypeName());
            ActiveBehaviour = nullptr;
        }
    }
}

void PlayerBase::ActivateBehaviour(std::string_view behaviourName) {
    const std::vector<BaseBehaviour*>& list = Behaviours();
    if (list.empty()) {
        return;
    }
    Engine::Log::Info("Activate behaviour {0}", behaviourName);
    if (behaviourName == SHORT_PASS_INPUT_BEHAVIOUR) {
        // The first short pass ends the pass tutorial; saved at once so it does not come back.
        Engine::Log::Info("chalana");
        Input::InputMobile::TurnbtnTutStateON();
        Engine::Prefs::SetInt(Input::InputMobile::TUT_FINISHED_KEY, 1);
        Engine::Prefs::Save();
    }
    // The name is compared with the type name, and the first match in list order wins; this
    // matters where the list holds one type several times with different settings.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const BaseBehaviour* b) { return b->TypeName() == behaviourName; });
    if (it == list.end()) {
        Engine::Log::Info("Activate behaviour {0} but not found in behaviour list.", behaviourName);
        return;
    }
    ActiveBehaviour = *it;
    // Switches the timer off, so the behaviour runs until its own Behave returns false, a forced
    // one steps in or a reset clears it.
    NextBehaviour = -1.0f;
}

// Clears the forced flags as well as the active choice, because SelectAndAct would otherwise go on
// serving a forced behaviour before anything else. The next selection weighs the full list.
void PlayerBase::ResetBehaviours() {
    for (BaseBehaviour* b : Behaviours()) {
        b->ForceBehaviour = false;
    }
    ActiveBehaviour = nullptr;
    NextBehaviour = 0.0f;
}

// Upkeep -----------------------------------------------------------------------------------------

void PlayerBase::Behave(const TickContext& tick) {
    // Nothing below moves him: his place is read once.
    const Vector3 position = Position();
    if (tick.targetGoalNet != nullptr) {
        // When goalsRead is set, the tick already carries the goal's position and the net is not
        // asked again.
        TargetGoalNet = tick.goalsRead ? tick.targetGoalPosition : tick.targetGoalNet->Position();
        IsInOffside = IsBeyondOffsideLine(position.x, TargetGoalNet.x, tick.offsideLine);
    }
    // The holder keeps his last mistake; a new one is drawn only while he is without the ball.
    if (!IsHoldingBall) {
        RandomizePositioningMistake(tick.time);
    }
    if (tick.goalNet != nullptr) {
        toGoalXDirection = tick.goalsRead ? tick.goalDirectionX : tick.goalNet->Direction().x;
    }
    if (tick.fieldEndX > 0) {
        const float x = position.x;
        const float fieldEndX = static_cast<float>(tick.fieldEndX);
        // Share of the field covered towards the goal he attacks: on a field of 100 with x at 30
        // it is 0.3 when he plays towards larger x and 0.7 the other way. The direction has to be
        // refreshed first, as above, and the test on fieldEndX prevents a division by zero.
        PlayerFieldProgress = (toGoalXDirection > 0.0f ? x : fieldEndX - x) / fieldEndX;
    }
    // Anything that sets a label has to run after this line in the tick, or its label is lost.
    CurrentAct = Enums::Acts::Nothing;
    isInputControlled = tick.isInputControlled;
    if (ballHitAnimationEvent != BallHitAnimationEvent::None) { // the clock is read only for a pending kick
        DropStaleKick(Engine::Time::GameTime());
    }

    if (auto* controller = PlayerController()) {
        controller->Up(tick.deltaTime, tick.matchStatus, tick.ball);
        // The holder, or anyone when there is no ball, looks at a point 10 units ahead and 2 up;
        // the others look at the ball. The chaser while attacking, or the marked opponent
        // otherwise, then takes precedence over either.
        Vector3 headTarget = IsHoldingBall || tick.ball == nullptr
                                 ? Position() + controller->Forward() * 10.0f + Vector3(0.0f, 2.0f, 0.0f)
                                 : tick.ball->Position();
        if (tick.teamBehaviour == Tactics::TeamBehaviour::Attacking) {
            if (chaserTarget != nullptr) {
                headTarget = chaserTarget->Position();
            }
        } else if (MarkingTarget != nullptr) {
            headTarget = MarkingTarget->Position();
        }
        controller->SetHeadLook(tick.deltaTime, headTarget, 1.0f);
    }
    // Valid for one upkeep: whoever wants him to look at a chaser has to set it again before the
    // next call.
    chaserTarget = nullptr;
}

void PlayerBase::RandomizePositioningMistake(float time) {
    if (nextPositionMistakeCalculation > time || !matchPlayer) {
        return;
    }
    const auto& settings = Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>();
    nextPositionMistakeCalculation = time + settings.PositioningMistakeUpdateInPerSeconds;
    // A card rating beyond 0..99 would invert the draw's range.
    const int positioning = std::clamp(matchPlayer->ActualPositioning(), 0, MAX_POSITIONING_ROLL);
    // The better the rating, the narrower the error. With positioning 60 the first draw may give
    // 80, and the two offsets then lie between -21 and 21 before the modifier; a draw of 99 leaves
    // -2 to 2.
    const int b = Engine::Random::Range(positioning, MAX_POSITIONING_ROLL + 1);
    const int c = Engine::Random::Range(b - 101, 101 - b);
    const int d = Engine::Random::Range(b - 101, 101 - b);
    PositioningMistake = Vector3(static_cast<float>(c) * settings.PositioningMistakeModifier, 0.0f,
                                 static_cast<float>(d) * settings.PositioningMistakeModifier);
}

bool PlayerBase::IsBeyondOffsideLine(float x, float targetGoalX, float offsideLine) {
    // Distances to the goal make one test serve both directions of play. With the goal at 100 and
    // the line at 70, x = 75 gives 25 < 30 and is offside, while x = 70 is level and is not.
    return std::fabs(targetGoalX - x) < std::fabs(targetGoalX - offsideLine);
}

std::pair<bool, float> PlayerBase::IsPositionOffside(const Vector3& position, const GoalNet& targetGoalNet,
                                                     float offsideLine) {
    const bool offside = IsBeyondOffsideLine(position.x, targetGoalNet.Position().x, offsideLine);
    // The second value is the x to fall back to, filled in whether he is offside or not. With the
    // line at 70 and a goal direction of -1 it is 69.
    return {offside, offsideLine + targetGoalNet.Direction().x};
}

Vector3 PlayerBase::CorrectFieldPosition(const Vector3& tacticSpot, int fieldEndX, int fieldEndY,
                                         float offsideLine, const GoalNet& targetGoalNet) const {
    // The goal's direction is read only for a spot that has to go back behind the line.
    const bool offside =
        IsBeyondOffsideLine(tacticSpot.x + toGoalXDirection, targetGoalNet.Position().x, offsideLine);
    // The test above looks one step ahead towards the goal: with the goal at 100, the line at 70
    // and a step of 1, a spot at 69.5 is tested as 70.5 and pulled back to 69 for a goal direction
    // of -1. The positioning mistake is added after that.
    const float x =
        (offside ? offsideLine + targetGoalNet.Direction().x : tacticSpot.x) + PositioningMistake.x;
    // Clamping comes last, so the mistake cannot push the spot off the field. fieldEndY limits z,
    // the field's second ground axis; height is not clamped.
    return Vector3(Engine::Clamp(x, 0.0f, static_cast<float>(fieldEndX)), tacticSpot.y + PositioningMistake.y,
                   Engine::Clamp(tacticSpot.z + PositioningMistake.z, 0.0f, static_cast<float>(fieldEndY)));
}

// Ball -------------------------------------------------------------------------------------------

void PlayerBase::OnBallHold() {
    IsHoldingBall = true;
    ballHoldTime = Engine::Time::GameTime();
    // With the timer at zero and no active or forced behaviour left, what he was doing without the
    // ball is dropped and the next selection weighs the full list as holder.
    NextBehaviour = 0.0f;
    for (BaseBehaviour* b : Behaviours()) {
        b->ForceBehaviour = false;
    }
    ActiveBehaviour = nullptr;
}

void PlayerBase::OnBallRelease() {
    // The active behaviour is not touched here; it ends through its own answer or the timer.
    IsHoldingBall = false;
}

void PlayerBase::FocusToBall(float deltaTime, Balls::Ball& ball) {
    // The holder and a player running behind the line keep the facing their own movement gives
    // them.
    if (IsHoldingBall || IsRunningBehindTheDefenseLine) {
        return;
    }
    // Nobody asks whether he faces the ball yet: the body turns without measuring it.
    if (auto* controller = PlayerController()) {
        controller->TurnTo(deltaTime, ball.Position() - Position());
    }
}

// Movement ---------------------------------------------------------------------------------------

bool PlayerBase::MoveTo(float deltaTime, const Vector3& to, bool faceTowards,
                        PlayerController::MovementType movementType) {
    auto* controller = PlayerController();
    // A player without a controller answers false, which callers cannot tell from the controller's
    // own false.
    return controller != nullptr && controller->MoveTo(deltaTime, to, faceTowards, movementType);
}

bool PlayerBase::LookTo(float deltaTime, const Vector3& to) {
    auto* controller = PlayerController();
    return controller != nullptr && controller->LookTo(deltaTime, to);
}

void PlayerBase::Stop(float deltaTime) {
    if (auto* controller = PlayerController()) {
        controller->Stop(deltaTime);
    }
}

void PlayerBase::ProcessMovement(float time, float deltaTime) {
    if (auto* controller = PlayerController()) {
        controller->ProcessMovement(time, deltaTime);
    }
}

void PlayerBase::InstantStop() {
    // The infinite delta asks the controller for the whole slowing down in one call; the animation
    // is zeroed separately afterwards.
    Stop(std::numeric_limits<float>::infinity());
    StopMovementAnimation();
}

void PlayerBase::StopMovementAnimation() {
    // The player's own copies are cleared together with the controller's values, so both agree
    // that he stands still.
    animatorHorizontal = 0.0f;
    animatorVertical = 0.0f;
    if (auto* controller = PlayerController()) {
        controller->SetMovementAnimation(0.0f, 0.0f);
    }
}

} // namespace Halvex::MatchEngine::Players
