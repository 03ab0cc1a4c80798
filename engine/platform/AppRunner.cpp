/*
 * Opens an SDL window with an OpenGL context, then steps a world frame by frame until a close, a
 * stop request or the frame budget ends the loop. Open comes before Run, because it stores the
 * options that Run reads and makes the window; a null window_ is how the other methods recognise a
 * headless run. SDL events are drained from inside the world's own step, through a callback that
 * Run registers and takes back before it returns.
 */
#include "engine/platform/AppRunner.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputDevices.h"
#include "engine/platform/TextInput.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace Engine::Platform {

// Make one only after SDL_InitSubSystem has succeeded, because the destructor gives that
// initialisation back. The null checks let a half-built window be destroyed, and the context goes
// before the window it was made for.
struct AppRunner::Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    ~Window() {
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

AppRunner::AppRunner() = default;
// Defined here because deleting Window and SdlInputDevices needs their full types, which the
// header only declares.
AppRunner::~AppRunner() = default;

bool AppRunner::Open(const RunOptions& options) {
    options_ = options;
    if (options.headless) {
        return true;
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as unset. One non-empty variable is enough to go
    // on.
    if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
        error_ = "no display";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // These SDL drivers start without showing anything on a screen. No Window exists yet to undo
    // the initialisation, so it is undone by hand.
    if (driver == "dummy" || driver == "offscreen") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error_ = "no display";
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // From here on every early return destroys w, which also shuts the subsystems down; the error
    // text is copied before that happens.
    auto w = std::make_unique<Window>();
    w->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
    if (w->window == nullptr) {
        error_ = SDL_GetError();
        return false;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (w->context == nullptr) {
        error_ = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(w->window, w->context);
    // The run paces frames itself (Run); waiting for the display as well would halve the rate.
    SDL_GL_SetSwapInterval(0);
    // SDL starts with text input on; it stays off until an input field begins an edit, so
    // plain key presses never compose text (or open an input method's window).
    if (!TextInput::IsActive()) {
        SDL_StopTextInput();
    }
    // Handed over only once everything has worked, so a failed Open never makes the runner
    // windowed.
    window_ = std::move(w);
    return true;
}

bool AppRunner::IsWindowed() const {
    return window_ != nullptr;
}

bool AppRunner::DrawableSize(int& width, int& height) const {
    if (!window_) {
        return false;
    }
    // With high-DPI windows the drawable can have more pixels than the requested window size, so
    // the size is asked of SDL and not taken from the options.
    SDL_GL_GetDrawableSize(window_->window, &width, &height);
    return width > 0 && height > 0;
}

// Empties the whole queue even after a quit event. That event is consumed here, so false is
// returned for this one call only and the caller has to remember it.
bool AppRunner::PumpEvents(World& world) {
    SDL_Event e;
    bool keepRunning = true;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
        case SDL_QUIT:
            keepRunning = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                world.NotifyAppFocus(true);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                world.NotifyAppFocus(false);
            }
            break;
        default:
            if (sdlInput_) {
                sdlInput_->HandleEvent(e);
            }
            break;
        }
    }
    return keepRunning;
}

std::uint64_t AppRunner::Run(World& world) {
    std::uint64_t frames = 0;
    int inputHook = -1;
    int inputPump = -1;
    bool closed = false;
    InputSystem* input = InputSystem::Active();
    // An input system that serves another world is treated as none, and the pump then runs from a
    // stage hook instead.
    if (input != nullptr && &input->GetWorld() != &world) {
        input = nullptr;
    }
    if (IsWindowed()) {
        // Captures a local of Run by reference, so the registration must not outlive the call. A
        // close seen here lets the current frame finish and ends the loop at the next test.
        auto pump = [this, &world, &closed] {
            if (!PumpEvents(world)) {
                closed = true;
            }
        };
        if (input != nullptr) {
            sdlInput_ = std::make_unique<SdlInputDevices>(*input);
            inputPump = input->AddEventPump(pump);
        } else {
            inputHook = world.AddStageHook(World::Stage::Input, pump);
        }
    }
    using Clock = std::chrono::steady_clock;
    // With maxFrames 3 the body runs for frames 0, 1 and 2, and Run returns 3. The stop flag is
    // not cleared here, so a stop requested beforehand gives no frames.
    while (!stopRequested_ && !closed && (options_.maxFrames == 0 || frames < options_.maxFrames)) {
        Clock::time_point start = Clock::now();
        world.StepFrame();
        ++frames;
        if (IsWindowed()) {
            // The render system drew the frame into the back buffer in phase 8.
            SDL_GL_SwapWindow(window_->window);
            int fps = world.GetClock().TargetFrameRate();
            if (fps <= 0) {
                fps = 60;
            }
            // At 60 frames a second the budget is about 16.7 ms; if the step and the swap took 10
            // ms, the thread sleeps for about 6.7 ms. A late frame is not made up for, since each
            // frame takes a new start time.
            auto budget = std::chrono::duration<double>(1.0 / fps);
            auto spent = Clock::now() - start;
            if (spent < budget) {
                std::this_thread::sleep_for(budget - spent);
            }
        }
        if (afterFrame_) {
            afterFrame_();
        }
    }
    // The callback is unregistered before the devices it uses are released.
    if (inputHook >= 0) {
        world.RemoveStageHook(inputHook);
    }
    if (inputPump >= 0) {
        input->RemoveEventPump(inputPump);
    }
    sdlInput_.reset();
    return frames;
}

} // namespace Engine::Platform
