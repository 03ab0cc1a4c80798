/*
 * Tests the loading, big loading and error panels by triggering event records and checking what is
 * shown. The panel component sits on an object of its own, beside the screen that its canvas group
 * shows and hides, so it can receive records while that screen is inactive. For the two loading
 * panels a record opens or updates the panel and a null trigger closes it, and RunFor plays out
 * the fade or delay on the virtual clock.
 */
#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "framework/events/EventManager.h"
#include "tests/ui/PanelFixture.h"
#include "ui/BigLoadingPanel.h"
#include "ui/ErrorPanel.h"
#include "ui/LoadingPanel.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Halvex::Events::EventManager;
using UI::Events::BigLoadingEvent;
using UI::Events::ErrorEvent;
using UI::Events::LoadingEvent;

class GeneralPanels : public PanelWorld {
protected:
    /// A panel of type P on the canvas, its group on an object of its own.
    template <class P> P& MakeEventPanel() {
        Engine::Object& canvas = Make("Canvas");
        canvas.AddComponent<Engine::Gui::Canvas>();
        Engine::Object& screen = Make("Screen", &canvas);
        group = &screen.AddComponent<Engine::Gui::CanvasGroup>();
        P& panel = Make("Panel", &canvas).AddComponent<P>();
        panel.canvasGroup = group;
        panel.appearAnimation.push_back(Fade(*group, 0.25f, 1.0f));
        panel.disappearAnimation.push_back(Fade(*group, 0.25f, 0.0f));
        // The screen starts hidden, so finding it active later shows that the panel opened it.
        screen.SetActive(false);
        return panel;
    }
};

TEST_F(GeneralPanels, ALoadingRecordOpensAndUpdatesThePanelAndAnEmptyTriggerClosesIt) {
    auto& panel = MakeEventPanel<UI::LoadingPanel>();
    Engine::Object& info = Make("Info", &group->GetObject());
    auto& text = info.AddComponent<Engine::Gui::Text>();
    panel.loadingText = &text;
    panel.infoPanel = &info;

    EventManager::Trigger(LoadingEvent("PREPARING_MATCH"));
    EXPECT_TRUE(panel.IsActive());
    EXPECT_TRUE(group->GetObject().IsActive());
    EXPECT_TRUE(info.IsActive());
    EXPECT_EQ("PREPARING_MATCH", text.GetText());
    EXPECT_EQ(1, LogLines().Count("opening loading"));

    // A default-built event is still a record, so it updates the open panel; closing takes the
    // null trigger below.
    EventManager::Trigger(LoadingEvent());
    EXPECT_TRUE(panel.IsActive()) << "an update keeps it shown";
    EXPECT_FALSE(info.IsActive()) << "an empty message hides the text";

    EventManager::Trigger<LoadingEvent>(nullptr);
    EXPECT_EQ(1, LogLines().Count("closing loading"));
    // The closing line is logged at once, but the disappear animation needs time to finish before
    // the panel counts as closed.
    RunFor(0.5);
    EXPECT_FALSE(panel.IsActive());
    EXPECT_FALSE(group->GetObject().IsActive());

    panel.SetEnabled(false);
    EventManager::Trigger(LoadingEvent("ignored"));
    EXPECT_FALSE(panel.IsActive()) << "a disabled panel receives no records";
}

TEST_F(GeneralPanels, BigLoadingClosesASecondAfterTheEmptyTriggerUnlessANewRecordCame) {
    auto& panel = MakeEventPanel<UI::BigLoadingPanel>();
    EventManager::Trigger(BigLoadingEvent{});
    EXPECT_TRUE(panel.IsActive());
    EXPECT_EQ(1, LogLines().Count("Big loading : True"));

    EventManager::Trigger<BigLoadingEvent>(nullptr);
    EXPECT_EQ(1, LogLines().Count("Big loading : False"));
    RunFor(0.5);
    // Counted from the null trigger, this record arrives at 0.5 s and the check comes at 1.5 s,
    // past the one-second mark where the earlier close would have hidden the screen.
    EventManager::Trigger(BigLoadingEvent{}); // the next load begins within the second
    RunFor(1.0);
    EXPECT_TRUE(panel.IsActive()) << "the stale close does not hide the new load's screen";

    EventManager::Trigger<BigLoadingEvent>(nullptr);
    // At 0.9 s the delay is still running, so the panel must be up. At 1.4 s it must be gone,
    // which leaves 0.4 s after the delay for the fade.
    RunFor(0.9);
    EXPECT_TRUE(panel.IsActive());
    RunFor(0.5);
    EXPECT_FALSE(panel.IsActive());
}

TEST_F(GeneralPanels, ABigLoadingPanelDestroyedDuringItsDelayIsLeftAlone) {
    auto& panel = MakeEventPanel<UI::BigLoadingPanel>();
    EventManager::Trigger(BigLoadingEvent{});
    EventManager::Trigger<BigLoadingEvent>(nullptr);
    // Destroying the canvas takes the panel with it while its close is still waiting, so `panel`
    // and `group` must not be used after this. Running to 1.5 s passes the moment the close falls
    // due.
    Engine::Destroy(&panel.GetObject().Root());
    RunFor(1.5);
    EXPECT_EQ(0, LogLines().CountContaining("", Engine::LogLevel::Error));
}

TEST_F(GeneralPanels, AnErrorRecordShowsItsMessageAndTheCloseButtonClosesIt) {
    Engine::Object& buttonObject = Make("Close");
    auto& button = buttonObject.AddComponent<Engine::Gui::Button>();
    Engine::Object& canvas = Make("Canvas");
    canvas.AddComponent<Engine::Gui::Canvas>();
    Engine::Object& screen = Make("Screen", &canvas);
    group = &screen.AddComponent<Engine::Gui::CanvasGroup>();
    auto& text = Make("Message", &screen).AddComponent<Engine::Gui::Text>();
    screen.SetActive(false);
    // Authored references are set before the panel is created, as a template does.
    World().BeginBatch();
    auto& panel = Make("Panel", &canvas).AddComponent<UI::ErrorPanel>();
    panel.canvasGroup = group;
    panel.errorMessageText = &text;
    panel.closeButton = &button;
    // Ending the batch lets the panel be created with closeButton already set, which is what
    // connects it to the press below.
    World().EndBatch();

    EventManager::Trigger(ErrorEvent("No connection"));
    EXPECT_TRUE(panel.IsActive());
    EXPECT_EQ("No connection", text.GetText());

    button.Press();
    // No time has to pass, because this panel was given no disappear animation and closes within
    // the press.
    EXPECT_FALSE(panel.IsActive());
    EXPECT_FALSE(screen.IsActive());
}

} // namespace
} // namespace Halvex::Tests
