/*
 * Runs Boot's start-up in a headless world and compares the order of its steps with a list of
 * strings. Fakes stand in for the interface loader, the load panel and the main menu, and write to
 * one journal owned by the fixture, so entries from different objects keep their relative order. A
 * test adds Boot, steps frames past the loader's delay, then reads the journal and the error log.
 * The journal pointers must be set before the fakes run, as they are used unchecked.
 */
#include "framework/Boot.h"

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "framework/IGeneralUILoader.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "framework/utilities/DontDestroy.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogLines.h"

#include <gmock/gmock.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Halvex::UI::Events::MainMenuEvent;
using ::testing::ElementsAre;

/// Instantiates "the general interface" 100 ms after it is asked, or fails.
class FakeUILoader : public Engine::Component, public IGeneralUILoader {
public:
    Engine::Task<> LoadGeneralUI() override {
        journal->push_back("load UI");
        // Suspends before the check below, so a failure reaches the awaiting start-up after frames
        // have passed, not from the call itself.
        co_await Engine::Delay(100);
        if (fail) {
            throw std::runtime_error("template missing");
        }
        journal->push_back("UI loaded");
    }
    std::vector<std::string>* journal = nullptr;
    bool fail = false;
};

/// Writes the main-menu requests it hears into the journal, with the scene loaded then.
class MenuListener : public Engine::Component {
public:
    std::vector<std::string>* journal = nullptr;

protected:
    void OnEnable() override {
        Events::EventManager::Subscribe<MainMenuEvent>(this, &MenuListener::OnMainMenu);
    }
    void OnDisable() override {
        Events::EventManager::UnSubscribe<MainMenuEvent>(this, &MenuListener::OnMainMenu);
    }

private:
    // Reads the scene when the event arrives, so the entry also proves that the scene load came
    // before the request.
    void OnMainMenu(const MainMenuEvent*) {
        journal->push_back("main menu in " + Engine::World::Active()->LoadedScenes()[0]->Name());
    }
};

/// Writes when its object is shown and hidden.
class PanelProbe : public Engine::Component {
public:
    std::vector<std::string>* journal = nullptr;

protected:
    void OnEnable() override { journal->push_back("panel shown"); }
    void OnDisable() override { journal->push_back("panel hidden"); }
};

class Booting : public HeadlessWorld {
protected:
    Booting() {
        // Boot loads this scene by name; an empty builder is enough, since the tests look at
        // nothing but its name.
        Engine::SceneRegistry::Register("DefaultScene", [](Engine::Scene&) {});
        // The framework root survives scene loads: Boot, the UI loader and the listener.
        root.AddComponent<Utilities::DontDestroy>();
        // Inactive before the probe joins it, so the probe's OnEnable cannot run while its journal
        // pointer is null and the first entry comes from Boot.
        panel.SetActive(false);
        panel.AddComponent<PanelProbe>().journal = &journal;
        uiLoader.journal = &journal;
        listener.journal = &journal;
    }

    /// Adds Boot with its panel; it starts on the next frame.
    Boot& AddBoot() {
        Boot& boot = root.AddComponent<Boot>();
        boot.LoadPanel = &panel;
        return boot;
    }

    std::vector<std::string> journal;
    Engine::Object& root = Make("framework");
    Engine::Object& panel = Make("load panel", &root);
    FakeUILoader& uiLoader = Make("ui loader", &root).AddComponent<FakeUILoader>();
    MenuListener& listener = Make("menu listener", &root).AddComponent<MenuListener>();
};

TEST_F(Booting, ShowsThePanelAwaitsTheInterfaceHidesThePanelLoadsTheDefaultSceneAndAsksForTheMenu) {
    AddBoot();
    Step(30);
    EXPECT_THAT(journal, ElementsAre("panel shown", "load UI", "UI loaded", "panel hidden",
                                     "main menu in DefaultScene"));
    EXPECT_EQ(0, LogLines().CountContaining("[Boot]", Engine::LogLevel::Error));
}

TEST_F(Booting, AFailedStepIsLoggedAndEndsTheStartUpThere) {
    struct Case {
        const char* name;
        std::function<void(FakeUILoader&, Boot&)> breakIt;
        std::vector<std::string> journal;
        const char* error;
    };
    // In this order: each case breaks one more thing than the one before.
    const Case cases[] = {
        {"the interface fails to load",
         [](FakeUILoader& ui, Boot&) { ui.fail = true; },
         {"panel shown", "load UI"},
         "template missing"},
        {"no UI loader",
         [](FakeUILoader& ui, Boot&) { Engine::Destroy(&ui.GetObject()); },
         {"panel shown"},
         "no UI loader"},
        {"no load panel",
         [](FakeUILoader&, Boot& boot) { boot.LoadPanel.Reset(); },
         {},
         "LoadPanel is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The failure left the panel up in the case before. Hiding it writes "panel hidden", so
        // this has to come before the journal is cleared.
        panel.SetActive(false);
        journal.clear();
        LogLines().Clear();
        Boot& boot = AddBoot();
        // Boot starts on the next frame, so it can still be broken here. In the last case the
        // loader is gone too, yet the error names LoadPanel: the panel is checked first.
        c.breakIt(uiLoader, boot);
        Step(30);
        EXPECT_EQ(c.journal, journal) << JoinLines(LogLines());
        EXPECT_EQ(1, LogLines().CountContaining("[Boot] Start-up failed", Engine::LogLevel::Error));
        EXPECT_EQ(1, LogLines().CountContaining(c.error, Engine::LogLevel::Error));
        Engine::Destroy(&boot);
    }
}

TEST_F(Booting, TheStartUpRunsToItsEndWhenBootsObjectIsDestroyedDuringTheLoad) {
    // Boot's own object goes (its memory with it) while the interface loads; the start-up
    // reads nothing of it afterwards.
    Engine::Object& host = Make("boot host", &root);
    // An object of its own, so that destroying it leaves the panel, loader and listener under the
    // root.
    host.AddComponent<Boot>().LoadPanel = &panel;
    // Two frames of 1/60 s are about 33 ms, inside the loader's 100 ms delay, so the load is still
    // pending.
    Step(2);
    ASSERT_THAT(journal, ElementsAre("panel shown", "load UI"));
    Engine::Destroy(&host);
    Step(30);
    EXPECT_THAT(journal, ElementsAre("panel shown", "load UI", "UI loaded", "panel hidden",
                                     "main menu in DefaultScene"));
    EXPECT_EQ(0, LogLines().CountContaining("[Boot]", Engine::LogLevel::Error));
}

} // namespace
} // namespace Halvex::Tests
