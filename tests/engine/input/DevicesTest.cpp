/*
 * Checks how devices hold and pass on values, first with scripted devices and then with SDL's
 * event queue and a virtual controller. Changes are made between frames and become visible in the
 * next Step, where callbacks and listeners also run. The SDL tests build events or set virtual
 * joystick state, hand the events to the device layer and then read the same actions as the
 * scripted tests do.
 */
#include "engine/input/SdlInputDevices.h"
#include "tests/engine/input/InputTestWorld.h"
#include "tests/support/LogLines.h"

#include <SDL.h>
#include <cmath>
#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Vector2;

class Devices : public InputTestWorld {};

// Each half of a stick reads as a positive amount: x = -0.5 gives left 0.5 and right 0. The dpad's
// vector is not scaled to length one, so up and right together read (1, 1).
TEST_F(Devices, StickHalvesAndDpadButtonsStayInStepWithTheirVector) {
    Engine::InputDevice& pad = Keys().Pad();
    Keys().Set("<Gamepad>/leftStick", Vector2(-0.5f, 0.25f));
    Keys().Press("<Gamepad>/dpad/up");
    Keys().Press("<Gamepad>/dpad/right");
    Step();
    EXPECT_EQ(0.5f, pad.FindControl("leftStick/left")->ReadValue<float>());
    EXPECT_EQ(0.25f, pad.FindControl("leftStick/up")->ReadValue<float>());
    EXPECT_EQ(0.0f, pad.FindControl("leftStick/right")->ReadValue<float>());
    EXPECT_EQ(Vector2(1, 1), pad.FindControl("dpad")->ReadValue<Vector2>());
    Keys().Release("<Gamepad>/dpad/up");
    Step();
    EXPECT_EQ(Vector2(1, 0), pad.FindControl("dpad")->ReadValue<Vector2>());
}

// Nobody lets go of the button before the device is removed, yet the action must get its closing
// 0, or it would stay held with no device left to release it.
TEST_F(Devices, ARemovedDeviceReleasesWhatItHeld) {
    Record(Action("Pass"));
    Engine::InputDevice& extra = Keys().AddDevice("Gamepad");
    Keys().Set(*extra.FindControl("buttonSouth"), Engine::InputValue::Float(1));
    Step();
    Input().RemoveDevice(extra);
    Step();
    const std::vector<Report> got = Take();
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(1.0f, got[0].Float());
    EXPECT_EQ(0.0f, got[1].Float());
    EXPECT_EQ(4u, Input().Devices().size());
}

// One bad component refuses the whole vector: y was a valid 1, but the stick stays at (0, 0).
TEST_F(Devices, ValuesThatAreNotFiniteAreRefused) {
    Engine::InputControl* stick = Keys().Control("<Gamepad>/leftStick");
    ASSERT_NE(nullptr, stick);
    Keys().Set("<Gamepad>/leftStick", Vector2(std::nanf(""), 1.0f));
    Step();
    EXPECT_EQ(Vector2(0, 0), stick->ReadValue<Vector2>());
    EXPECT_EQ(1, LogLines().CountContaining("not finite", Engine::LogLevel::Error));
}

// Unlike a stick, the scroll value falls back to zero in the next frame without being set again.
TEST_F(Devices, ScrollIsAnAmountOfOneFrame) {
    Engine::InputControl* scroll = Keys().Control("<Mouse>/scroll");
    Keys().Set("<Mouse>/scroll", Vector2(0, 2));
    Step();
    EXPECT_EQ(Vector2(0, 2), scroll->ReadValue<Vector2>());
    Step();
    EXPECT_EQ(Vector2(0, 0), scroll->ReadValue<Vector2>());
}

// The recorded frame numbers must equal the scheduled ones, which shows that a step's input is
// reported in its own frame and not one later. The release between the presses is needed for the
// second one to count as new.
TEST_F(Devices, ScriptStepsRunInPhaseOneOfTheirFrame) {
    Record(Action("Jump"));
    std::vector<std::uint64_t> frames;
    Action("Jump").performed.Add(Engine::InputActionCallback::FromCallable(
        [this, &frames](const Engine::InputCallbackContext&) { frames.push_back(Keys().Frame()); }));
    const std::uint64_t start = Keys().Frame();
    Keys().At(start + 3, [](Engine::ScriptedInput& k) { k.Press("<Keyboard>/space"); });
    Keys().At(start + 4, [](Engine::ScriptedInput& k) { k.Release("<Keyboard>/space"); });
    Keys().At(start + 5, [](Engine::ScriptedInput& k) { k.Press("<Keyboard>/space"); });
    Step(6);
    EXPECT_EQ((std::vector<std::uint64_t>{start + 3, start + 5}), frames);
}

// Click arranges its own release: the second frame reads 0 although the test never lets the button
// go.
TEST_F(Devices, AClickIsDownForOneFrame) {
    Engine::InputControl* left = Keys().Control("<Mouse>/leftButton");
    Keys().Click({30, 40});
    Step();
    EXPECT_EQ(1.0f, left->ReadValue<float>());
    EXPECT_EQ(Vector2(30, 40), Keys().Control("<Mouse>/position")->ReadValue<Vector2>());
    Step();
    EXPECT_EQ(0.0f, left->ReadValue<float>());
}

// Keeps each focus change in order, so a repeated or missing call would show in the list.
class FocusRecorder : public Engine::Component {
public:
    std::vector<bool> seen;

protected:
    void OnAppFocus(bool focused) override { seen.push_back(focused); }
};

TEST_F(Devices, TypedTextAndFocusArriveInPhaseOne) {
    std::string typed;
    Input().AddTextListener(Engine::InputSystem::TextCallback::FromCallable(
        [&typed](const std::string& text) { typed += text; }));
    auto& focus = Make("Focus").AddComponent<FocusRecorder>();
    Keys().TypeText("go");
    Keys().SetAppFocus(false);
    // Still empty here, because typed text waits for the next frame instead of reaching listeners
    // at once.
    EXPECT_EQ("", typed);
    Step();
    EXPECT_EQ("go", typed);
    EXPECT_EQ(std::vector<bool>{false}, focus.seen);
}

// The exception is logged and stays inside the frame, and a key pressed afterwards is still
// reported.
TEST_F(Devices, AFailingTextListenerLeavesInputWorking) {
    Input().AddTextListener(Engine::InputSystem::TextCallback::FromCallable(
        [](const std::string&) -> void { throw std::runtime_error("bad field"); }));
    Keys().TypeText("x");
    Step();
    EXPECT_TRUE(LogLines().Contains("bad field"));
    Record(Action("Pass"));
    Keys().Press("<Keyboard>/s");
    Step();
    EXPECT_EQ(1u, Take().size());
}

TEST_F(Devices, AScriptedPathThatNamesNothingIsAnError) {
    EXPECT_EQ(nullptr, Keys().Control("<Keyboard>/nokey"));
    EXPECT_EQ(1, LogLines().CountContaining("No scripted control at \"<Keyboard>/nokey\"",
                                            Engine::LogLevel::Error));
}

// SDL -------------------------------------------------------------------------------------------

/// The SDL devices over SDL's own event queue, with a virtual game controller: no display needed.
class SdlDevices : public InputTestWorld {
protected:
    // The hint lets SDL deliver joystick events to a program without window focus, which matters
    // because these tests open no window.
    SdlDevices() {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        sdl_ = std::make_unique<Engine::SdlInputDevices>(Input());
    }
    // Takes things down in reverse order: the joystick first, then the SDL devices, and last the
    // world whose input system they were built on.
    void TearDown() override {
        if (joystick_ != nullptr) {
            SDL_JoystickClose(joystick_);
            SDL_JoystickDetachVirtual(virtualIndex_);
        }
        sdl_.reset();
        InputTestWorld::TearDown();
    }

    /// Hands every queued SDL event to the devices, then runs a frame.
    void PumpAndStep() {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            sdl_->HandleEvent(e);
        }
        Step();
    }

    // Gives the virtual joystick one axis and one button for each that SDL defines for
    // controllers, so the controller constants can serve as its indices. The pump delivers the
    // event that announces the joystick, without which no device would appear. Returns false where
    // SDL cannot create one, and the test is then skipped.
    bool AttachController() {
        virtualIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                  SDL_CONTROLLER_BUTTON_MAX, 0);
        if (virtualIndex_ < 0) {
            return false;
        }
        joystick_ = SDL_JoystickOpen(virtualIndex_);
        PumpAndStep();
        return joystick_ != nullptr;
    }

    // Fills in only the scancode and leaves the keycode zero, so a key can be recognised by its
    // position alone.
    static SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        return e;
    }

    std::unique_ptr<Engine::SdlInputDevices> sdl_;
    SDL_Joystick* joystick_ = nullptr;
    int virtualIndex_ = -1;
};

TEST_F(SdlDevices, KeysByPositionWithRepeatsIgnored) {
    Record(Action("Pass"));
    for (const SDL_Event& e : {Key(SDL_KEYDOWN, SDL_SCANCODE_S), Key(SDL_KEYDOWN, SDL_SCANCODE_S, 1),
                               Key(SDL_KEYUP, SDL_SCANCODE_S)}) {
        EXPECT_TRUE(sdl_->HandleEvent(e));
        Step();
    }
    const std::vector<Report> got = Take();
    ASSERT_EQ(2u, got.size()) << "the repeated key-down changes nothing";
    EXPECT_EQ(1.0f, got[0].Float());
    EXPECT_EQ(0.0f, got[1].Float());
}

TEST_F(SdlDevices, AGameControllerReachesTheActionsThroughItsMapping) {
    if (!AttachController()) {
        GTEST_SKIP() << "SDL has no virtual joysticks here: " << SDL_GetError();
    }
    Engine::InputDevice* pad = nullptr;
    // The scripted world already has a pad, so that one is passed over by name to find the one SDL
    // added.
    for (Engine::InputDevice* d : Input().Devices()) {
        if (d->IsLayout("Gamepad") && d->DisplayName() != "ScriptedPad") {
            pad = d;
        }
    }
    ASSERT_NE(nullptr, pad) << JoinLines(LogLines());

    RecordAll();
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_Y, 1);
    // Setting a virtual button only stores the state; the update turns it into queued events, so
    // it has to come before the pump.
    SDL_JoystickUpdate();
    PumpAndStep();
    EXPECT_EQ("Gamepad", Player().CurrentScheme());
    ASSERT_FALSE(Reports().empty());
    EXPECT_EQ("Jump", Reports().back().action);
    Take();

    // A resting stick's drift is nothing; a push past the dead zone is up on the stick.
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, 2000);
    // 2000 of 32767 is about 0.06 of the full range, small enough to count as drift.
    SDL_JoystickUpdate();
    PumpAndStep();
    EXPECT_TRUE(Take().empty());
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, -32767);
    SDL_JoystickUpdate();
    PumpAndStep();
    // SDL's vertical axis grows downward, so -32767 must arrive as +1, which is up.
    const Vector2 move = Action("Move").ReadValue<Vector2>();
    EXPECT_NEAR(0.0f, move.x, 1e-6f);
    EXPECT_NEAR(1.0f, move.y, 1e-6f);
}

} // namespace
} // namespace Halvex::Tests
