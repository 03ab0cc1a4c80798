// A person's side of a real match from the shipped content, played through scripted devices: the
// controlled player passes to the teammate the stick's cone chooses, control switches, he runs to
// the ball at a sprint, shoots on goal, turns a corner with the stick and plays it, and the pause
// stops the clock and lets it go again; once with the keyboard, once with a gamepad. Drawn with
// OpenGL when there is a display (under Xvfb), else on the null renderer. A second, headless
// match with random presses every few frames runs to the final whistle with sound numbers.

#include "content/match/HeadlessMatch.h"
#include "content/scenes/ContentScenes.h"
#include "content/scenes/StadiumScene.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderSystem.h"
#include "framework/database/DatabaseService.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "framework/shared/responses/MatchCreateRequest.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/statistics/StatisticsManager.h"
#include "match/MatchDetails.h"
#include "match/MatchManager.h"
#include "match/MatchPause.h"
#include "match/MatchStatus.h"
#include "match/balls/Ball.h"
#include "match/tactics/PlayableFormations.h"
#include "players/PlayerBase.h"
#include "players/PlayerBodyTemplate.h"
#include "players/behaviours/input/AbstractInputPassBehaviour.h"
#include "players/playercontroller/CodeBasedController.h"
#include "presentation/UserControlHooks.h"
#include "presentation/camera/CameraSystem.h"
#include "presentation/input/TeamInputListener.h"
#include "tests/support/HeadlessWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Engine::Vector2;
using Engine::Vector3;
using Halvex::MatchEngine::GameTeam;
using Halvex::MatchEngine::MatchManager;
using Halvex::MatchEngine::MatchStatus;
using Halvex::MatchEngine::Players::PlayerBase;
using Halvex::MatchEngine::UserInput::TeamInputListener;

/// The controls of one kind of device.
struct Bindings {
    // Doubles as the label of the run: PrintTo writes it into gtest's messages and the suite below
    // uses it as the test's suffix.
    const char* name;
    // Decides in Steer and LetGoOfTheStick whether a direction goes to the left stick as a vector
    // or to the four arrow keys.
    bool pad;
    const char* pass;
    const char* shoot;
    const char* changePlayer;
    const char* tackle;
    const char* pause;
    const char* sprint;
};
// The fields are filled by position and nearly all have the same type, so two swapped controls
// would still compile. Keep this order and the one in Bindings the same.
const Bindings KEYBOARD{"keyboard", false, "<Keyboard>/s", "<Keyboard>/d", "<Keyboard>/q",
                        "<Keyboard>/a", "<Keyboard>/escape", "<Keyboard>/leftShift"};
const Bindings GAMEPAD{"gamepad", true, "<Gamepad>/buttonSouth", "<Gamepad>/buttonWest", "<Gamepad>/leftShoulder",
                       "<Gamepad>/buttonEast", "<Gamepad>/start", "<Gamepad>/leftStickPress"};

/// The turn of a screen-space element about the view axis, in degrees.
float ScreenAngle(const Engine::Quaternion& q) {
    // Turns the x axis by q and measures where it ends up on the screen plane: an element turned
    // to point straight down gives (0, -1), and atan2(-1, 0) is -90 degrees.
    const Vector3 x = Engine::Rotate(q, Vector3(1, 0, 0));
    return std::atan2(x.y, x.x) * Engine::RAD_TO_DEG;
}

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Bindings;
// without it a failing case would print the struct as raw bytes.
void PrintTo(const Bindings& b, std::ostream* os) {
    *os << b.name;
}

/// A pass, shot or cross heard on the bus: who kicked, and whom a pass was for.
struct Kick {
    PlayerBase* player = nullptr;
    // Stays null for shots and crosses; only the pass handler fills it.
    PlayerBase* receiver = nullptr;
};

class UserPlays : public HeadlessWorld, public ::testing::WithParamInterface<Bindings> {
protected:
    UserPlays() {
        World().GetClock().SetTimeScale(MatchEngine::MatchPause::NORMAL_TIME_SCALE);
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        // These tables are reached through statics and outlive a fixture, so each device's run
        // drops them before it starts, and TearDown drops the last two again.
        Database::DatabaseService::ForgetTeamsForTests();
        MatchEngine::Players::PlayerBodyTemplate::ForgetCurrentForTests();
        MatchEngine::Tactics::PlayableFormations::ForgetCurrentForTests();
        // Goes in before any match is built, because StartMatch expects the user's side to come up
        // with a TeamInputListener.
        MatchEngine::UserInput::InstallUserControlHooks();
        input_ = std::make_unique<Engine::InputSystem>(World());
        // The scripted devices work on the input system by reference, so input_ has to exist first
        // and TearDown destroys the two in the opposite order.
        keys_ = std::make_unique<Engine::ScriptedInput>(*input_);
        Engine::RenderSystemOptions options;
        options.backend = Engine::RenderBackendKind::OpenGL;
        options.offscreen = true;
        std::string error;
        render_ = Engine::RenderSystem::Create(World(), options, &error);
        // A null result means that OpenGL could not start here; the scenario then goes on with the
        // default options instead of failing.
        if (render_) {
            // Software GL draws every frame of the scenario: a small screen keeps it quick.
            render_->SetScreenSize(480, 270);
        } else {
            render_ = Engine::RenderSystem::Create(World(), Engine::RenderSystemOptions{}, &error);
        }
        Subscribe();
    }
    void TearDown() override {
        // The handlers capture this fixture, so they leave the bus before anything they write to
        // is taken apart.
        Unsubscribe();
        // manager_ is still null if StartMatch stopped early, and it is compared with the current
        // manager before it is used. The extra step gives the world one frame to act on the
        // clearing.
        if (manager_ != nullptr && MatchManager::Current() == manager_) {
            manager_->ClearMatch();
            Step(1);
        }
        // A test that stops between the two taps of step 6 leaves the game paused. Pause() works
        // as a toggle here, hence the check: called while running, it would stop the game.
        if (MatchEngine::MatchPause::IsPaused()) {
            MatchEngine::MatchPause::Pause();
        }
        // Has to come before ForgetCurrentForTests below, after which Current() would no longer
        // lead to this table and its loaded formations.
        if (auto* table = MatchEngine::Tactics::PlayableFormations::Current()) {
            table->Formations.ReleaseAll();
        }
        keys_.reset();
        input_.reset();
        render_.reset();
        // Static match state survives the fixture, so it is emptied by hand; otherwise the gamepad
        // run would begin with the players and statistics of the keyboard run.
        MatchManager::AllPlayers.clear();
        MatchManager::Statistics.reset();
        MatchManager::CurrentMatchDetails = MatchEngine::MatchDetails{};
        MatchEngine::Players::PlayerBodyTemplate::ForgetCurrentForTests();
        MatchEngine::Tactics::PlayableFormations::ForgetCurrentForTests();
        HeadlessWorld::TearDown();
    }

    // The handlers are kept in members because Unsubscribe has to hand the bus the same ones that
    // were subscribed.
    void Subscribe() {
        pass_ = Handler<MatchEngine::Events::PlayerPassEvent>::FromCallable(
            [this](const MatchEngine::Events::PlayerPassEvent* e) {
                if (e != nullptr && e->Player != nullptr) {
                    // The target is read while the event is being delivered and stored with the
                    // kick, since the player's PassingTarget can change by the time the test
                    // looks.
                    passes_.push_back({e->Player, e->Player->PassingTarget});
                }
            });
        shoot_ = Handler<MatchEngine::Events::PlayerShootEvent>::FromCallable(
            [this](const MatchEngine::Events::PlayerShootEvent* e) {
                if (e != nullptr) {
                    // Unlike a pass, a shot is kept even when its event names no player, so
                    // readers of shots_ check for null.
                    shots_.push_back({e->Player, nullptr});
                }
            });
        cross_ = Handler<MatchEngine::Events::PlayerCrossEvent>::FromCallable(
            [this](const MatchEngine::Events::PlayerCrossEvent* e) {
                if (e != nullptr) {
                    crosses_.push_back({e->Player, nullptr});
                }
            });
        Halvex::Events::EventManager::Subscribe(pass_);
        Halvex::Events::EventManager::Subscribe(shoot_);
        Halvex::Events::EventManager::Subscribe(cross_);
    }
    void Unsubscribe() {
        Halvex::Events::EventManager::UnSubscribe(pass_);
        Halvex::Events::EventManager::UnSubscribe(shoot_);
        Halvex::Events::EventManager::UnSubscribe(cross_);
    }

    /// The stadium, dressed, with the match of two database teams; the user plays home.
    void StartMatch() {
        // The scenes have to be registered before the stadium can be asked for by name. The ASSERT
        // macros used below return without a value, so this helper must stay void.
        Content::RegisterContentScenes();
        auto load = World().LoadSceneAsync(Content::StadiumSceneName(Content::DayTime::Afternoon));
        ASSERT_TRUE(RunUntil([&] { return load->IsDone(); }, 60));
        // Brings the match manager into the loaded stadium, so it follows the load and comes
        // before Current() is read.
        Content::InstantiateMatchTemplate();
        manager_ = MatchManager::Current();
        ASSERT_NE(nullptr, manager_);
        // Teams 2 and 3 play here, 0 and 1 in the random match below. at() throws if the list has
        // fewer than four names.
        const std::vector<std::string> teams = Content::HeadlessMatch::TeamNames();
        auto request = std::make_shared<Shared::Responses::MatchCreateRequest>(
            Content::HeadlessMatch::FindTeam(teams.at(2)), Content::HeadlessMatch::FindTeam(teams.at(3)));
        // The rest of the scenario leans on this side: the user's team is read from GameTeam1 and
        // attacks goalNet2. Choosing Away would mean changing both.
        request->userTeam = Shared::Responses::MatchCreateRequest::UserTeam::Home;
        request->aiLevel = Data::AILevel::Professional;
        MatchEngine::MatchDetails details(request, false, true);
        MatchManager::SetMatchDetailsEarly(details);
        // The task sits in a member so that it lives on while frames are stepped. IsDone ends the
        // wait, and IsCompleted is checked on its own because a task can also end by failing.
        build_ = MatchManager::CreateMatch(details);
        ASSERT_TRUE(RunUntil([&] { return build_.IsDone(); }, 600));
        ASSERT_TRUE(build_.IsCompleted());
        user_ = manager_->GameTeam1.Get();
        ASSERT_NE(nullptr, user_);
        // InputListener hands back a more general type; the cast gives null if some other kind of
        // listener drives the side.
        listener_ = dynamic_cast<TeamInputListener*>(user_->InputListener(0));
        ASSERT_NE(nullptr, listener_) << "the user's side plays through the team input listener";
    }

    PlayerBase* Controlled() const { return listener_ != nullptr ? listener_->ActivePlayer() : nullptr; }
    // False for a null player, so Holds(Controlled()) can be asked while nobody is controlled, and
    // false while there is no ball. It does need manager_, so call it after StartMatch.
    bool Holds(const PlayerBase* p) const {
        return p != nullptr && manager_->ball.Get() != nullptr && manager_->ball->HolderPlayer == p;
    }
    Vector3 BallAt() const { return manager_->ball->Position(); }

    /// Points the stick (or the arrow keys nearest it) along the world direction `world`.
    void Steer(const Vector3& world) {
        // Height is dropped and the length made 1, so the stick is pushed fully over however near
        // the target is.
        const Vector3 flat = Engine::Normalized(Vector3(world.x, 0.0f, world.z));
        const auto* cameras = MatchEngine::Cameras::CameraSystem::Current();
        // The stick is read relative to the camera, so the camera's yaw is taken out first: a
        // world direction along the camera's heading turns into local +z, which is stick up.
        // Without a camera the yaw counts as 0.
        const float yaw = cameras != nullptr ? Engine::ToEuler(cameras->GetTransform().Rotation()).y : 0.0f;
        const Vector3 local = Engine::Rotate(Engine::AngleAxis(-yaw, {0, 1, 0}), flat);
        if (GetParam().pad) {
            keys_->Set("<Gamepad>/leftStick", Vector2(local.x, local.z));
            return;
        }
        const float a = std::atan2(local.z, local.x);
        // Rounds to the nearest 45 degrees, and the mask wraps negative steps. Straight down, (0,
        // -1), has the angle -PI/2, which is step -2, and -2 & 7 is 6: DX 0, DY -1. Both PI and
        // -PI end at 4, left.
        const int octant = static_cast<int>(std::lround(a / (Engine::PI / 4.0f))) & 7;
        // Octants from +x counterclockwise: right, right+up, up, left+up, left, left+down, down, ...
        static const int DX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
        static const int DY[8] = {0, 1, 1, 1, 0, -1, -1, -1};
        // All four keys are written on each call, zeros included, so an arrow from the previous
        // direction does not stay down and bend the new one.
        keys_->Set("<Keyboard>/rightArrow", DX[octant] > 0 ? 1.0f : 0.0f);
        keys_->Set("<Keyboard>/leftArrow", DX[octant] < 0 ? 1.0f : 0.0f);
        keys_->Set("<Keyboard>/upArrow", DY[octant] > 0 ? 1.0f : 0.0f);
        keys_->Set("<Keyboard>/downArrow", DY[octant] < 0 ? 1.0f : 0.0f);
    }
    void LetGoOfTheStick() {
        if (GetParam().pad) {
            keys_->Set("<Gamepad>/leftStick", Vector2(0.0f, 0.0f));
        } else {
            for (const char* k : {"<Keyboard>/rightArrow", "<Keyboard>/leftArrow", "<Keyboard>/upArrow",
                                  "<Keyboard>/downArrow"}) {
                keys_->Release(k);
            }
        }
    }
    /// A press of `control` held for two frames.
    void Tap(const char* control) {
        keys_->Press(control);
        // The last step, after the release, lets the game see the key up, so that a second Tap of
        // the same control counts as a new press. A tap costs three frames in all.
        Step(2);
        keys_->Release(control);
        Step(1);
    }

    template <class T> using Handler = Halvex::Events::EventManager::Handler<T>;
    std::unique_ptr<Engine::InputSystem> input_;
    std::unique_ptr<Engine::ScriptedInput> keys_;
    std::unique_ptr<Engine::RenderSystem> render_;
    Engine::Task<void> build_;
    // These three pointers own nothing. StartMatch fills them, and they are null until then.
    MatchManager* manager_ = nullptr;
    GameTeam* user_ = nullptr;
    TeamInputListener* listener_ = nullptr;
    Handler<MatchEngine::Events::PlayerPassEvent> pass_;
    Handler<MatchEngine::Events::PlayerShootEvent> shoot_;
    Handler<MatchEngine::Events::PlayerCrossEvent> cross_;
    // The lists grow through the whole scenario, so front() is the first kick since the start or
    // since the last clear().
    std::vector<Kick> passes_;
    std::vector<Kick> shots_;
    std::vector<Kick> crosses_;
};

TEST_P(UserPlays, APersonPlaysHisSideOfARealMatch) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    StartMatch();
    const Bindings& keys = GetParam();

    // The kick-off: the user's taker holds the ball and is the controlled player.
    ASSERT_TRUE(RunUntil([&] { return Holds(Controlled()) && HasFlag(manager_->MatchFlags, MatchStatus::WaitingForKickOff); },
                         600))
        << "the user's side kicks off with its controlled taker";

    // The arrow marks him: on the screen it points down at him from above his head.
    {
        // The arrow lives on a canvas and its position is in screen pixels, so it can be compared
        // with the head point projected by the main camera, to within one pixel.
        Engine::Object* arrow = listener_->InputPointerFollower();
        ASSERT_NE(nullptr, arrow);
        ASSERT_NE(nullptr, listener_->InputPointer()->GetComponent<Engine::Gui::Canvas>());
        const auto* rect = arrow->GetComponent<Engine::Gui::RectTransform>();
        ASSERT_NE(nullptr, rect);
        const Engine::Camera* camera = Engine::Camera::Main();
        ASSERT_NE(nullptr, camera);
        const Vector3 head = camera->ProjectToScreen(Controlled()->Position() + TeamInputListener::inputWorldOffset);
        EXPECT_NEAR(head.x, rect->WorldPosition().x, 1.0f);
        EXPECT_NEAR(head.y, rect->WorldPosition().y, 1.0f);
        EXPECT_NEAR(-90.0f, ScreenAngle(arrow->GetTransform().LocalRotation()), 1e-2f);
    }

    // The computer does not take the user's kick-off: it waits for him.
    PlayerBase* taker = Controlled();
    // No control is touched during these frames, so any pass heard now would come from the
    // computer.
    Step(120);
    EXPECT_TRUE(passes_.empty() && Holds(taker)) << "nobody kicked off for the user";

    // 1. A pass to the teammate nearest the stick: the event names him, the receiver is the cone's.
    PlayerBase* passer = Controlled();
    PlayerBase* aimed = nullptr;
    // The nearest outfield teammate only supplies a direction to point in. The cone search may
    // settle on somebody else, which is why the pass is later compared with expected and not with
    // aimed.
    for (PlayerBase* p : user_->GamePlayers()) {
        if (p != passer && !p->IsGK &&
            (aimed == nullptr || Engine::Distance(p->Position(), passer->Position()) <
                                     Engine::Distance(aimed->Position(), passer->Position()))) {
            aimed = p;
        }
    }
    ASSERT_NE(nullptr, aimed);
    Steer(aimed->Position() - passer->Position());
    // The listener needs frames to read the stick before LastValidDirection holds the new
    // direction.
    Step(2);
    const auto expected = MatchEngine::Players::Behaviours::AbstractInputPassBehaviour::FindReceiver(
        *passer, listener_->LastValidDirection(), user_->GamePlayers(), MatchEngine::Players::PassType::ShortPass);
    ASSERT_TRUE(expected.IsValid()) << "a teammate lies in the stick's cone";
    // The stick is back in the middle before the button goes down, so the pass has to follow the
    // last valid direction and still reach the expected receiver.
    LetGoOfTheStick();
    keys_->Press(keys.pass);
    ASSERT_TRUE(RunUntil([&] { return !passes_.empty(); }, 240)) << "the pass leaves the foot";
    keys_->Release(keys.pass);
    EXPECT_EQ(passer, passes_.front().player) << "the pass event names the user's player";
    EXPECT_EQ(expected.actualTarget, passes_.front().receiver) << "to the cone search's choice";
    EXPECT_TRUE(HasFlag(manager_->MatchFlags, MatchStatus::Playing));

    // 2. Switching: a press of ChangePlayer hands control to another player.
    bool switched = false;
    // Each round either waits five frames or taps once. Finding nobody controlled after a tap does
    // not count as a switch, so the loop tries again.
    for (int attempt = 0; attempt < 40 && !switched; ++attempt) {
        PlayerBase* before = Controlled();
        if (Holds(before)) {
            Step(5); // the holder keeps control: wait for a loose ball
            continue;
        }
        Tap(keys.changePlayer);
        switched = Controlled() != before && Controlled() != nullptr;
    }
    EXPECT_TRUE(switched) << "ChangePlayer switched the controlled player";

    // 3. The controlled player runs at a sprint to the ball.
    using Halvex::MatchEngine::Players::PlayerController::CodeBasedController;
    keys_->Press(keys.sprint);
    bool closedIn = false;
    bool sprinted = false;
    // Up to 20 windows of 30 frames, 600 in all. Inside a window the stick is aimed anew on each
    // frame, because the ball moves and control may pass to another player.
    for (int window = 0; window < 20 && !closedIn; ++window) {
        PlayerBase* runner = Controlled();
        ASSERT_NE(nullptr, runner);
        const float before = Engine::Distance(runner->Position(), BallAt());
        for (int f = 0; f < 30; ++f) {
            if (PlayerBase* now = Controlled()) {
                Steer(BallAt() - now->Position());
            }
            Step(1);
            // IsSprinting is a static flag, not one player's, so it is collected over all frames:
            // a single frame with it set is enough.
            sprinted = sprinted || CodeBasedController::IsSprinting;
        }
        // Distances compare only if the same man was controlled throughout. From 12 away he must
        // end nearer than 11, so 10.5 passes and 11.4 does not, and his stamina must be below its
        // maximum, which shows that the run cost him something.
        if (Controlled() == runner && !Holds(runner)) {
            const auto* body = dynamic_cast<CodeBasedController*>(runner->PlayerController());
            closedIn = Engine::Distance(runner->Position(), BallAt()) < before - 1.0f && body != nullptr &&
                       body->currentStamina < body->maxStamina;
        } else if (Holds(Controlled())) {
            closedIn = true; // he got there
        }
    }
    keys_->Release(keys.sprint);
    EXPECT_TRUE(sprinted) << "the held sprint reached the body";
    EXPECT_TRUE(closedIn) << "the controlled player ran at the ball";

    // 4. Play on: win the ball, carry it towards the goal and shoot.
    const Vector3 goal = manager_->goalNet2->Position();
    // Mirrors the state of the tackle key, so that the key is written only when the answer
    // changes.
    bool tackling = false;
    // Drives a pulse on the pass and shoot buttons: down for beats 1 to 9, up for 10 to 19, down
    // for 20 to 29. A press that led to nothing is thus followed by a fresh one.
    int beat = 0;
    const bool shot = RunUntil(
        [&] {
            // Looks through the whole list, so a shot by any player of the user's team ends the
            // wait, even one made during the earlier steps.
            for (const Kick& k : shots_) {
                if (k.player != nullptr && k.player->team == user_) {
                    return true;
                }
            }
            PlayerBase* me = Controlled();
            if (me == nullptr) {
                return false;
            }
            const auto* ball = manager_->ball.Get();
            if (Holds(me)) {
                if (tackling) {
                    keys_->Release(keys.tackle);
                    tackling = false;
                }
                if (!HasFlag(manager_->MatchFlags, MatchStatus::Playing)) {
                    // A kick-off or restart waits for his kick: he cannot run with it.
                    keys_->Set(keys.pass, ++beat % 20 < 10 ? 1.0f : 0.0f);
                } else if (Engine::Distance(me->Position(), goal) < 26.0f) {
                    keys_->Set(keys.shoot, ++beat % 20 < 10 ? 1.0f : 0.0f);
                } else {
                    // Leaving the pulse halfway could keep a button down, so both are let go
                    // before he carries the ball on.
                    keys_->Release(keys.shoot);
                    keys_->Release(keys.pass);
                    Steer(goal - me->Position());
                }
            } else {
                keys_->Release(keys.shoot);
                keys_->Release(keys.pass);
                Steer(BallAt() - me->Position());
                const PlayerBase* holder = ball != nullptr ? ball->HolderPlayer : nullptr;
                // True only when an opponent has the ball within 4 units. A loose ball or a
                // teammate on it gives false, which also lets go of a tackle begun earlier.
                const bool near = holder != nullptr && holder->team != user_ &&
                                  Engine::Distance(holder->Position(), me->Position()) < 4.0f;
                if (near != tackling) {
                    keys_->Set(keys.tackle, near ? 1.0f : 0.0f);
                    tackling = near;
                }
            }
            return false;
        },
        60 * 150);
    // The wait can end at any beat of the pulse or in the middle of a tackle, so every control it
    // may have left down is released here.
    keys_->Release(keys.shoot);
    keys_->Release(keys.pass);
    keys_->Release(keys.tackle);
    LetGoOfTheStick();
    ASSERT_TRUE(shot) << "the user's side shot on goal";
    bool controlledShot = false;
    for (const Kick& k : shots_) {
        controlledShot = controlledShot || (k.player != nullptr && k.player->team == user_);
    }
    EXPECT_TRUE(controlledShot);

    // 5. A corner for the user's side: the taker turns with the stick, then the pass plays it.
    ASSERT_TRUE(RunUntil([&] { return HasFlag(manager_->MatchFlags, MatchStatus::Playing); }, 60 * 30));
    manager_->Corner(2);
    // Crosses from open play are forgotten, so that the checks below speak of this corner alone.
    crosses_.clear();
    ASSERT_TRUE(RunUntil(
        [&] {
            PlayerBase* me = Controlled();
            return me != nullptr && me->IsCornerHolder && Holds(me) &&
                   HasFlag(manager_->MatchFlags, MatchStatus::WaitingForKickOff);
        },
        60 * 10))
        << "the user's corner taker is on the ball and controlled";
    PlayerBase* cornerTaker = Controlled();
    // Aims at a point 16 units short of the net along x and level with it in z, and uses only the
    // direction to it.
    const Vector3 aim = Engine::Normalized(Vector3(goal.x - 16.0f, 0.0f, goal.z) - cornerTaker->Position());
    const float facingBefore = Engine::Dot(cornerTaker->PlayerController()->Forward(), aim);
    Steer(aim);
    Step(45);
    // Facing is measured against the direction the listener read, not against aim: the arrow keys
    // round to 45 degrees and can be 22.5 off, a cosine of about 0.92, which would miss the 0.95
    // limit even with a perfect turn.
    const Vector3 stickWorld = Engine::Normalized(listener_->Direction());
    const float facingAfter = Engine::Dot(cornerTaker->PlayerController()->Forward(), stickWorld);
    EXPECT_GT(facingAfter, 0.95f) << "the taker faces where the stick points (before: " << facingBefore << ")";
    LetGoOfTheStick();
    EXPECT_TRUE(crosses_.empty()) << "the computer does not take the user's corner";
    keys_->Press(keys.pass);
    ASSERT_TRUE(RunUntil([&] { return !crosses_.empty(); }, 240)) << "the corner is crossed";
    keys_->Release(keys.pass);
    EXPECT_EQ(cornerTaker, crosses_.front().player);

    // 6. The pause stops the game clock and lets it go again.
    ASSERT_TRUE(RunUntil([&] { return HasFlag(manager_->MatchFlags, MatchStatus::Playing); }, 60 * 10));
    Tap(keys.pause);
    EXPECT_TRUE(MatchEngine::MatchPause::IsPaused());
    // Read after the tap, whose own frames may still move the clock. The comparison below is exact
    // on purpose: a paused clock must not creep at all.
    const float pausedAt = manager_->minutes();
    Step(90);
    EXPECT_EQ(pausedAt, manager_->minutes()) << "the clock stands while paused";
    Tap(keys.pause);
    EXPECT_FALSE(MatchEngine::MatchPause::IsPaused());
    Step(90);
    EXPECT_GT(manager_->minutes(), pausedAt) << "and runs again after";
}

// gtest wants suffixes that are unique and made of letters, digits or underscores, so a new entry
// in Bindings needs such a name.
INSTANTIATE_TEST_SUITE_P(Devices, UserPlays, ::testing::Values(KEYBOARD, GAMEPAD),
                         [](const ::testing::TestParamInfo<Bindings>& info) { return std::string(info.param.name); });

TEST(UserMatch, RandomPressesEveryFewFramesPlayAWholeMatchToTheFinalWhistle) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    const std::vector<std::string> teams = Content::HeadlessMatch::TeamNames();
    Content::HeadlessMatchOptions options;
    options.home = teams.at(0);
    options.away = teams.at(1);
    options.seed = 3;
    options.userSide = Content::HeadlessMatchOptions::UserSide::Away;
    // A fixed seed, and one generator captured by reference, so the draws run on from frame to
    // frame instead of starting over.
    std::mt19937 draw(12345);
    const char* buttons[] = {"<Keyboard>/q", "<Keyboard>/s", "<Keyboard>/a", "<Keyboard>/d", "<Keyboard>/w",
                             "<Keyboard>/x", "<Keyboard>/z", "<Keyboard>/leftShift",
                             "<Gamepad>/buttonSouth", "<Gamepad>/buttonWest", "<Gamepad>/leftShoulder"};
    int presses = 0;
    options.script = [&](Engine::ScriptedInput& input, std::uint64_t frame) {
        // Values set in one round stay until the next, so a drawn button is held for at least
        // seven frames. Frame 0 also draws.
        if (frame % 7 != 0) {
            return;
        }
        ++presses;
        std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
        input.Set("<Gamepad>/leftStick", Vector2(axis(draw), axis(draw)));
        for (const char* arrow : {"<Keyboard>/upArrow", "<Keyboard>/downArrow", "<Keyboard>/leftArrow",
                                  "<Keyboard>/rightArrow"}) {
            // Each arrow is drawn by itself with a chance of one in three, so opposite arrows can
            // be down together, and the stick may point elsewhere at the same time.
            input.Set(arrow, draw() % 3 == 0 ? 1.0f : 0.0f);
        }
        for (const char* button : buttons) {
            input.Set(button, draw() % 4 == 0 ? 1.0f : 0.0f);
        }
    };
    const Content::HeadlessMatchResult r = Content::HeadlessMatch::Play(options);
    ASSERT_FALSE(r.failed) << r.note;
    EXPECT_TRUE(r.finalWhistle) << r.note;
    EXPECT_EQ(0u, r.nonFiniteFrames);
    // Counts rounds of drawing, not single buttons. More than 1000 rounds at one in seven frames
    // means that the script was still being called at frame 7000.
    EXPECT_GT(presses, 1000);
    // Index 1 is the away team, in line with the userSide chosen above.
    EXPECT_GT(r.statistics[1].passes + r.statistics[1].shots, 0) << "the user's side played the ball";
}

} // namespace
} // namespace Halvex::Tests
