// The game's binary with no options, in a window: it opens at the main menu, whose first
// button holds the focus. Needs a display (skipped without one).

#include "engine/render/Image.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace Halvex::Tests {
namespace {

namespace fs = std::filesystem;

TEST(MenuWindow, TheGameWithNoOptionsOpensAtItsMainMenu) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display";
    }
    const fs::path dir = fs::temp_directory_path() / ("halvex-menu-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path shot = dir / "menu.png";
    const std::string command = "env -u HALVEX_RESOURCE_ROOT HOME='" + dir.string() + "' '" +
                                HALVEX_GAME_BINARY + "' --prefs '" + (dir / "prefs.json").string() +
                                "' --screenshot '" + shot.string() + "' --frames 240 >/dev/null 2>&1";
    ASSERT_EQ(0, std::system(command.c_str()));
    std::string error;
    const Engine::Image image = Engine::Image::LoadPng(shot.string(), &error);
    ASSERT_GT(image.Width(), 0) << error;
    // The quick-match button: the accent face at the left third, a third of the way down.
    const int x = image.Width() * 19 / 100;
    const int y = image.Height() * 31 / 100;
    const Engine::Color32 face = image.At(x, y);
    EXPECT_GT(face.r, 200) << "x " << x << " y " << y;
    EXPECT_GT(face.g, 150);
    EXPECT_LT(face.b, 120);
    // Elsewhere the menu's dark background.
    const Engine::Color32 back = image.At(image.Width() * 60 / 100, image.Height() * 45 / 100);
    EXPECT_LT(back.r, 40);
    fs::remove_all(dir);
}

} // namespace
} // namespace Halvex::Tests
