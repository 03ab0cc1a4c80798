/*
 * Checks how the match settings travel between the preference store, the static values the game
 * reads and the texts and selectors on the panel. Waking reads the store, selects a valid entry
 * for each setting, writes the selection back and hides the panel; later steps on a selector are
 * stored as they happen. The static values are shared by all panels, so a test wakes its panel
 * first and reads them afterwards.
 */
#include "ui/panels/MatchSettingsPanel.h"

#include "engine/core/Object.h"
#include "engine/gui/Text.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/Selector.h"

#include <gtest/gtest.h>
#include <optional>

namespace Halvex::Tests {
namespace {

using Data::AILevel;
using Data::DayTimes;
using UI::Selector;
using UI::Panels::MatchSettingsPanel;
using UserTeam = MatchSettingsPanel::UserTeam;

class MatchSettings : public HeadlessWorld {
protected:
    // Begins with nothing stored, so a test sees defaults until it writes a value itself.
    MatchSettings() { Engine::Prefs::Install(nullptr); }

    /// A settings panel with its texts and selectors, woken with whatever the store holds.
    MatchSettingsPanel& Wake() {
        Engine::Object& root = Make("Settings");
        // The root stays inactive while the references are filled in; otherwise the panel would
        // wake before it had its texts and selectors.
        root.SetActive(false);
        Engine::Object& host = Make("Panel", &root);
        auto& panel = host.AddComponent<MatchSettingsPanel>();
        panel.dayTimeText = &Make("DayTime", &root).AddComponent<Engine::Gui::Text>();
        panel.sideText = &Make("Side", &root).AddComponent<Engine::Gui::Text>();
        panel.difficultyText = &Make("Difficulty", &root).AddComponent<Engine::Gui::Text>();
        panel.dayTimeSelector = &Make("DayTimeSelector", &root).AddComponent<Selector>();
        panel.sideSelector = &Make("SideSelector", &root).AddComponent<Selector>();
        panel.aiLevelSelector = &Make("AISelector", &root).AddComponent<Selector>();
        // This is the moment the panel wakes and reads the store, so stored values have to be set
        // before Wake() is called.
        root.SetActive(true);
        return panel;
    }
};

TEST_F(MatchSettings, WakingAppliesTheStoredValuesAndStoresWhatItSelected) {
    struct Case {
        const char* what;
        // An empty optional leaves its key out of the store, which is a different case from
        // storing 0.
        std::optional<int> dayTime, side, level;
        DayTimes expectDayTime;
        UserTeam expectSide;
        AILevel expectLevel;
        const char *dayText, *sideText, *levelText;
    } cases[] = {
        {"nothing stored: the defaults",
         {},
         {},
         {},
         DayTimes::Afternoon,
         UserTeam::Home,
         AILevel::WorldClass,
         "Afternoon",
         "Home",
         "WorldClass"},
        {"stored values", 2, 2, 4, DayTimes::Night, UserTeam::Away, AILevel::Legendary, "Night", "Away",
         "Legendary"},
        {"every level is offered", 0, 0, 1, DayTimes::Morning, UserTeam::None, AILevel::SemiPro, "Morning",
         "None", "SemiPro"},
        {"out of range selects the first", 5, 3, 5, DayTimes::Morning, UserTeam::None, AILevel::Amateur,
         "Morning", "None", "Amateur"},
        {"negative (a tampered file) selects the first", -1, -1, -3, DayTimes::Morning, UserTeam::None,
         AILevel::Amateur, "Morning", "None", "Amateur"},
    };
    for (const Case& c : cases) {
        // Waking writes all three keys, so without this the values of one case would leak into the
        // next.
        Engine::Prefs::DeleteAll();
        if (c.dayTime)
            Engine::Prefs::SetInt("SETTING_DAYTIME", *c.dayTime);
        if (c.side)
            Engine::Prefs::SetInt("SETTING_SIDE", *c.side);
        if (c.level)
            Engine::Prefs::SetInt("SETTING_AILEVEL", *c.level);
        MatchSettingsPanel& panel = Wake();
        EXPECT_EQ(c.expectDayTime, MatchSettingsPanel::DAYTIMES) << c.what;
        EXPECT_EQ(c.expectSide, MatchSettingsPanel::SIDE) << c.what;
        EXPECT_EQ(c.expectLevel, MatchSettingsPanel::AILEVEL) << c.what;
        // The fallback -9 matches no expected value, so these lines prove that waking wrote the
        // key. A stored level of 5 is replaced by 0, not merely shown as Amateur.
        EXPECT_EQ(static_cast<int>(c.expectDayTime), Engine::Prefs::GetInt("SETTING_DAYTIME", -9)) << c.what;
        EXPECT_EQ(static_cast<int>(c.expectSide), Engine::Prefs::GetInt("SETTING_SIDE", -9)) << c.what;
        EXPECT_EQ(static_cast<int>(c.expectLevel), Engine::Prefs::GetInt("SETTING_AILEVEL", -9)) << c.what;
        EXPECT_EQ(c.dayText, panel.dayTimeText->GetText()) << c.what;
        EXPECT_EQ(c.sideText, panel.sideText->GetText()) << c.what;
        EXPECT_EQ(c.levelText, panel.difficultyText->GetText()) << c.what;
        EXPECT_FALSE(panel.GetObject().IsActive()) << c.what << ": the panel hides itself once woken";
        // Destroys the root above the panel, which takes the texts and selectors with it, as they
        // are its children.
        Engine::Destroy(panel.GetObject().Parent());
        Step();
    }
}

TEST_F(MatchSettings, EveryStepIsStoredAndASecondWakeReadsIt) {
    MatchSettingsPanel& first = Wake();
    // Waking has hidden the panel, so it is opened first, as a player would have it when stepping
    // the selectors.
    first.GetObject().SetActive(true);
    first.aiLevelSelector->Next(); // WorldClass -> Legendary
    first.aiLevelSelector->Next(); // wraps to Amateur
    first.aiLevelSelector->Back(); // back to Legendary
    first.sideSelector->Next();    // Home -> Away
    first.dayTimeSelector->Back(); // Afternoon -> Morning
    EXPECT_EQ(4, Engine::Prefs::GetInt("SETTING_AILEVEL"));
    EXPECT_EQ(2, Engine::Prefs::GetInt("SETTING_SIDE"));
    // The expected value is 0, so the fallback is -1 to tell a stored Morning from a missing key.
    EXPECT_EQ(0, Engine::Prefs::GetInt("SETTING_DAYTIME", -1));
    EXPECT_EQ("Legendary", first.difficultyText->GetText());

    // A second panel over the same store stands for a later start: its selector must begin at 4
    // and not at the default 3.
    MatchSettingsPanel& second = Wake();
    EXPECT_EQ(AILevel::Legendary, MatchSettingsPanel::AILEVEL);
    EXPECT_EQ(UserTeam::Away, MatchSettingsPanel::SIDE);
    EXPECT_EQ(DayTimes::Morning, MatchSettingsPanel::DAYTIMES);
    EXPECT_EQ(4, second.aiLevelSelector->CurrentSelected());
}

// This panel gets no day time or side selector and no texts for them, so waking must also cope
// with those references being null.
TEST_F(MatchSettings, TheAIHandlerReplacesEarlierOnesAndALevelStoredWhileHiddenIsShown) {
    Engine::Object& root = Make("Settings");
    root.SetActive(false);
    auto& panel = Make("Panel", &root).AddComponent<MatchSettingsPanel>();
    auto& ai = Make("AISelector", &root).AddComponent<Selector>();
    panel.aiLevelSelector = &ai;
    panel.difficultyText = &Make("Difficulty", &root).AddComponent<Engine::Gui::Text>();
    int stale = 0;
    // Added before the panel wakes. Waking puts the panel's own handler in place of this one, so
    // the count stays 0 after a step.
    ai.OnSelectionUpdate.AddListener([&stale](int) { ++stale; });
    root.SetActive(true);
    ai.Next();
    EXPECT_EQ(0, stale);

    // The menu's difficulty buttons store a level while the panel is hidden.
    MatchSettingsPanel::StoreAILevel(AILevel::Professional);
    EXPECT_EQ(2, Engine::Prefs::GetInt("SETTING_AILEVEL"));
    // Opening the panel reads the store again; until then the selector still stands where Next()
    // left it.
    panel.GetObject().SetActive(true);
    EXPECT_EQ(2, ai.CurrentSelected());
    EXPECT_EQ("Professional", panel.difficultyText->GetText());
    // From Professional at 2 the next step gives WorldClass at 3, which shows that the selector
    // really moved to the stored level and did not just change its text.
    ai.Next();
    EXPECT_EQ(AILevel::WorldClass, MatchSettingsPanel::AILEVEL);
}

// Reads the level without building a panel. Values outside 0 to 4, such as 7 and -2, give the
// first level, while a missing key gives WorldClass, just as waking does.
TEST_F(MatchSettings, StoredLevelReadsTheLevelTheSelectorWouldSelect) {
    EXPECT_EQ(AILevel::WorldClass, MatchSettingsPanel::StoredAILevel());
    Engine::Prefs::SetInt("SETTING_AILEVEL", 4);
    EXPECT_EQ(AILevel::Legendary, MatchSettingsPanel::StoredAILevel());
    Engine::Prefs::SetInt("SETTING_AILEVEL", 7);
    EXPECT_EQ(AILevel::Amateur, MatchSettingsPanel::StoredAILevel());
    Engine::Prefs::SetInt("SETTING_AILEVEL", -2);
    EXPECT_EQ(AILevel::Amateur, MatchSettingsPanel::StoredAILevel());
}

} // namespace
} // namespace Halvex::Tests
