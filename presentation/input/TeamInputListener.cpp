/*
 * Turns input actions and the state of the ball into the conduct of one controlled footballer. The
 * action handlers run on callbacks and either store the stick as a world direction or trigger an
 * input behaviour on the player. Update then works through the frame in a fixed order: it drops a
 * player who has left the side, settles pause and sprint, picks or switches the player, hands the
 * direction to his behaviours, moves him and places the arrow. Handlers and Update meet in
 * m_ActivePlayer and direction, so a switch also changes whom the next press reaches. While an
 * input behaviour is active, the stick aims it but does not move the player.
 */
#include "presentation/input/TeamInputListener.h"

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputControl.h"
#include "engine/input/PlayerInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "framework/events/EventManager.h"
#include "framework/input/GameInput.h"
#include "framework/events/MatchEvents.h"
#include "match/GameTeam.h"
#include "match/MatchManager.h"
#include "match/MatchPause.h"
#include "match/MatchStatus.h"
#include "match/MatchTeam.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"
#include "players/behaviours/chasing/BallChasingBehaviour.h"
#include "players/behaviours/chasing/BallChasingWithoutCondition.h"
#include "players/behaviours/chasing/TryToTackleBehaviour.h"
#include "players/behaviours/input/IInputBehaviour.h"
#include "players/behaviours/input/InputCrossBehaviour.h"
#include "players/behaviours/input/InputShootBehaviour.h"
#include "players/behaviours/input/InputShortPassBehaviour.h"
#include "players/behaviours/input/InputTackleBehaviour.h"
#include "players/behaviours/input/InputThroughtPassBehaviour.h"
#include "players/playercontroller/CodeBasedController.h"
#include "presentation/camera/CameraSystem.h"
#include "presentation/camera/MainCamera.h"
#include "presentation/input/SprintButtonUI.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Halvex::MatchEngine::UserInput {

using Engine::Vector2;
using Engine::Vector3;
using Halvex::Events::EventManager;
using Players::PlayerBase;
using Players::Behaviours::BaseBehaviour;
using Players::Behaviours::IInputBehaviour;
using Players::PlayerController::MovementType;

namespace {

const Vector3 UP(0.0f, 1.0f, 0.0f);
const Vector3 FORWARD(0.0f, 0.0f, 1.0f);

// A null behaviour casts to null, so a player with nothing active counts as free: the stick moves
// him and a press may start an input behaviour.
bool IsInputBehaviour(const BaseBehaviour* behaviour) {
    return dynamic_cast<const IInputBehaviour*>(behaviour) != nullptr;
}

Balls::Ball* MatchBall() {
    MatchManager* manager = MatchManager::Current();
    return manager != nullptr ? manager->ball.Get() : nullptr;
}

// The match's own camera comes first, and the engine's main camera stands in when there is none.
// PlaceArrow still tests the result for null.
Engine::Camera* ScreenCamera() {
    if (Cameras::MainCamera* main = Cameras::MainCamera::Current()) {
        if (Engine::Camera* camera = main->Camera()) {
            return camera;
        }
    }
    return Engine::Camera::Main();
}

/// The smallest n >= 0 for which start + n·step leaves [lo, hi] along one axis; infinity when
/// the step never leaves it.
float StepsToLeave(float start, float step, float lo, float hi) {
    // A start already outside needs no step, so an off-screen ball keeps the arrow at the ball's
    // own point.
    if (start < lo || start > hi) {
        return 0.0f;
    }
    if (step > 0.0f) {
        // Floor plus one gives the first whole step strictly past the edge, even when a step lands
        // exactly on it: from 900 with step 0.5 and hi 950, step 100 lands on 950, which is still
        // inside, so the result is 101.
        return std::floor((hi - start) / step) + 1.0f;
    }
    if (step < 0.0f) {
        return std::floor((start - lo) / -step) + 1.0f;
    }
    return std::numeric_limits<float>::infinity();
}

// Gives null for no player and for a controller of another kind, so callers skip the selection
// mark instead of testing both cases themselves.
Players::PlayerController::CodeBasedController* BodyOf(PlayerBase* player) {
    return player != nullptr
               ? dynamic_cast<Players::PlayerController::CodeBasedController*>(player->PlayerController())
               : nullptr;
}

} // namespace

// The registrations and subscriptions are bound to this object, so they must be undone before it
// dies; Clear does that, and the destructor calls it.
TeamInputListener::TeamInputListener(int playerIndex, GameTeam& team)
    : InputListener(Halvex::Input::GameInput::MATCH_ENGINE_MAP, playerIndex),
      gameTeam(Engine::Ref<GameTeam>(&team)) {
    // If the template gives no object, or one without a child, the follower stays empty and
    // PlaceArrow returns early; input works the same without an arrow.
    if (Engine::Object* pointer = Engine::Instantiate(INPUT_POINTER_TEMPLATE)) {
        inputPointer = Engine::Ref<Engine::Object>(pointer);
        if (pointer->GetTransform().ChildCount() > 0) {
            inputPointerFollower = Engine::Ref<Engine::Object>(&pointer->GetTransform().Child(0)->GetObject());
        }
    }
    RegisterAction("Move", InputEntry(this, &TeamInputListener::MoveInput));
    RegisterAction("ChangePlayer", InputEntry(this, &TeamInputListener::ChangePlayerInput));
    RegisterAction("Pass", InputEntry(this, &TeamInputListener::PassInput));
    RegisterAction("ThroughtPass", InputEntry(this, &TeamInputListener::ThroughtPass));
    RegisterAction("Tackle", InputEntry(this, &TeamInputListener::TackleInput));
    RegisterAction("Shoot", InputEntry(this, &TeamInputListener::ShootInput));
    RegisterAction("Cross", InputEntry(this, &TeamInputListener::CrossInput));
    RegisterAction("ChangeTacticHigh", InputEntry(this, &TeamInputListener::ChangeTacticHighInput));
    RegisterAction("ChangeTacticLow", InputEntry(this, &TeamInputListener::ChangeTacticLowInput));
    EventManager::Subscribe(this, &TeamInputListener::OnPass);
    EventManager::Subscribe(this, &TeamInputListener::OnShoot);
    EventManager::Subscribe(this, &TeamInputListener::OnCross);
    // A sprint left over from an earlier match (a button hidden while held) must not carry on.
    SprintButtonUI::isSprinting = false;
    Players::PlayerController::CodeBasedController::IsSprinting = false;
    Engine::Log::Info("Team Input Listener Created.");
}

// Inside a destructor the virtual call resolves to this class's own Clear, and cleared_ lets it
// follow an earlier explicit Clear without unsubscribing twice.
TeamInputListener::~TeamInputListener() {
    Clear();
}

void TeamInputListener::Clear() {
    // The base part runs on every call; the guard below covers only what this class adds.
    InputListener::Clear();
    if (cleared_) {
        return;
    }
    cleared_ = true;
    EventManager::UnSubscribe(this, &TeamInputListener::OnPass);
    EventManager::UnSubscribe(this, &TeamInputListener::OnShoot);
    EventManager::UnSubscribe(this, &TeamInputListener::OnCross);
    DestroyArrow();
    // Both flags are static and outlive this listener, so a sprint held at the end would otherwise
    // still be on after it.
    SprintButtonUI::isSprinting = false;
    Players::PlayerController::CodeBasedController::IsSprinting = false;
    if (auto* body = BodyOf(m_ActivePlayer)) {
        body->SetSelected(false);
    }
    m_ActivePlayer = nullptr;
}

// The follower is the pointer's child, so only the pointer is destroyed explicitly. Emptying both
// references makes a later call do nothing and stops PlaceArrow from using the follower.
void TeamInputListener::DestroyArrow() {
    if (Engine::Object* pointer = inputPointer.Get()) {
        Engine::Destroy(pointer);
    }
    inputPointer = {};
    inputPointerFollower = {};
}

// The old body is deselected before the new one is selected, so picking the same player again
// leaves him selected. Null is accepted: the log then ends in an empty name and Update looks for a
// new player on its next run.
void TeamInputListener::SetActivePlayer(PlayerBase* player) {
    if (auto* body = BodyOf(m_ActivePlayer)) {
        body->SetSelected(false);
    }
    Engine::Log::Info("Assigned active player: " +
                      (player != nullptr ? Engine::ShortTypeName(typeid(*player)) : std::string()));
    m_ActivePlayer = player;
    if (auto* body = BodyOf(player)) {
        body->SetSelected(true);
    }
}

// Readiness -----------------------------------------------------------------------------------

bool TeamInputListener::IsReady() const {
    // The pass, shot, through pass, cross and tackle handlers ask this first. While it is false
    // they report a press as consumed but start nothing.
    return m_ActivePlayer != nullptr && m_ActivePlayer->IsPhysicsEnabled();
}

bool TeamInputListener::HoldsBall() const {
    return m_ActivePlayer != nullptr && m_ActivePlayer->IsHoldingBall;
}

Vector3 TeamInputListener::StickToWorld(const Vector2& stick) const {
    // Stick right becomes world x and stick up becomes world z, with no height.
    const Vector3 flat(stick.x, 0.0f, stick.y);
    const Cameras::CameraSystem* cameras = Cameras::CameraSystem::Current();
    if (cameras == nullptr) {
        return flat;
    }
    // Only the yaw is used, so a camera looking down does not tip the direction into the ground.
    // The length stays that of the stick, which the speed bands rely on. With a yaw of 90 degrees,
    // stick up (0, 1) becomes world (1, 0, 0).
    const float yaw = Engine::ToEuler(cameras->GetTransform().Rotation()).y;
    return Engine::Rotate(Engine::AngleAxis(yaw, UP), flat);
}

// Handlers ----------------------------------------------------------------------------------------

bool TeamInputListener::MoveInput(const Engine::InputCallbackContext& context) {
    if (MatchPause::IsPaused()) {
        return false;
    }
    // The direction is only stored; Update moves the player each frame, so a stick held still
    // keeps him running without further callbacks. A player who cannot act gets zero, so an
    // earlier push does not stay in force.
    direction = IsReady() ? StickToWorld(context.ReadValue<Vector2>()) : Vector3(0.0f);
    return true;
}

bool TeamInputListener::ChangePlayerInput(const Engine::InputCallbackContext& context) {
    if (MatchPause::IsPaused()) {
        return false;
    }
    // Only a value of exactly 1 counts as a press; other values are consumed without a switch.
    // IsReady is not asked, so control can leave a player who cannot act, or be gained when there
    // is none.
    if (context.ReadValue<float>() == 1.0f) {
        Engine::Log::Info("[TeamInputListener] Change Player");
        AssignPlayer();
    }
    return true;
}

bool TeamInputListener::PassInput(const Engine::InputCallbackContext& context) {
    if (MatchPause::IsPaused()) {
        return false;
    }
    // Possession is not asked for here, unlike in the through pass and the cross, so a press
    // without the ball still triggers the behaviour.
    if (IsReady() && context.ReadValue<float>() == 1.0f) {
        ActivatePlayerBehaviour<Players::Behaviours::InputShortPassBehaviour>();
    }
    return true;
}

bool TeamInputListener::ShootInput(const Engine::InputCallbackContext& context) {
    if (MatchPause::IsPaused()) {
        return false;
    }
    if (IsReady() && context.ReadValue<float>() == 1.0f) {
        ActivatePlayerBehaviour<Players::Behaviours::InputShootBehaviour>();
    }
    return true;
}

bool TeamInputListener::ThroughtPass(const Engine::InputCallbackContext& /*context*/) {
    if (MatchPause::IsPaused()) {
        return false;
    }
    if (!IsReady()) {
        return true;
    }
    // The order of the tests decides the answer: a player who cannot act consumes the input, while
    // a ready one without the ball leaves it unconsumed.
    if (!HoldsBall()) {
        return false;
    }
    ActivatePlayerBehaviour<Players::Behaviours::InputThroughtPassBehaviour>();
    return true;
}

bool TeamInputListener::CrossInput(const Engine::InputCallbackContext& context) {
    if (MatchPause::IsPaused()) {
        return false;
    }
    if (!IsReady()) {
        return true;
    }
    // Anything but a full press with the ball at his feet is left unconsumed, a release included.
    if (context.ReadValue<float>() != 1.0f || !HoldsBall()) {
        return false;
    }
    ActivatePlayerBehaviour<Players::Behaviours::InputCrossBehaviour>();
    return true;
}

bool TeamInputListener::TackleInput(const Engine::InputCallbackContext& context) {
    if (MatchPause::IsPaused()) {
        return false;
    }
    // The control's state is read instead of a value because this handler serves both edges: a
    // press starts the tackle and a release ends it.
    const bool pressed = context.Control().IsPressed();
    // A release always lets go, even while the player cannot act (his own slide and its
    // recovery) or holds the ball: otherwise the tackle would stay triggered and chase with no
    // button held.
    if (!IsReady()) {
        if (!pressed) {
            ReleaseTackle();
        }
        return true;
    }
    // With the ball there is nothing to tackle, so the press starts nothing and is left
    // unconsumed.
    if (HoldsBall()) {
        if (!pressed) {
            ReleaseTackle();
        }
        return false;
    }
    if (pressed) {
        Engine::Log::Info("[TackleInput] Tackle on");
        ActivatePlayerBehaviour<Players::Behaviours::InputTackleBehaviour>();
    } else {
        Engine::Log::Info("[TackleInput] Tackle off");
        // The ordinary release resets the player's behaviours whatever is active, whereas
        // ReleaseTackle resets them only if the tackle itself is running.
        DectivatePlayerBehaviour<Players::Behaviours::InputTackleBehaviour>();
    }
    return true;
}

bool TeamInputListener::ChangeTacticHighInput(const Engine::InputCallbackContext& /*context*/) {
    // Neither the pause nor the controlled player is tested, since the preset belongs to the side
    // and not to him.
    UpdateTactic(true);
    return true;
}

bool TeamInputListener::ChangeTacticLowInput(const Engine::InputCallbackContext& /*context*/) {
    UpdateTactic(false);
    return true;
}

// Behaviour activation --------------------------------------------------------------------------

template <class T> void TeamInputListener::ActivatePlayerBehaviour() {
    PlayerBase* player = m_ActivePlayer;
    // A running input behaviour is not interrupted: a shot pressed while a pass is still active is
    // dropped, not queued.
    if (player == nullptr || IsInputBehaviour(player->ActiveBehaviour)) {
        return;
    }
    for (BaseBehaviour* behaviour : player->Behaviours()) {
        if (auto* typed = dynamic_cast<T*>(behaviour)) {
            // The flag goes up before ActivateBehaviour is called, so the behaviour is already
            // triggered when it is activated. Only the first behaviour of the type is marked.
            typed->SetIsTriggered(true);
            break;
        }
    }
    // Activation goes by the type's short name, not by the pointer found above, so renaming a
    // behaviour class also changes the name asked for here.
    const std::string& name = Engine::ShortTypeName<T>();
    Engine::Log::Info("[TeamInputListener]" + name);
    player->ActivateBehaviour(name);
}

// Lowers the flag of the first T and then resets the player even if another behaviour is active or
// no T was found. Use ReleaseTackle where that could cut off something else.
template <class T> void TeamInputListener::DectivatePlayerBehaviour() {
    PlayerBase* player = m_ActivePlayer;
    if (player == nullptr) {
        return;
    }
    for (BaseBehaviour* behaviour : player->Behaviours()) {
        if (auto* typed = dynamic_cast<T*>(behaviour)) {
            typed->SetIsTriggered(false);
            break;
        }
    }
    player->ResetBehaviours();
}

void TeamInputListener::ReleaseTackle() {
    PlayerBase* player = m_ActivePlayer;
    if (player == nullptr) {
        return;
    }
    Players::Behaviours::InputTackleBehaviour* tackle = nullptr;
    for (BaseBehaviour* behaviour : player->Behaviours()) {
        // The assignment inside the condition leaves tackle null when the walk ends without a
        // match, which the test after the loop relies on.
        if ((tackle = dynamic_cast<Players::Behaviours::InputTackleBehaviour*>(behaviour)) != nullptr) {
            break;
        }
    }
    if (tackle == nullptr) {
        return;
    }
    tackle->SetIsTriggered(false);
    // The flag alone is enough when something else is running; a reset then would break off that
    // behaviour, such as a pass he is making with the ball.
    if (player->ActiveBehaviour == tackle) {
        player->ResetBehaviours();
    }
}

// Switching ----------------------------------------------------------------------------------------

void TeamInputListener::AssignPlayer() {
    // The cases below are tried in order and the first that applies ends the search. Where no
    // candidate is found, the current player is kept.
    GameTeam* team = gameTeam.Get();
    const Balls::Ball* ball = MatchBall();
    PlayerBase* holder = ball != nullptr ? ball->HolderPlayer : nullptr;
    // The player on the ball keeps control, so pressing ChangePlayer while holding it does
    // nothing.
    if (holder != nullptr && holder == m_ActivePlayer) {
        return;
    }
    if (team == nullptr) {
        return;
    }
    std::vector<PlayerBase*> pool;
    for (PlayerBase* p : team->GamePlayers()) {
        // Keepers are left out, and so is the current player, so that a choice from the pool lands
        // on somebody else.
        if (p != nullptr && !p->IsGK && p != m_ActivePlayer) {
            pool.push_back(p);
        }
    }
    // A team-mate on the ball takes control at once, whatever the others are doing. If the side's
    // keeper has it, the search goes on to the chasers below.
    if (holder != nullptr && holder->team == team && !holder->IsGK) {
        SetActivePlayer(holder);
        return;
    }
    if (holder != nullptr && holder->team != team) {
        PlayerBase* chosen = nullptr;
        // This starting value is not compared with anything: the first presser is taken because
        // chosen is still null.
        MovementType best = MovementType::BestHeCanDo;
        for (PlayerBase* p : pool) {
            const auto* press = dynamic_cast<const Players::Behaviours::TryToTackleBehaviour*>(p->ActiveBehaviour);
            if (press == nullptr) {
                continue;
            }
            // The lowest numeric movement type wins, and a tie keeps the player who comes first in
            // the side's list.
            if (chosen == nullptr || static_cast<int>(press->MovementType) < static_cast<int>(best)) {
                chosen = p;
                best = press->MovementType;
            }
        }
        // Nobody presses: the controlled player stays.
        if (chosen != nullptr) {
            SetActivePlayer(chosen);
        }
        return;
    }
    // A loose ball, or the side's keeper holds it.
    PlayerBase* chosen = nullptr;
    float nearest = 0.0f;
    for (PlayerBase* p : pool) {
        // Players already running this chase come before all others and are compared by the
        // distance their own behaviour reports.
        const auto* chase = dynamic_cast<const Players::Behaviours::BallChasingWithoutCondition*>(p->ActiveBehaviour);
        if (chase == nullptr) {
            continue;
        }
        if (chosen == nullptr || chase->ChasingDistance() < nearest) {
            chosen = p;
            nearest = chase->ChasingDistance();
        }
    }
    if (chosen != nullptr) {
        SetActivePlayer(chosen);
        return;
    }
    // Reached only when nobody in the pool runs the chase above. Those on the ordinary chase come
    // next, and if there are none the whole pool competes.
    std::vector<PlayerBase*> chasers;
    for (PlayerBase* p : pool) {
        if (dynamic_cast<const Players::Behaviours::BallChasingBehaviour*>(p->ActiveBehaviour) != nullptr) {
            chasers.push_back(p);
        }
    }
    // Both operands are vectors of the same type, so the reference binds to one of them without a
    // copy.
    const std::vector<PlayerBase*>& candidates = chasers.empty() ? pool : chasers;
    for (PlayerBase* p : candidates) {
        const float d = Players::Behaviours::BallChasingBehaviour::BallChasingDistance(*p);
        // The null test admits the first candidate while nearest is still 0. With distances 12, 7
        // and 9 the choice moves from the first to the second and stays there.
        if (chosen == nullptr || d < nearest) {
            chosen = p;
            nearest = d;
        }
    }
    // An empty pool keeps the current player: a press of ChangePlayer never drops control.
    if (chosen != nullptr) {
        SetActivePlayer(chosen);
    }
}

void TeamInputListener::CheckAutoSwitchDistance() {
    const float now = Engine::Time::GameTime();
    if (now < nextAutoSwitchCheck) {
        return;
    }
    // The timer is set before the tests, so a check that changes nothing also waits its turn: one
    // made at 10.0 puts the next at 10.5.
    nextAutoSwitchCheck = now + AUTO_SWITCH_CHECK_INTERVAL;
    const Balls::Ball* ball = MatchBall();
    const GameTeam* team = gameTeam.Get();
    if (m_ActivePlayer == nullptr || ball == nullptr || m_ActivePlayer->IsHoldingBall ||
        (ball->HolderPlayer != nullptr && ball->HolderPlayer->team == team)) {
        return;
    }
    // Only a loose ball or one held by the other side gets this far. At exactly 15 the player
    // stays, and beyond it AssignPlayer may still keep him if it finds nobody better.
    if (Engine::Distance(m_ActivePlayer->Position(), ball->Position()) > AUTO_SWITCH_DISTANCE) {
        AssignPlayer();
    }
}

// The pass, shot and cross events all lead to OnBallHit, and a null event is treated as a hit by
// nobody.
void TeamInputListener::OnPass(const Events::PlayerPassEvent* e) {
    OnBallHit(e != nullptr ? e->Player : nullptr);
}
void TeamInputListener::OnShoot(const Events::PlayerShootEvent* e) {
    OnBallHit(e != nullptr ? e->Player : nullptr);
}
void TeamInputListener::OnCross(const Events::PlayerCrossEvent* e) {
    OnBallHit(e != nullptr ? e->Player : nullptr);
}

void TeamInputListener::OnBallHit(const PlayerBase* player) {
    // Hits by other players, on either side, leave the timer alone.
    if (player != nullptr && player == m_ActivePlayer) {
        // A ball he has just struck soon lies far from him, and a check falling due at that moment
        // could take control away at once. A hit at 20.2 with the next check due at 20.3 moves
        // that check to 20.7.
        nextAutoSwitchCheck = Engine::Time::GameTime() + AUTO_SWITCH_CHECK_INTERVAL;
    }
}

void TeamInputListener::UpdateTactic(bool increase) {
    MatchManager* manager = MatchManager::Current();
    // The side comes from the manager's UserTeam, not from gameTeam, and nothing happens while it
    // or its Team is not set.
    GameTeam* user = manager != nullptr ? manager->UserTeam.Get() : nullptr;
    if (user == nullptr || !user->Team) {
        return;
    }
    const int count = static_cast<int>(Tactics::TacticPresetTypes::ParameterCount);
    // The step is taken in int so that going below zero can be seen and wrapped. With six presets,
    // 5 stepped up gives 6 and wraps to 0, while 0 stepped down gives -1 and wraps to 5.
    int preset = static_cast<int>(user->Team->TacticPresetType) + (increase ? 1 : -1);
    if (preset > count - 1) {
        preset = 0;
    } else if (preset < 0) {
        preset = count - 1;
    }
    user->Team->TacticPresetType = static_cast<Tactics::TacticPresetTypes>(preset);
    // Raised after the new preset is stored, so a subscriber that reads the team finds the same
    // value the event carries.
    EventManager::Trigger(Events::TeamChangedTactic(user, user->Team->TacticPresetType));
}

MovementType TeamInputListener::GetMovementType(float inputMagnitude) {
    // Each limit belongs to the band above it: 0.5 is already Normal and 0.75 already BestHeCanDo.
    // Update stops the player below MOVE_DEADZONE, so from there Relax covers 0.3 up to 0.5.
    if (inputMagnitude < NORMAL_THRESHOLD) {
        return MovementType::Relax;
    }
    if (inputMagnitude < SPRINT_THRESHOLD) {
        return MovementType::Normal;
    }
    return MovementType::BestHeCanDo;
}

// The frame ------------------------------------------------------------------------------------------

void TeamInputListener::UpdateSprint() const {
    bool held = false;
    if (Engine::PlayerInput* player = PlayerInput()) {
        if (Engine::InputActionMap* map = player->Actions().FindMap(ActionMap())) {
            if (Engine::InputAction* sprint = map->FindAction(SPRINT_ACTION)) {
                // A missing player input, map or action leaves held false, and the on-screen
                // button alone then decides.
                held = sprint->IsPressed();
            }
        }
    }
    // Rewritten every frame from both sources, so letting go of one does not end the sprint while
    // the other is still held.
    Players::PlayerController::CodeBasedController::IsSprinting = held || SprintButtonUI::isSprinting;
}

void TeamInputListener::UpdatePause() {
    // While paused the map is "UI": a release of the stick or of the tackle never reaches this
    // listener. So the pause lets go of both, and the resume reads the stick as it is.
    const bool paused = MatchPause::IsPaused();
    // Both branches act only on the frame where the state flips, found by comparing it with what
    // the last call stored in sawPause_. Doing this on every paused frame would only repeat the
    // release.
    if (paused && !sawPause_) {
        direction = Vector3(0.0f);
        ReleaseTackle();
    } else if (!paused && sawPause_) {
        // Zero comes first, so if the action cannot be found or the player is not ready, he stands
        // until the next stick callback.
        direction = Vector3(0.0f);
        if (Engine::PlayerInput* player = PlayerInput()) {
            if (Engine::InputActionMap* map = player->Actions().FindMap(ActionMap())) {
                if (Engine::InputAction* move = map->FindAction("Move"); move != nullptr && IsReady()) {
                    direction = StickToWorld(move->ReadValue<Vector2>());
                }
            }
        }
    }
    sawPause_ = paused;
}

void TeamInputListener::Update(float deltaTime) {
    GameTeam* team = gameTeam.Get();
    if (team == nullptr) {
        return;
    }
    // A player of a side rebuilt since is gone.
    if (m_ActivePlayer != nullptr &&
        std::find(team->GamePlayers().begin(), team->GamePlayers().end(), m_ActivePlayer) ==
            team->GamePlayers().end()) {
        // Cleared directly instead of through SetActivePlayer, which would reach into the body of
        // a player who may no longer exist. The search above compares pointers only and does not
        // touch him.
        m_ActivePlayer = nullptr;
    }
    // Comes after the check above because releasing the tackle reads the player, and before any
    // switch so that the tackle released is that of the player who was controlled until now.
    UpdatePause();
    UpdateSprint();
    if (m_ActivePlayer == nullptr) {
        Engine::Log::Info(
            "[TeamInputListener] Input listener doesnt have a player. Looking for a player to control.");
        AssignPlayer();
    }
    const Balls::Ball* ball = MatchBall();
    if (ball != nullptr && ball->HolderPlayer != nullptr && ball->HolderPlayer->team == team &&
        !ball->HolderPlayer->IsGK && ball->HolderPlayer != m_ActivePlayer) {
        // An outfield team-mate who gains the ball takes control without a press. The keeper is
        // excepted, so his holding the ball does not move control to him.
        SetActivePlayer(ball->HolderPlayer);
    }
    CheckAutoSwitchDistance();
    // Read only now, because the steps above may each have changed the controlled player.
    PlayerBase* player = m_ActivePlayer;
    if (player == nullptr) {
        return;
    }
    if (Engine::Magnitude(direction) > VALID_DIRECTION) {
        // Kept after the stick returns to the centre, so a pass pressed just after letting go
        // still has the last aim. A reading of 0.1 leaves the earlier direction in place.
        m_lastValidDirection = direction;
    }
    if (Engine::Magnitude(m_lastValidDirection) < VALID_DIRECTION) {
        // Applies only before the first real push, while the stored direction is still zero. The
        // player's facing then serves as the aim until the stick replaces it.
        m_lastValidDirection = Engine::Rotate(player->Rotation(), FORWARD);
    }
    for (BaseBehaviour* behaviour : player->Behaviours()) {
        // Every input behaviour gets the direction, not just the active one, so one started by a
        // later press already has an aim.
        if (auto* input = dynamic_cast<IInputBehaviour*>(behaviour)) {
            input->SetInputDirection(m_lastValidDirection);
        }
    }
    const MatchManager* manager = MatchManager::Current();
    const std::uint32_t flags = manager != nullptr ? manager->MatchFlags : 0u;
    // Outside play, a player holding the ball is turned towards the stick. With no manager the
    // flags are 0, which counts as outside play.
    if (player->IsPhysicsEnabled() && !HasFlag(flags, MatchStatus::Playing) && player->IsHoldingBall) {
        player->LookTo(deltaTime, direction);
    }
    // A running input behaviour has the body to itself; a Stop or MoveTo from here would work
    // against it in the same frame.
    if (!IsInputBehaviour(player->ActiveBehaviour)) {
        const float magnitude = Engine::Magnitude(direction);
        // Besides ignoring slight pushes, this keeps a zero vector away from Normalized below.
        if (magnitude < MOVE_DEADZONE) {
            player->Stop(deltaTime);
        } else {
            // The target lies 2 units ahead whatever the push, so the stick's strength only picks
            // the movement type: 0.6 and 0.9 aim at the same point, the first at Normal and the
            // second at BestHeCanDo.
            player->MoveTo(deltaTime, player->Position() + 2.0f * Engine::Normalized(direction), true,
                           GetMovementType(magnitude));
        }
    }
    PlaceArrow();
}

// The arrow -------------------------------------------------------------------------------------------

std::pair<Vector2, float> TeamInputListener::GetArrowIndicatorPositionAndAngle(const Vector3& p, const Vector3& ball,
                                                                                float width, float height) {
    const float lo = ARROW_MARGIN;
    const float hiX = width - ARROW_MARGIN;
    const float hiY = height - ARROW_MARGIN;
    // A point behind the camera projects mirrored: it counts as off the screen.
    if (Engine::IsFinite(p) && p.z >= 0.0f && p.x >= lo && p.x <= hiX && p.y >= lo && p.y <= hiY) {
        // Angles are counted from screen right, as atan2 gives them, so -90 points down at the
        // player beneath.
        return {Vector2(p.x, p.y), -90.0f};
    }
    if (!Engine::IsFinite(p) || !Engine::IsFinite(ball)) {
        // With either point not finite no direction can be worked out, so the arrow is placed by
        // the ball's point and turned down.
        return {Vector2(Engine::Clamp(ball.x, lo, hiX), Engine::Clamp(ball.y, lo, hiY)), -90.0f};
    }
    // The length includes depth, so the x and y parts can be tiny when the two points differ
    // mostly in depth.
    const Vector3 d = Engine::Normalized(p - ball);
    // The walk from the ball one step of d at a time to the first point outside the margin,
    // counted out directly: a step that is nearly all depth would take forever.
    const float n = std::min(StepsToLeave(ball.x, d.x, lo, hiX), StepsToLeave(ball.y, d.y, lo, hiY));
    Vector2 position(ball.x, ball.y);
    if (std::isfinite(n)) {
        // On a 1920 by 1080 screen with the ball at (960, 540) and the player at (2960, 540) in
        // equal depth, d is (1, 0, 0). The x axis needs floor(910) + 1 = 911 steps and y never
        // leaves, so the arrow lands at (1871, 540), one pixel past the margin, with angle 0.
        position += Vector2(d.x, d.y) * n;
    } else {
        // Reached when d has no part across the screen, so no walk leaves it; the player's own
        // point, pulled inside the margin, is used instead.
        position = Vector2(Engine::Clamp(p.x, lo, hiX), Engine::Clamp(p.y, lo, hiY));
    }
    return {position, std::atan2(d.y, d.x) * Engine::RAD_TO_DEG};
}

void TeamInputListener::PlaceArrow() {
    Engine::Object* follower = inputPointerFollower.Get();
    const Engine::Camera* camera = ScreenCamera();
    const Balls::Ball* ball = MatchBall();
    // Leaving early keeps the arrow where it was last placed; it is not hidden.
    if (follower == nullptr || camera == nullptr || m_ActivePlayer == nullptr) {
        return;
    }
    const Vector3 p = camera->ProjectToScreen(m_ActivePlayer->Position() + inputWorldOffset);
    // Without a ball the player's own point stands in. The on-screen case returns before reading
    // it, so there the arrow is placed as usual.
    const Vector3 b = ball != nullptr ? camera->ProjectToScreen(ball->Position()) : p;
    const auto [position, angle] = GetArrowIndicatorPositionAndAngle(
        p, b, static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight()));
    const Engine::Quaternion turn = Engine::AngleAxis(angle, Vector3(0.0f, 0.0f, 1.0f));
    if (auto* rect = follower->GetComponent<Engine::Gui::RectTransform>()) {
        // A screen-space element: its canvas counts in units of ScaleFactor pixels.
        const Engine::Gui::Canvas* canvas = rect->GetCanvas();
        // Dividing pixels by the scale gives canvas units: x 1871 at a scale of 2 becomes 935.5.
        // No canvas or a scale of zero falls back to 1, which also avoids dividing by zero.
        const float scale = canvas != nullptr && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
        rect->SetAnchoredPosition(position / scale);
        follower->GetTransform().SetLocalRotation(turn);
        return;
    }
    // Without a RectTransform there is no canvas to convert for, so the pixel position is written
    // to the transform as it is, at depth 0.
    follower->GetTransform().SetPositionAndRotation(Vector3(position.x, position.y, 0.0f), turn);
}

} // namespace Halvex::MatchEngine::UserInput
