#pragma once
/// The size of the screen in pixels: the window's drawable size in a windowed run, the
/// virtual 1280 × 720 screen headless (or whatever the render system was given).

namespace Engine {

class Screen {
public:
    static constexpr int VIRTUAL_WIDTH = 1280;
    static constexpr int VIRTUAL_HEIGHT = 720;

    static int Width();
    static int Height();
};

} // namespace Engine
