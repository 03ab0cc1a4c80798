#pragma once
/// Drives a world frame after frame: in a window (SDL event pump, frame pacing to the target
/// frame rate) or headless (back to back on the virtual clock). The window closes on the
/// window manager's close request; a headless run ends after its frame budget or when asked.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine {

class SdlInputDevices;
class World;

namespace Platform {

struct RunOptions {
    bool headless = false;
    /// Stop after this many frames; 0 runs until closed (windowed) or stopped.
    std::uint64_t maxFrames = 0;
    std::string title = "Halvex Football";
    int width = 1280;
    int height = 720;
};

class AppRunner {
public:
    AppRunner();
    ~AppRunner();
    AppRunner(const AppRunner&) = delete;
    AppRunner& operator=(const AppRunner&) = delete;

    /// Opens the window when not headless, with an OpenGL 3.3 core context made current on
    /// this thread (the render system draws with it; the run swaps it after every frame).
    /// Returns false, with the reason in `Error()`, when no window or context can be opened (no
    /// display): the caller may fall back to a headless run.
    bool Open(const RunOptions& options);
    bool IsWindowed() const;
    /// The window's size in pixels as drawn into (it changes when the window is resized);
    /// false headless.
    bool DrawableSize(int& width, int& height) const;
    const std::string& Error() const { return error_; }

    /// Steps `world` until the window closes, `RequestStop` is called, or the frame budget ends.
    /// Returns the number of frames run. In a window, when the active input system belongs to
    /// `world`, the platform's keyboard, mouse, controllers and touchscreens feed it, and the
    /// events are pumped at the start of its phase-1 update so that they are dispatched in the
    /// frame they arrive.
    std::uint64_t Run(World& world);
    void RequestStop() { stopRequested_ = true; }

    /// Called once per frame after the world's frame (the windowed run presents here).
    void SetAfterFrame(std::function<void()> fn) { afterFrame_ = std::move(fn); }

private:
    struct Window;
    bool PumpEvents(World& world);

    RunOptions options_;
    std::unique_ptr<Window> window_;
    std::string error_;
    bool stopRequested_ = false;
    std::function<void()> afterFrame_;
    std::unique_ptr<SdlInputDevices> sdlInput_;
};

} // namespace Platform
} // namespace Engine
