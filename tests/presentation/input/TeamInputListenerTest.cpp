// The user's team listener on a small match: who gets control, when the distance switch looks,
// the tactic steps, the arrow's place, the speed bands, the sprint and the pause, the keys coming
// through scripted devices.

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"
#include "engine/input/ScriptedInput.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "framework/input/GameInput.h"
#include "match/MatchPause.h"
#include "players/behaviours/chasing/BallChasingBehaviour.h"
#include "players/behaviours/chasing/BallChasingWithoutCondition.h"
#include "players/behaviours/chasing/TryToTackleBehaviour.h"
#include "players/playercontroller/CodeBasedController.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/render/Camera.h"
#include "presentation/camera/UICamera.h"
#include "presentation/camera/UICanvas.h"
#include "presentation/input/OnScreenSprintButton.h"
#include "presentation/input/SprintButtonUI.h"
#include "presentation/input/TeamInputListener.h"
#include "tests/players/behaviours/attacking/AttackFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <memory>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::PlayerController::MovementType;
using UserInput::TeamInputListener;
namespace B = Halvex::MatchEngine::Players::Behaviours;

/// The user plays home: five outfield players and a keeper; the ball on the centre spot.
class UserListener : public AttackFixture {
protected:
    UserListener() {
        // The keeper is marked by position, which keeps him apart from the five outfield players
        // who can be given control.
        keeper = &Player(*home, {5, 0, 30}, Data::Positions::GK);
        for (int i = 0; i < 5; ++i) {
            // The mates stand on a diagonal from (30, 10) to (50, 50). With the ball at (50, 30)
            // their distances are 28.3, 18.0, 10.0, 11.2 and 20.0 m, so mates[2] is nearest and
            // mates[3] next; several tests below rely on that order.
            mates[i] = &Player(*home, {30.0f + 5.0f * static_cast<float>(i), 0, 10.0f + 10.0f * static_cast<float>(i)});
        }
        opponent = &Player(*away, {52, 0, 30});
        Seat();
        manager->UserTeam = home;
        ball->SetPosition({50, 0.11f, 30});
        listener = std::make_unique<TeamInputListener>(0, *home);
    }
    void TearDown() override {
        // The listener refers to the home team, so it goes before the match is taken down.
        listener.reset();
        for (PlayerBase* p : home->GamePlayers()) {
            // The behaviours are members of this fixture, lent to the players as plain pointers;
            // they are taken back before the base fixture clears up.
            p->ActiveBehaviour = nullptr;
        }
        AttackFixture::TearDown();
    }
    using PlayerBase = Players::PlayerBase;
    AttackPlayer* keeper = nullptr;
    AttackPlayer* mates[5] = {};
    AttackPlayer* opponent = nullptr;
    std::unique_ptr<TeamInputListener> listener;
    B::TryToTackleBehaviour firstPresser, secondPresser;
    B::BallChasingWithoutCondition nearChase, farChase;
    B::BallChasingBehaviour chase;
};

TEST_F(UserListener, AssignPlayerTakesTheHolderThenAPresserThenAChaserThenTheNearest) {
    // The movement type tells the two pressers apart: the one at Normal is the supporting presser,
    // who is preferred over the one going all out.
    firstPresser.MovementType = MovementType::BestHeCanDo;
    secondPresser.MovementType = MovementType::Normal;
    // Two unconditional chasers with different distances, so the choice between them can be seen:
    // 4 beats 9.
    nearChase.SetChasingDistance(4.0f);
    farChase.SetChasingDistance(9.0f);
    struct Case {
        const char* name;
        PlayerBase* holder;
        PlayerBase* current;
        std::vector<std::pair<int, B::BaseBehaviour*>> active; // mate index → active behaviour
        PlayerBase* expected;
    };
    // The cases run from the strongest claim to the weakest. In the one with a chaser and someone
    // nearer, mates[1] chases from 18.0 m and beats mates[2], who stands 10.0 m away but does not
    // chase; with no chaser at all, mates[2] wins on distance. A presser who already has control
    // is no candidate, so with nobody else pressing he keeps it.
    const Case cases[] = {
        {"a teammate holds it", mates[3], mates[0], {}, mates[3]},
        {"the opponent holds it: the supporting presser before the first",
         opponent, mates[0], {{1, &firstPresser}, {2, &secondPresser}}, mates[2]},
        {"the opponent holds it, one presser", opponent, mates[0], {{4, &firstPresser}}, mates[4]},
        {"the opponent holds it, nobody presses: he stays", opponent, mates[0], {}, mates[0]},
        {"the current presser is not in the pool", opponent, mates[1], {{1, &secondPresser}}, mates[1]},
        {"loose: the unconditional chaser nearest his ball", nullptr, mates[0], {{1, &farChase}, {3, &nearChase}},
         mates[3]},
        {"our keeper holds it: as a loose ball", keeper, mates[0], {{2, &nearChase}}, mates[2]},
        {"loose: a chaser before someone nearer", nullptr, mates[0], {{1, &chase}}, mates[1]},
        {"loose, no chaser: the nearest of the pool", nullptr, mates[0], {}, mates[2]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the same players, so a behaviour or a held ball left from the previous
        // case would change the next choice.
        for (PlayerBase* p : home->GamePlayers()) {
            p->ActiveBehaviour = nullptr;
            p->IsHoldingBall = false;
        }
        ball->HolderPlayer = c.holder;
        for (const auto& [i, b] : c.active) {
            mates[i]->ActiveBehaviour = b;
        }
        // Set before the assignment, because the current player is left out of the pool and is
        // also the answer when nobody qualifies.
        listener->SetActivePlayer(c.current);
        listener->AssignPlayer();
        EXPECT_EQ(c.expected, listener->ActivePlayer());
    }
}

TEST_F(UserListener, TheDistanceSwitchLooksEveryHalfSecondAndWaitsAfterHisOwnPass) {
    ball->HolderPlayer = nullptr;
    ball->SetPosition({50, 0.11f, 50}); // mates[4] stands at (50, 0, 50)
    listener->SetActivePlayer(mates[0]);  // (30, 0, 10): 44.7 m away
    listener->CheckAutoSwitchDistance();
    EXPECT_EQ(mates[4], listener->ActivePlayer()) << "the first look is at once";

    // He passes: the next look waits half a second from now.
    Step(6);
    // Control goes back to the passer before the event is raised, since it is the active player's
    // own pass that delays the next look.
    listener->SetActivePlayer(mates[0]);
    Halvex::Events::EventManager::Trigger(MatchEngine::Events::PlayerPassEvent(mates[0], 10.0f));
    const float passedAt = Engine::Time::GameTime();
    // The six frames since the first look matter here: a timer still running from that look would
    // be due earlier than half a second after the pass.
    EXPECT_FLOAT_EQ(passedAt + TeamInputListener::AUTO_SWITCH_CHECK_INTERVAL, listener->NextAutoSwitchCheck());
    // Runs to just short of the half second and asks for a switch on every frame; control has to
    // stay although the ball lies 44.7 m away.
    while (Engine::Time::GameTime() < passedAt + 0.49f) {
        listener->CheckAutoSwitchDistance();
        ASSERT_EQ(mates[0], listener->ActivePlayer()) << "at " << Engine::Time::GameTime() - passedAt;
        Step(1);
    }
    Step(2);
    listener->CheckAutoSwitchDistance();
    EXPECT_EQ(mates[4], listener->ActivePlayer());

    // Within 15 m, or with his side on the ball, control stays.
    Step(40);
    // Forty frames on, a look is due again, so it is the distance that keeps control here and not
    // the timer: 11.2 m is within the limit even though mates[4] stands right at the ball.
    listener->SetActivePlayer(mates[3]); // (45, 0, 40): 11.2 m
    listener->CheckAutoSwitchDistance();
    EXPECT_EQ(mates[3], listener->ActivePlayer());
}

TEST_F(UserListener, TacticsStepAndWrapAroundBothEnds) {
    // Each case is a starting preset and a direction, true for up. The presets run from 0 to 5, so
    // 5 steps up to 0, 0 steps down to 5, and 3 goes to 4 without wrapping.
    const std::pair<int, bool> cases[][1] = {{{5, true}}, {{0, false}}, {{3, true}}};
    const int expected[] = {0, 5, 4};
    int raised = -1;
    // The handler writes into a local variable through a reference, so it has to be unsubscribed
    // before this test returns.
    auto onTactic = Halvex::Events::EventManager::Handler<MatchEngine::Events::TeamChangedTactic>::FromCallable(
        [&raised](const MatchEngine::Events::TeamChangedTactic* e) { raised = static_cast<int>(e->TacticPreset); });
    Halvex::Events::EventManager::Subscribe(onTactic);
    for (int i = 0; i < 3; ++i) {
        home->Team->TacticPresetType = static_cast<Tactics::TacticPresetTypes>(cases[i][0].first);
        listener->UpdateTactic(cases[i][0].second);
        EXPECT_EQ(expected[i], static_cast<int>(home->Team->TacticPresetType));
        // Each expected value differs from the one before it, so an event that was not raised
        // would leave the old value and fail.
        EXPECT_EQ(expected[i], raised);
    }
    // Reached even when a check above fails, because the loop uses EXPECT and not ASSERT.
    Halvex::Events::EventManager::UnSubscribe(onTactic);
}

TEST(TeamInputListenerArrow, OnScreenItPointsDownOffScreenItSitsOnTheMarginBetweenBallAndPlayer) {
    struct Case {
        const char* name;
        Vector3 player;
        Vector3 ball;
        Engine::Vector2 position;
        // In degrees: 0 points right, 90 up and -90 down.
        float angle;
    };
    // On a 1280 by 720 screen the margin leaves x from 50 to 1230 and y from 50 to 670, edges
    // included. Off screen, the arrow sits at the first step past the margin on the way from the
    // ball to the player: going right from 640 in steps of 1 that is 1231, after 591 steps, and
    // going up from 360 it is 671.
    const Case cases[] = {
        {"on screen", {400, 300, 20}, {640, 360, 20}, {400, 300}, -90.0f},
        {"on the margin", {50, 670, 20}, {640, 360, 20}, {50, 670}, -90.0f},
        {"off to the right", {1500, 360, 20}, {640, 360, 20}, {1231, 360}, 0.0f},
        {"off the top", {640, 900, 20}, {640, 360, 20}, {640, 671}, 90.0f},
        {"off to the lower left", {-360, -640, 20}, {640, 360, 20}, {640 - 591 + 0.29289f, 360 - 591 + 0.29289f},
         -135.0f},
        {"behind the camera", {400, 300, -5}, {640, 360, 20}, {0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [position, angle] = TeamInputListener::GetArrowIndicatorPositionAndAngle(c.player, c.ball, 1280, 720);
        if (std::string(c.name) == "behind the camera") {
            // A point with negative depth projects to a place that means nothing on screen, so the
            // one demand is that the arrow stays out of the inner rectangle.
            EXPECT_FALSE(position.x >= 50 && position.x <= 1230 && position.y >= 50 && position.y <= 670)
                << "not drawn over him as if in front";
            continue;
        }
        if (std::string(c.name) == "off to the lower left") {
            // On the diagonal each step moves about 0.7071 both ways: after 439 steps y has gone
            // from 360 to about 49.58, the first value below 50, and x has moved just as far, to
            // about 329.58.
            EXPECT_LT(position.y, 50.0f);
            EXPECT_GE(position.y, 49.0f);
            EXPECT_NEAR(position.x - 640.0f, position.y - 360.0f, 1e-3f) << "on the line to him";
        } else {
            EXPECT_NEAR(c.position.x, position.x, 1e-3f);
            EXPECT_NEAR(c.position.y, position.y, 1e-3f);
        }
        EXPECT_NEAR(c.angle, angle, 1e-3f);
    }
    // A step that is all depth leaves the screen never: the walk is counted, not run.
    const auto [p, a] = TeamInputListener::GetArrowIndicatorPositionAndAngle({640, 360, -50}, {640, 360, 20}, 1280, 720);
    EXPECT_TRUE(Engine::IsFinite(p));
    (void)a;
}

TEST(TeamInputListenerBands, TheStickMagnitudeGivesTheMovementType) {
    // Each band includes its lower edge: 0.49 is still Relax while 0.5 is Normal, and 0.74 is
    // still Normal while 0.75 is BestHeCanDo.
    const std::pair<float, MovementType> cases[] = {{0.3f, MovementType::Relax},  {0.49f, MovementType::Relax},
                                                    {0.5f, MovementType::Normal}, {0.74f, MovementType::Normal},
                                                    {0.75f, MovementType::BestHeCanDo}, {1.0f, MovementType::BestHeCanDo}};
    for (const auto& [m, type] : cases) {
        EXPECT_EQ(type, TeamInputListener::GetMovementType(m)) << m;
    }
}

/// The same match with player 0's controls on scripted devices.
class UserKeys : public UserListener {
protected:
    UserKeys() {
        // The base fixture made its listener before there was any input system, so it is dropped
        // here and made anew once the devices and the action map are ready.
        listener.reset();
        // The shipped bindings.
        std::ifstream shipped(Engine::ResourceStore::DefaultRoot() / "Input" / "engine.json");
        std::stringstream text;
        text << shipped.rdbuf();
        // The bindings are copied into the test's own asset root before the input system is built,
        // so the keys pressed below go through the bindings that players get.
        assets.root.Write("Input/engine", text.str());
        input = std::make_unique<Engine::InputSystem>(World());
        keys = std::make_unique<Engine::ScriptedInput>(*input);
        Halvex::Input::GameInput::SwitchToMatchEngine();
        listener = std::make_unique<TeamInputListener>(0, *home);
        // Starts from the mate nearest to the ball, which fixes whom a change of player should
        // reach next.
        listener->SetActivePlayer(mates[2]);
    }
    void TearDown() override {
        // The listener goes first, then the scripted devices, which refer to the input system, and
        // the system last.
        listener.reset();
        keys.reset();
        input.reset();
        // Pause is a toggle, so it is called only when the match is paused. A test that stops
        // halfway would otherwise leave the pause on for the next one.
        if (MatchPause::IsPaused()) {
            MatchPause::Pause();
        }
        UserListener::TearDown();
    }
    /// One frame of input, then the listener's frame.
    void Frame() {
        Step(1);
        listener->Update(Engine::Time::DeltaTime());
    }
    std::unique_ptr<Engine::InputSystem> input;
    std::unique_ptr<Engine::ScriptedInput> keys;
};

TEST_F(UserKeys, TheStickBelowTheDeadZoneStopsHimAndAboveItMovesHimAlongTheStick) {
    AttackBody& body = mates[2]->Body();
    // Just inside the dead zone, so the stick counts as not moved.
    keys->Set("<Gamepad>/leftStick", Engine::Vector2(0.29f, 0.0f));
    Frame();
    // The count itself does not matter; it is kept so that the next frame can show that no further
    // stop was asked for.
    const int stops = body.stops;
    EXPECT_GT(stops, 0);
    keys->Set("<Gamepad>/leftStick", Engine::Vector2(0.0f, 0.8f));
    Frame();
    EXPECT_EQ(stops, body.stops) << "he moves";
    // The stick's y becomes the world's z, and its strength of 0.8 is kept, not scaled up to 1.
    EXPECT_NEAR(0.0f, Engine::Distance(Vector3(0, 0, 0.8f), listener->Direction()), 1e-3f)
        << "no camera system: the stick's up is +z";
    EXPECT_NEAR(0.0f, Engine::Distance(Vector3(0, 0, 0.8f), listener->LastValidDirection()), 1e-3f);
    keys->Set("<Gamepad>/leftStick", Engine::Vector2(0.0f, 0.0f));
    Frame();
    // Letting go of the stick must not overwrite the remembered direction with zero.
    EXPECT_NEAR(0.0f, Engine::Distance(Vector3(0, 0, 0.8f), listener->LastValidDirection()), 1e-3f)
        << "the behaviours keep the last real direction";
}

TEST_F(UserKeys, TheHeldSprintActionOrAHeldSprintButtonMakesHimSprint) {
    using Players::PlayerController::CodeBasedController;
    keys->Press("<Keyboard>/leftShift");
    Frame();
    EXPECT_TRUE(CodeBasedController::IsSprinting);
    keys->Release("<Keyboard>/leftShift");
    Frame();
    // The flag is static and is worked out afresh on each frame, so a released key has to bring it
    // back to false.
    EXPECT_FALSE(CodeBasedController::IsSprinting);
    // Set directly, in place of a finger on the on-screen button: either source on its own is
    // enough to sprint.
    UserInput::SprintButtonUI::isSprinting = true;
    Frame();
    EXPECT_TRUE(CodeBasedController::IsSprinting);
    // Both flags are static and outlive the listener, so without this reset a sprint would carry
    // over into the next match.
    listener->Clear();
    EXPECT_FALSE(UserInput::SprintButtonUI::isSprinting) << "a match's end lets go of the button";
    EXPECT_FALSE(CodeBasedController::IsSprinting);
}

TEST_F(UserKeys, AStickHeldIntoThePauseDoesNotRunOnAfterIt) {
    keys->Set("<Gamepad>/leftStick", Engine::Vector2(1.0f, 0.0f));
    Frame();
    // Asserted, because a stick that had not registered would make the zeros below prove nothing.
    ASSERT_GT(Engine::Magnitude(listener->Direction()), 0.9f);
    MatchPause::Pause();
    // With the actions switched to the UI, the listener is not told that the stick was let go. It
    // has to drop the direction by itself, or the old value would still be there after the pause.
    Halvex::Input::GameInput::SwitchToUI();
    keys->Set("<Gamepad>/leftStick", Engine::Vector2(0.0f, 0.0f)); // never reaches the listener
    Frame();
    EXPECT_EQ(Vector3(0.0f), listener->Direction());
    // The second call ends the pause; the match's actions are then switched back before the next
    // frame.
    MatchPause::Pause();
    Halvex::Input::GameInput::SwitchToMatchEngine();
    Frame();
    EXPECT_EQ(Vector3(0.0f), listener->Direction());
}

TEST_F(UserKeys, TacticKeysWorkWhilePausedAndChangePlayerIsIgnoredThen) {
    home->Team->TacticPresetType = Tactics::TacticPresetTypes::Balanced;
    keys->Press("<Keyboard>/x");
    Frame();
    // The x key steps the tactic up from Balanced, and z below steps it back down, this time
    // during the pause.
    EXPECT_EQ(Tactics::TacticPresetTypes::HighPressure, home->Team->TacticPresetType);
    keys->Release("<Keyboard>/x");
    MatchPause::Pause();
    keys->Press("<Keyboard>/z");
    Frame();
    EXPECT_EQ(Tactics::TacticPresetTypes::Balanced, home->Team->TacticPresetType);
    // With the ball loose, an accepted key press would find someone to switch to, so the unchanged
    // player below is the work of the pause.
    ball->HolderPlayer = nullptr;
    keys->Press("<Keyboard>/q");
    Frame();
    EXPECT_EQ(mates[2], listener->ActivePlayer()) << "paused: no switch";
    // Released, with a frame in between after the pause has ended, so that the next q is a new
    // press and not the old one still held.
    keys->Release("<Keyboard>/q");
    MatchPause::Pause();
    Frame();
    keys->Press("<Keyboard>/q");
    Frame();
    // At 11.2 m mates[3] is the nearest after mates[2], who already has control at 10.0 m and so
    // is passed over.
    EXPECT_EQ(mates[3], listener->ActivePlayer()) << "playing: the next nearest to the ball";
}

} // namespace
} // namespace Halvex::Tests

namespace Halvex::Tests {
namespace {

// The button and the canvas need no match, just a world in which components start and are enabled.
class SprintButton : public HeadlessWorld {};

TEST_F(SprintButton, HeldItSprintsAndTintsReleasedOrHiddenItLetsGo) {
    using namespace Halvex::MatchEngine::UserInput;
    auto& object = Make("Sprint");
    // The button tints the image on its own object, so the image has to be there with it.
    auto& image = object.AddComponent<Engine::Gui::Image>();
    auto& state = object.AddComponent<SprintButtonUI>();
    auto& button = object.AddComponent<OnScreenSprintButton>();
    button.sprintState = Engine::Ref<SprintButtonUI>(&state);
    // One frame lets the components start before the first press.
    Step(1);
    EXPECT_EQ(std::string(OnScreenSprintButton::DEFAULT_CONTROL_PATH), button.ControlPath());
    button.OnSprintPress();
    // This static flag is the one the team listener reads, which links the button to the player
    // without either knowing the other.
    EXPECT_TRUE(SprintButtonUI::isSprinting);
    EXPECT_EQ(button.pressedColor, image.GetColor());
    button.OnSprintRelease();
    EXPECT_FALSE(SprintButtonUI::isSprinting);
    EXPECT_EQ(button.normalColor, image.GetColor());

    button.OnSprintPress();
    object.SetActive(false); // the controls hide while it is held
    // No release arrives once the button is hidden under the finger, so hiding has to do the same
    // work; otherwise he would sprint on with nothing held.
    EXPECT_FALSE(SprintButtonUI::isSprinting);
    EXPECT_FALSE(button.IsHeld());
}

TEST_F(SprintButton, AUICanvasTakesTheUICameraWhenEnabled) {
    auto& cameraObject = Make("UICamera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    // The UI camera is in the world before the canvas is enabled, because that is when the canvas
    // looks for it.
    cameraObject.AddComponent<Halvex::MatchEngine::Cameras::UICamera>();
    auto& canvasObject = Make("Canvas");
    // Kept inactive while the components are added, so that enabling happens once, below, with the
    // render mode already set.
    canvasObject.SetActive(false);
    auto& canvas = canvasObject.AddComponent<Engine::Gui::Canvas>();
    canvas.SetRenderMode(Engine::Gui::RenderMode::ScreenSpaceCamera);
    canvasObject.AddComponent<Halvex::MatchEngine::Cameras::UICanvas>();
    // Adding the component to an inactive object assigns nothing yet, so the camera found below
    // was set by the activation.
    EXPECT_EQ(nullptr, canvas.WorldCamera());
    canvasObject.SetActive(true);
    EXPECT_EQ(&camera, canvas.WorldCamera());
}

} // namespace
} // namespace Halvex::Tests
