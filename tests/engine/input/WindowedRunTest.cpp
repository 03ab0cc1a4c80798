/*
 * Opens a small window, runs six frames and injects a key press, a virtual controller and a button
 * press after the first three, one per frame. The action callbacks note the device layout and the
 * frame number, which are then compared with the frame the run started from. The test is skipped
 * where no window can be opened.
 */
#include "engine/platform/AppRunner.h"
#include "tests/engine/input/InputTestWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

/// The windowed run hands SDL's events to the input system in phase 1: a key and a game
/// controller reach the actions in the frame they arrive. Needs a display (Xvfb will do).
class WindowedRun : public InputTestWorld {
protected:
    // The joystick is closed before its virtual device is detached. After a skipped run
    // `joystick_` is still null and there is nothing to undo.
    void TearDown() override {
        if (joystick_ != nullptr) {
            SDL_JoystickClose(joystick_);
            SDL_JoystickDetachVirtual(virtualIndex_);
        }
        InputTestWorld::TearDown();
    }

    SDL_Joystick* joystick_ = nullptr;
    int virtualIndex_ = -1;
};

TEST_F(WindowedRun, KeysAndAGameControllerReachTheActions) {
    Engine::Platform::AppRunner runner;
    Engine::Platform::RunOptions options;
    options.width = 64;
    options.height = 64;
    options.maxFrames = 6;
    if (!runner.Open(options)) {
        GTEST_SKIP() << "no display (" << runner.Error() << "); run under Xvfb";
    }
    // Without this hint SDL drops joystick events while the application has no focus, which a test
    // window may never get.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    std::vector<std::string> got;
    for (const char* name : {"Pass", "Jump"}) {
        Action(name).performed.Add(
            Engine::InputActionCallback::FromCallable([&got, this](const Engine::InputCallbackContext& c) {
                got.push_back(c.Action().Name() + " " + c.Control().Device().Layout() + " " +
                              std::to_string(Keys().Frame()));
            }));
    }
    std::uint64_t frame = 0;
    // The hook runs after a frame, so what it injects is seen in the next one: the key from frame
    // 1 is expected at start + 2 - 1 + 1 = start + 2, the button from frame 3 at start + 4.
    runner.SetAfterFrame([&] {
        ++frame;
        if (frame == 1) {
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.keysym.scancode = SDL_SCANCODE_S;
            SDL_PushEvent(&key);
        } else if (frame == 2) {
            // Attached one frame before the button press, so the new device can be taken up first.
            // SDL returns a negative index on failure.
            virtualIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                      SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
            joystick_ = virtualIndex_ >= 0 ? SDL_JoystickOpen(virtualIndex_) : nullptr;
        } else if (frame == 3 && joystick_ != nullptr) {
            SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_Y, 1);
        }
    });
    const std::uint64_t start = Keys().Frame();
    runner.Run(World());
    ASSERT_NE(nullptr, joystick_) << SDL_GetError();
    EXPECT_EQ((std::vector<std::string>{"Pass Keyboard " + std::to_string(start + 2),
                                        "Jump Gamepad " + std::to_string(start + 4)}),
              got);
}

} // namespace
} // namespace Halvex::Tests
