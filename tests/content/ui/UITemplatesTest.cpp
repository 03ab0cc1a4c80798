// The shipped interface templates: start-up loads the general template through the interface
// loader, and its loading, big-loading and error panels answer their records.

#include "content/ui/UITemplates.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/BigLoadingPanel.h"
#include "ui/ErrorPanel.h"
#include "ui/LoadingPanel.h"
#include "ui/PanelSounds.h"
#include "ui/UILoader.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Halvex::Events::EventManager;
namespace UIEvents = Halvex::UI::Events;

// Counts main menu events for the start-up test. Both hooks name the same handler, so the
// component counts only while it is enabled.
class MenuOpened : public Engine::Component {
public:
    int opened = 0;

protected:
    void OnEnable() override { EventManager::Subscribe<UIEvents::MainMenuEvent>(this, &MenuOpened::Open); }
    void OnDisable() override { EventManager::UnSubscribe<UIEvents::MainMenuEvent>(this, &MenuOpened::Open); }

private:
    void Open(const UIEvents::MainMenuEvent*) { ++opened; }
};

class UITemplates : public HeadlessWorld {
protected:
    // Runs before each test body, because the bodies instantiate the templates by name and those
    // names must be registered first.
    UITemplates() { Content::RegisterUITemplates(); }
};

TEST_F(UITemplates, StartUpLoadsTheGeneralInterfaceWhosePanelsAnswerTheirRecords) {
    Engine::Object& menuObject = Make("menu");
    World().MarkPersistent(menuObject); // start-up replaces the loaded scene
    auto& menu = menuObject.AddComponent<MenuOpened>();
    Engine::Object* root = Engine::Instantiate(Content::FRAMEWORK_ROOT_TEMPLATE);
    ASSERT_NE(nullptr, root);
    UI::UILoader* loader = UI::UILoader::Current();
    ASSERT_NE(nullptr, loader);
    // The wait ends at the first menu event or at the limit of 120, so a start-up that stalls
    // fails here instead of hanging the run.
    ASSERT_TRUE(RunUntil([&] { return menu.opened > 0; }, 120)) << "start-up reached the main menu";
    Engine::Object* general = loader->GeneralUILoader.CurrentInstantiated();
    ASSERT_NE(nullptr, general);
    // At the main menu only the general interface has been instantiated; the match loader still
    // holds nothing.
    EXPECT_EQ(nullptr, loader->MatchUILoader.CurrentInstantiated());

    // Searching below `general` instead of the whole world ties the three panels to the general
    // template.
    auto* loading = general->GetComponentInChildren<UI::LoadingPanel>();
    auto* bigLoading = general->GetComponentInChildren<UI::BigLoadingPanel>();
    auto* error = general->GetComponentInChildren<UI::ErrorPanel>();
    ASSERT_NE(nullptr, loading);
    ASSERT_NE(nullptr, bigLoading);
    ASSERT_NE(nullptr, error);
    EXPECT_TRUE(UI::PanelSounds::HasPlayer()) << "the template carries the interface sound player";
    EXPECT_EQ("PANEL_APPEAR", error->appearSoundId);

    // No frame runs between the trigger and the next two checks, so the panel has to open and set
    // its text within the call. The alpha is read only after time has run.
    EventManager::Trigger(UIEvents::LoadingEvent("PREPARING_MATCH"));
    EXPECT_TRUE(loading->IsActive());
    EXPECT_EQ("PREPARING_MATCH", loading->loadingText->GetText());
    RunFor(0.5);
    EXPECT_EQ(1.0f, loading->canvasGroup->Alpha());
    // A null record closes the panel. The event type is spelled out because it can't be deduced
    // from nullptr.
    EventManager::Trigger<UIEvents::LoadingEvent>(nullptr);
    RunFor(0.5);
    EXPECT_FALSE(loading->canvasGroup->GetObject().IsActive());

    EventManager::Trigger(UIEvents::BigLoadingEvent{});
    EXPECT_TRUE(bigLoading->IsActive());
    EventManager::TriggerEmpty<UIEvents::CloseAllPanelsEvent>();
    EXPECT_FALSE(bigLoading->IsActive());

    EventManager::Trigger(UIEvents::ErrorEvent("No connection"));
    ASSERT_TRUE(error->IsActive());
    EXPECT_EQ("No connection", error->errorMessageText->GetText());
    RunFor(0.5);
    // The button closes the panel within the press itself: no frame runs before the check.
    error->closeButton->Press();
    EXPECT_FALSE(error->IsActive());
}

TEST_F(UITemplates, TheMatchTemplateCarriesItsOwnLoadingPanels) {
    // No start-up runs here: the match template is made directly, so its panels must answer events
    // without the loader's help.
    Engine::Object* match = Engine::Instantiate(Content::MATCH_UI_TEMPLATE);
    ASSERT_NE(nullptr, match);
    EXPECT_NE(nullptr, match->GetComponentInChildren<UI::LoadingPanel>());
    EXPECT_NE(nullptr, match->GetComponentInChildren<UI::BigLoadingPanel>());
    EventManager::Trigger(UIEvents::BigLoadingEvent{});
    EXPECT_TRUE(match->GetComponentInChildren<UI::BigLoadingPanel>()->IsActive());
}

} // namespace
} // namespace Halvex::Tests
