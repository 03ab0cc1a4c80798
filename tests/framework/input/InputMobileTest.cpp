/*
 * Checks when the on-screen match controls appear, what they report and how the tutorial locks
 * them. A test sets up the match, the stored tutorial flags and the current action map, fetches
 * the controls through InputMobile::Init and steps the world, since visibility is worked out per
 * frame and not at the moment of a change. The canvas with its buttons and the cancel button
 * follow separate conditions. The tutorial tests run the locking routine on the match manager and
 * move time past its wait.
 */
#include "framework/input/InputMobile.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenStick.h"
#include "framework/input/GameInput.h"
#include "framework/input/InputListener.h"
#include "match/GameTeam.h"
#include "match/MatchManager.h"
#include "tests/support/LogLines.h"
#include "tests/framework/input/GameInputWorld.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Vector2;
using Halvex::MatchEngine::GameTeam;
using Halvex::MatchEngine::MatchManager;
using Input::GameInput;
using Input::InputMobile;

class OnScreenControls : public GameInputWorld {
protected:
    MatchManager& MakeMatch(bool withUserTeam) {
        MatchManager& manager = Make("MatchManager").AddComponent<MatchManager>();
        if (withUserTeam) {
            manager.UserTeam = Engine::Ref<GameTeam>(&Make("UserTeam").AddComponent<GameTeam>());
        }
        return manager;
    }
    InputMobile& Mobile() {
        InputMobile* mobile = InputMobile::Init();
        EXPECT_NE(nullptr, mobile);
        return *mobile;
    }
    // IsAlive comes first because the reference may be empty or its object destroyed. Active in
    // the tree means that an inactive parent also counts as hidden.
    static bool Shown(const Engine::Ref<Engine::Object>& o) { return o.IsAlive() && o->IsActiveInTree(); }
    // The name must be that of an existing child of the canvas that carries a button, as both
    // lookups are dereferenced directly.
    static Engine::OnScreenButton& Button(InputMobile& mobile, const char* name) {
        return *mobile.canvas->FindChild(name)->GetComponent<Engine::OnScreenButton>();
    }
};

struct VisibilityCase {
    const char* name;
    bool manager;
    bool userTeam;
    const char* map;
    bool firstTutStep;
    bool tutFinished;
    bool adPanelOpen;
    bool canvas;
    bool cancel;
};

class Visibility : public OnScreenControls, public ::testing::WithParamInterface<VisibilityCase> {};

// The cancel button needs a match, the MatchEngine map and no open ad panel. The canvas needs all
// that plus a user team and either tutorial flag. So NoUserTeam gives a hidden canvas with a shown
// cancel button, and AdPanelOpen hides both.
TEST_P(Visibility, FollowsTheMatchTheMapTheTutorialAndTheAdPanel) {
    const VisibilityCase& c = GetParam();
    if (c.manager) {
        MakeMatch(c.userTeam);
    }
    if (c.firstTutStep) {
        Engine::Prefs::SetInt(InputMobile::FIRST_TUT_STEP_KEY, 1);
    }
    if (c.tutFinished) {
        Engine::Prefs::SetInt(InputMobile::TUT_FINISHED_KEY, 1);
    }
    if (c.adPanelOpen) {
        InputMobile::AdLoadPanelIsOpened = [] { return true; };
    }
    Player().SwitchMap(c.map);
    InputMobile& mobile = Mobile();
    Step();
    EXPECT_EQ(c.canvas, Shown(mobile.canvas));
    EXPECT_EQ(c.cancel, Shown(mobile.cancelButton));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Visibility,
    ::testing::Values(
        // name, manager, userTeam, map, FirstTutStep, Tutfinished, ad panel open -> canvas, cancel
        VisibilityCase{"InAMatch", true, true, "MatchEngine", true, false, false, true, true},
        VisibilityCase{"NoMatch", false, false, "MatchEngine", true, false, false, false, false},
        VisibilityCase{"NoUserTeam", true, false, "MatchEngine", true, false, false, false, true},
        VisibilityCase{"BeforeTheTutorial", true, true, "MatchEngine", false, false, false, false, true},
        VisibilityCase{"TutorialEndedBeforeItsFirstStep", true, true, "MatchEngine", false, true, false, true,
                       true},
        VisibilityCase{"UIMap", true, true, "UI", true, true, false, false, false},
        VisibilityCase{"AdPanelOpen", true, true, "MatchEngine", true, false, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnScreenControls, WithoutAJoinedPlayerTheyStayHidden) {
    // Input ends before the controls are made, and the match and tutorial flag are both in place,
    // so the absent player is what keeps them hidden.
    EndInput();
    MakeMatch(true);
    Engine::Prefs::SetInt(InputMobile::FIRST_TUT_STEP_KEY, 1);
    InputMobile& mobile = Mobile();
    Step(2);
    EXPECT_FALSE(Shown(mobile.canvas));
    EXPECT_FALSE(Shown(mobile.cancelButton));
}

TEST_F(OnScreenControls, SwitchingToUIHidesThemOnTheNextFrame) {
    MakeMatch(true);
    Engine::Prefs::SetInt(InputMobile::FIRST_TUT_STEP_KEY, 1);
    GameInput::SwitchToMatchEngine();
    InputMobile& mobile = Mobile();
    Step();
    ASSERT_TRUE(Shown(mobile.canvas));
    GameInput::SwitchToUI();
    // The switch alone changes nothing on screen; the controls react to the current map in the
    // next frame.
    EXPECT_TRUE(Shown(mobile.canvas));
    Step();
    EXPECT_FALSE(Shown(mobile.canvas));
    EXPECT_FALSE(Shown(mobile.cancelButton));
}

// Holds the stick up, hides the controls and shows them again. Hiding must let go of the stick, or
// Move would still read (0, 1) when the match map comes back.
TEST_F(OnScreenControls, TheStickReturnsToRestWhenHidden) {
    MakeMatch(true);
    Engine::Prefs::SetInt(InputMobile::FIRST_TUT_STEP_KEY, 1);
    GameInput::SwitchToMatchEngine();
    InputMobile& mobile = Mobile();
    Step();
    std::vector<Vector2> moves;
    Input::InputListener listener("MatchEngine", 0);
    listener.RegisterAction("Move", Input::InputListener::InputEntry::FromCallable(
                                        [&moves](const Engine::InputCallbackContext& c) {
                                            moves.push_back(c.ReadValue<Vector2>());
                                            return true;
                                        }));
    auto* stick = mobile.canvas->FindChild("Stick")->GetComponent<Engine::OnScreenStick>();
    // The finger goes down at (200, 200) and moves to (200, 300), straight up, which comes out as
    // a single Move of (0, 1).
    stick->OnPointerDown({200, 200});
    stick->OnDrag({200, 300});
    Step();
    ASSERT_EQ(1u, moves.size());
    EXPECT_EQ(Vector2(0, 1), moves[0]);
    EXPECT_EQ("Keyboard&Mouse", GameInput::ActiveSchema()) << "the on-screen pad never switches the scheme";

    GameInput::SwitchToUI();
    Step(2); // hidden on the next frame, at rest in the one after
    // The stick feeds this virtual gamepad control, so reading it shows the rest position even
    // while the MatchEngine map is not current.
    Engine::InputControl* pad = System().OnScreenControl("<XInputController>/leftStick");
    ASSERT_NE(nullptr, pad);
    EXPECT_EQ(Vector2(0, 0), pad->ReadValue<Vector2>());
    EXPECT_FALSE(stick->IsHeld());

    GameInput::SwitchToMatchEngine();
    Step(2);
    EXPECT_TRUE(Shown(mobile.canvas));
    EXPECT_EQ(Vector2(0, 0), Action("MatchEngine", "Move").ReadValue<Vector2>());
}

TEST_F(OnScreenControls, InitReusesTheLiveCopy) {
    InputMobile* first = InputMobile::Init();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first->GetObject().GetScene(), &World().PersistentScene());
    // The controls are the only root of the persistent scene, so a second Init that made another
    // copy would raise the count to 2.
    EXPECT_EQ(first, InputMobile::Init());
    EXPECT_EQ(1, World().PersistentScene().RootCount());
    Engine::Destroy(&first->GetObject());
    // Destroying the object empties the static instance at once, and the next Init then builds a
    // new copy.
    EXPECT_EQ(nullptr, InputMobile::Instance());
    InputMobile* second = InputMobile::Init();
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
}

TEST_F(OnScreenControls, UnlockingWithoutControlsDoesNothing) {
    // Neither before any controls were made nor after they went does unlocking make some.
    for (const char* when : {"never made", "gone"}) {
        SCOPED_TRACE(when);
        if (std::string(when) == "gone") {
            Engine::Destroy(&Mobile().GetObject());
        }
        ASSERT_EQ(nullptr, InputMobile::Instance());
        // Counted after the "gone" pass has destroyed its copy, so a root object made by unlocking
        // would change the sum.
        const int roots = World().ActiveScene().RootCount() + World().PersistentScene().RootCount();
        LogLines().Clear();
        InputMobile::TurnbtnTutStateON();
        EXPECT_EQ(nullptr, InputMobile::Instance());
        EXPECT_EQ(roots, World().ActiveScene().RootCount() + World().PersistentScene().RootCount());
        EXPECT_TRUE(LogLines().Lines().empty()) << JoinLines(LogLines());
    }
}

TEST_F(OnScreenControls, TheFirstTutorialStepLocksAllButPassAndPointsAtIt) {
    MatchManager& manager = MakeMatch(true);
    GameInput::SwitchToMatchEngine();
    InputMobile& mobile = Mobile();
    manager.StartRoutine(mobile.TurnbtnTutState(false));
    // The routine waits about two seconds before it locks: at 1.9 the flag is not yet stored, at
    // 2.1 it is. The extra Step then lets the canvas react to the flag.
    RunFor(1.9);
    EXPECT_FALSE(Engine::Prefs::HasKey(InputMobile::FIRST_TUT_STEP_KEY));
    EXPECT_FALSE(Shown(mobile.canvas));
    RunFor(0.2);
    Step();
    EXPECT_EQ(1, Engine::Prefs::GetInt(InputMobile::FIRST_TUT_STEP_KEY));
    EXPECT_TRUE(Shown(mobile.canvas));
    EXPECT_TRUE(Shown(mobile.HandIcon));
    EXPECT_TRUE(Button(mobile, "Pass").IsInteractable());
    EXPECT_FALSE(Button(mobile, "Shoot").IsInteractable());
    // Pass is interactable here, so it cannot be in this list, whose seven buttons are all locked.
    EXPECT_EQ(7u, mobile.noninteractbtn.size());
    for (const auto& button : mobile.noninteractbtn) {
        EXPECT_FALSE(button->IsInteractable()) << button->GetObject().Name();
    }

    // Only Pass works until the first short pass unlocks the rest.
    std::vector<std::string> heard;
    Input::InputListener listener("MatchEngine", 0);
    for (const char* action : {"Pass", "Shoot"}) {
        listener.RegisterAction(action, Input::InputListener::InputEntry::FromCallable(
                                            [&heard](const Engine::InputCallbackContext& c) {
                                                heard.push_back(c.Action().Name());
                                                return true;
                                            }));
    }
    // Shoot is pressed first, and being locked it sends nothing, so only Pass is heard. After the
    // unlock the same press gets through without a release in between.
    Button(mobile, "Shoot").OnPointerDown();
    Button(mobile, "Pass").OnPointerDown();
    Step();
    EXPECT_EQ((std::vector<std::string>{"Pass"}), heard);
    InputMobile::TurnbtnTutStateON();
    EXPECT_FALSE(Shown(mobile.HandIcon));
    Button(mobile, "Shoot").OnPointerDown();
    Step();
    EXPECT_EQ((std::vector<std::string>{"Pass", "Shoot"}), heard);
}

TEST_F(OnScreenControls, ATutorialFinishedDuringTheWaitIsNotLockedAgain) {
    MatchManager& manager = MakeMatch(true);
    GameInput::SwitchToMatchEngine();
    InputMobile& mobile = Mobile();
    manager.StartRoutine(mobile.TurnbtnTutState(false));
    RunFor(0.5);
    // A pad user's first short pass ends the tutorial before its first step.
    Engine::Prefs::SetInt(InputMobile::TUT_FINISHED_KEY, 1);
    InputMobile::TurnbtnTutStateON();
    Step();
    EXPECT_TRUE(Shown(mobile.canvas)) << "the finished tutorial lets the controls show at once";
    // In all 2.5 seconds have now passed, so the wait is over. The routine still stores the
    // first-step flag but, with the tutorial finished, shows no hand and locks no button.
    RunFor(2.0);
    EXPECT_EQ(1, Engine::Prefs::GetInt(InputMobile::FIRST_TUT_STEP_KEY));
    EXPECT_FALSE(Shown(mobile.HandIcon));
    for (const auto& button : mobile.noninteractbtn) {
        EXPECT_TRUE(button->IsInteractable()) << button->GetObject().Name();
    }
}

} // namespace
} // namespace Halvex::Tests
