// The developer tools in their own scenes: the lighting benchmark's choices, the grass bake and
// the dirt texture, each writing into the data folder and nowhere else.

#include "content/scenes/ContentScenes.h"
#include "content/scenes/DevToolScenes.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "presentation/graphics/devtools/Benchmark.h"
#include "presentation/graphics/devtools/DataFolder.h"
#include "presentation/graphics/devtools/StaticDirtGenerator.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogLines.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Halvex::Tests {
namespace {

namespace fs = std::filesystem;
using Graphics::DevTools::JoinInside;

// A leading slash counts as relative to the folder, and ".." is resolved before the result is
// judged, so "Arts/../screen.png" is accepted while "Arts/../../screen.png" climbs out and is
// refused. A path that ends at the folder itself, such as "Arts/.." or an empty one, is refused
// too, since it names no file.
TEST(DataFolderPaths, AuthoredPathsStayInsideTheFolder) {
    const fs::path folder("/data/halvex");
    struct Case {
        const char* given;
        const char* inside; // null: refused
    };
    const Case cases[] = {
        {"Arts/screen.png", "/data/halvex/Arts/screen.png"},
        {"/SCreen.png", "/data/halvex/SCreen.png"},
        {"Arts/../screen.png", "/data/halvex/screen.png"},
        {"/Arts/Textures/x.png", "/data/halvex/Arts/Textures/x.png"},
        {"../screen.png", nullptr},
        {"Arts/../../screen.png", nullptr},
        {"/../../etc/passwd", nullptr},
        {"", nullptr},
        {"Arts/..", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<fs::path> got = JoinInside(folder, c.given);
        if (c.inside == nullptr) {
            EXPECT_FALSE(got.has_value()) << c.given << " -> " << (got ? got->string() : "");
        } else {
            // Fatal, unlike the check in the other branch, because the next line dereferences the
            // optional.
            ASSERT_TRUE(got.has_value()) << c.given;
            EXPECT_EQ(fs::path(c.inside), *got) << c.given;
        }
    }
}

/// The shipped content with the data folder in a fresh temporary folder.
class DevTools : public HeadlessWorld {
protected:
    // The process id in the folder's name keeps test processes running at the same time apart, and
    // removing the folder first clears what an earlier run with the same id left. The data folder
    // variable is set before a scene is loaded, so the tools write under root_ from their first
    // step.
    DevTools() {
        root_ = fs::temp_directory_path() / ("halvex-devtools-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        const char* old = std::getenv("XDG_DATA_HOME");
        // The text is copied because the pointer from getenv may no longer be valid once setenv
        // changes the variable. A null oldXdg_ records that the variable was not set, which
        // differs from being set to an empty string.
        oldXdg_ = old != nullptr ? std::make_unique<std::string>(old) : nullptr;
        ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        Content::RegisterContentScenes();
        Engine::RenderSystemOptions options;
        // No graphics device is needed with this backend. The tests therefore check the sizes and
        // places of the pictures, and hardly their contents.
        options.backend = Engine::RenderBackendKind::Null;
        render_ = Engine::RenderSystem::Create(World(), options);
    }
    // The render system was created on this world, so it is released before the base class tears
    // the world down.
    void TearDown() override {
        render_.reset();
        HeadlessWorld::TearDown();
    }
    // The environment and the quality level belong to the whole process, so both are put back for
    // the tests that follow. The quality goes to the default level, not to the one found at the
    // start.
    ~DevTools() override {
        if (oldXdg_) {
            ::setenv("XDG_DATA_HOME", oldXdg_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        Engine::Graphics::Quality().Set(Engine::QualitySettings::DEFAULT_LEVEL);
        fs::remove_all(root_);
    }
    // Waits for the load to finish, then steps twice so that the new scene's components have run
    // before a test looks at them. A failed ASSERT leaves only this helper; the calling test goes
    // on, which is why the tests check what they find for null.
    void Load(const char* scene) {
        auto load = World().LoadSceneAsync(scene);
        ASSERT_TRUE(RunUntil([&] { return load->IsDone(); }, 30));
        Step(2);
    }
    /// Every file written under the temporary root, which holds only the data folder.
    std::vector<fs::path> Written() const {
        // Directory iteration has no fixed order, so callers first require exactly one file and
        // only then read entry 0.
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        return files;
    }
    // Follows from XDG_DATA_HOME being root_: the data folder is the "halvex" directory beneath
    // it.
    fs::path DataFolder() const { return root_ / "halvex"; }

    fs::path root_;
    std::unique_ptr<std::string> oldXdg_;
    std::unique_ptr<Engine::RenderSystem> render_;
};

TEST_F(DevTools, TheBenchmarkSwitchesLightsShadowsAndQualityAndSavesItsScreenshot) {
    Load(Content::BENCHMARK_SCENE);
    Graphics::Benchmark* benchmark = World().FindFirst<Graphics::Benchmark>();
    ASSERT_NE(nullptr, benchmark);
    Graphics::DevTools::OptionDropdown* lighting = benchmark->benchmarkDropdown.Get();
    Graphics::DevTools::OptionDropdown* quality = benchmark->qualityDropdown.Get();
    ASSERT_TRUE(lighting && quality);
    EXPECT_EQ(benchmark->options, lighting->Options());
    EXPECT_EQ(benchmark->qualityOptions, quality->Options());
    EXPECT_EQ("No point lights", lighting->Options()[0]);
    ASSERT_FALSE(benchmark->pointLights.empty());

    struct Case {
        int choice;
        bool points;
        Engine::LightShadows pointShadows;
        Engine::LightShadows sunShadows;
    };
    // Choice 0 comes last, straight after the choice with soft point shadows. It thereby shows
    // that switching the point lights off also takes their shadows back to None, and that the sun
    // keeps its own.
    const Case cases[] = {{1, true, Engine::LightShadows::None, Engine::LightShadows::None},
                          {2, true, Engine::LightShadows::None, Engine::LightShadows::Soft},
                          {3, true, Engine::LightShadows::Soft, Engine::LightShadows::Soft},
                          {0, false, Engine::LightShadows::None, Engine::LightShadows::Soft}};
    for (const Case& c : cases) {
        // No step follows, so the dropdown has to apply the choice within SetValue.
        lighting->SetValue(c.choice);
        for (const auto& ref : benchmark->pointLights) {
            EXPECT_EQ(c.points, ref->IsEnabled()) << c.choice;
            EXPECT_EQ(c.pointShadows, ref->Shadows()) << c.choice;
        }
        EXPECT_TRUE(benchmark->directionalLight->IsEnabled());
        EXPECT_EQ(c.sunShadows, benchmark->directionalLight->Shadows()) << c.choice;
    }
    quality->SetValue(3);
    EXPECT_EQ(3, Engine::Graphics::Quality().Current());
    // Value 3 is the last quality choice, so one step on wraps to 0. The engine's level must
    // follow both a direct choice and a step.
    quality->Next();
    EXPECT_EQ(0, quality->Value()) << "the last choice steps round to the first";
    EXPECT_EQ(0, Engine::Graphics::Quality().Current());

    // The flag works as a button: one step takes the picture and clears the flag again, so a
    // single file is written.
    benchmark->saveScreen = true;
    Step();
    EXPECT_FALSE(benchmark->saveScreen);
    const std::vector<fs::path> written = Written();
    ASSERT_EQ(1u, written.size());
    EXPECT_EQ(DataFolder() / "SCreen.png", written[0]);
    const Engine::Image shot = Engine::Image::LoadPng(written[0].string());
    // The screen is 1280 by 720, which makes the saved picture 2560 by 1440.
    EXPECT_EQ(2 * 1280, shot.Width()) << "twice the screen's size";
    EXPECT_EQ(2 * 720, shot.Height());
}

TEST_F(DevTools, TheGrassBakerSavesItsScreenshotIntoTheDataFolderAfterAMoment) {
    Load(Content::GRASS_BAKER_SCENE);
    // The bake waits a little before it writes, so the world has to run on after the load.
    RunFor(0.3);
    const std::vector<fs::path> written = Written();
    ASSERT_EQ(1u, written.size());
    EXPECT_EQ(DataFolder() / "Arts" / "screen.png", written[0]);
    EXPECT_EQ(2 * 720, Engine::Image::LoadPng(written[0].string()).Height());
}

TEST_F(DevTools, TheDirtGeneratorSpreadsItsMarksOverTheFieldAndWritesOneTexture) {
    Load(Content::DIRT_GENERATOR_SCENE);
    Graphics::StaticDirtGenerator* generator = World().FindFirst<Graphics::StaticDirtGenerator>();
    ASSERT_NE(nullptr, generator);
    Engine::Object* holder = generator->holder.Get();
    ASSERT_NE(nullptr, holder);
    int placed = 0;
    // Inactive children are passed over and only active marks are counted. The count is checked
    // after the loop, as a holder without active marks would otherwise pass every bound unseen.
    for (int i = 0; i < holder->ChildCount(); ++i) {
        if (!holder->Child(i)->IsActive()) {
            continue;
        }
        ++placed;
        const Engine::Vector3 p = holder->Child(i)->GetTransform().Position();
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, generator->fieldSize.x);
        EXPECT_GE(p.z, 0.0f);
        EXPECT_LE(p.z, generator->fieldSize.z);
        EXPECT_EQ(0.0f, p.y) << "on the ground";
    }
    EXPECT_GT(placed, 0);
    // No further running is needed: the steps inside Load are enough for the generator to place
    // its marks and write its texture.
    const std::vector<fs::path> written = Written();
    ASSERT_EQ(1u, written.size());
    EXPECT_EQ(written[0], generator->WrittenFile());
    EXPECT_EQ(DataFolder() / "Arts" / "Textures" / "StaticDirtTextures", written[0].parent_path());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
    // name without the prefix gives npos, not 0.
    EXPECT_EQ(0u, written[0].filename().string().rfind("staticDirtTexture_", 0));
    const Engine::Image picture = Engine::Image::LoadPng(written[0].string());
    // Must hold before the pixel at (0, 0) is read below.
    ASSERT_FALSE(picture.IsEmpty());
    EXPECT_EQ(255, picture.At(0, 0).a) << "a colour picture without transparency";
}

} // namespace
} // namespace Halvex::Tests
