// The shipped tournament screens as the main menu hands them to the tournament manager: the
// team selection for a first tournament, driven by the keyboard to the bracket of the picked
// team; a start with no team; and saved brackets the manager cannot resume, which are reported
// and give a fresh team selection, beside one it resumes.

#include "content/ui/TournamentScreensBuilder.h"
#include "framework/database/DatabaseService.h"
#include "match/tournament/TournamentManager.h"
#include "tests/content/ui/ShippedScreens.h"
#include "tests/support/LogLines.h"
#include "ui/panels/TournamentPanel.h"
#include "ui/panels/TournamentSetupPanel.h"
#include "ui/utilities/TeamSelectionTeam.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace Halvex::Tests {
namespace {

using MatchEngine::TournamentManager;
using UI::Panels::TournamentPanel;
using UI::Panels::TournamentSetupPanel;

// Opens the tournament from the started-up game and checks which of its two screens appears.
// StartAndPressTournament finds both screens, hands them to the manager and calls its entry, so
// saved preferences must be written before it runs. The tests then work the team selection by
// keyboard, press start with no team, or begin from stored brackets that are sound or spoiled. The
// manager's tournament and hooks and the loaded teams are shared by the whole process, so they are
// cleared before each test.
class TournamentScreens : public ShippedScreens {
protected:
    TournamentScreens() {
        TournamentManager::ForgetForTests();
        TournamentManager::Hooks = {};
        Database::DatabaseService::ForgetTeamsForTests();
    }
    // Overrides the base version, so it has to call it, and does so after the tournament state is
    // gone.
    void TearDown() override {
        TournamentManager::ForgetForTests();
        TournamentManager::Hooks = {};
        ShippedScreens::TearDown();
    }
    /// Starts up and presses the tournament button as the main menu does: the two screens
    /// handed to the manager, then its entry.
    void StartAndPressTournament() {
        // A failed ASSERT leaves only this helper and the calling test runs on, so the two
        // pointers may then still be null.
        ASSERT_TRUE(StartUp());
        // Both screens are looked up with true, which also finds switched-off objects.
        bracket = General()->GetComponentInChildren<TournamentPanel>(true);
        setup = General()->GetComponentInChildren<TournamentSetupPanel>(true);
        ASSERT_NE(nullptr, bracket);
        ASSERT_NE(nullptr, setup);
        TournamentManager* manager = TournamentManager::Current();
        ASSERT_NE(nullptr, manager);
        // Both references have to be set before OpenTournament, which shows one screen or the
        // other.
        manager->tournamentPanel = &bracket->GetObject();
        manager->tournamentSetupPanel = &setup->GetObject();
        TournamentManager::OpenTournament();
        // Half a second of game time lets the chosen screen finish opening before a test looks at
        // it.
        RunFor(0.5);
    }

    // Null until StartAndPressTournament has run. Both point into the general UI, which owns the
    // screens.
    TournamentPanel* bracket = nullptr;
    TournamentSetupPanel* setup = nullptr;
};

TEST_F(TournamentScreens, TheKeyboardPicksATeamAndStartsItsTournament) {
    StartAndPressTournament();
    ASSERT_TRUE(setup->GetObject().IsActive());
    ASSERT_TRUE(setup->IsActive());
    EXPECT_FALSE(bracket->GetObject().IsActive());
    UI::Utilities::TeamSelectionTeam* picker = setup->teamSelector.Get();
    ASSERT_NE(nullptr, picker);
    ASSERT_NE(nullptr, picker->SelectedTeam());

    // Up from the start button to the arrows; the team before; back down to start.
    ASSERT_TRUE(HoldKeyUntil("<Keyboard>/upArrow", "Previous")) << FocusName();
    // Kept from before the key press, to show below that the press really changed the team.
    const auto before = picker->SelectedTeam();
    Tap("<Keyboard>/enter");
    const auto picked = picker->SelectedTeam();
    ASSERT_NE(nullptr, picked);
    EXPECT_NE(before, picked);
    ASSERT_TRUE(HoldKeyUntil("<Keyboard>/downArrow", "StartButton")) << FocusName();
    Tap("<Keyboard>/enter");
    RunFor(0.5);

    ASSERT_NE(nullptr, TournamentManager::ActiveTournament());
    const auto& data = *TournamentManager::ActiveTournament();
    // The draw decides the user's slot, so the team is looked for there and not at a fixed place.
    // It must be the very record the picker held.
    EXPECT_EQ(picked, data.slots[static_cast<size_t>(data.playerSlotIndex)]);
    EXPECT_FALSE(setup->GetObject().IsActive());
    ASSERT_TRUE(bracket->GetObject().IsActive());
    EXPECT_TRUE(bracket->IsActive());
    // Two slots make a match: slot 5 is match 5 / 2 = 2, and being odd it is side B.
    const size_t match = static_cast<size_t>(data.playerSlotIndex / 2);
    const auto& label = data.playerSlotIndex % 2 == 0 ? bracket->r1NameA[match] : bracket->r1NameB[match];
    EXPECT_EQ(picked->TeamName, label->GetText());
    EXPECT_TRUE(Focused("PlayButton")) << FocusName();
    // Only the bracket's buttons are in the tournament's focus layer now.
    for (const auto& s : UI::GamepadInput::SnapManager::FindLayer(Content::TOURNAMENT_FOCUS_LAYER)->List) {
        // The selection screen used the same layer a moment ago. One of its buttons left in the
        // list, or an entry whose object is gone, would fail in this loop.
        ASSERT_NE(nullptr, s.Get());
        TournamentPanel* owner = s->gObject()->GetComponentInParent<TournamentPanel>(true);
        EXPECT_EQ(bracket, owner) << s->gObject()->Name();
    }
}

TEST_F(TournamentScreens, StartWithNoTeamLogsAndTheSelectionStays) {
    StartAndPressTournament();
    // Empties the reference to the picker, so the start handler finds no team. The handler is then
    // called directly, without the keyboard.
    setup->teamSelector = {};
    setup->OnStartTournamentClicked();
    RunFor(0.5);
    EXPECT_EQ(1, LogLines().CountContaining("No team selected!", Engine::LogLevel::Warning));
    EXPECT_TRUE(setup->IsActive());
    EXPECT_TRUE(setup->GetObject().IsActive());
    // The refused start must not leave a half-made tournament behind.
    EXPECT_EQ(nullptr, TournamentManager::ActiveTournament());
}

struct SavedBracket {
    // Also serves as the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* what;
    /// Changes one key of a sound save; null: the sound save itself.
    std::function<void(const std::string& names)> spoil;
};

// Adds the parameter to the fixture above; every saved bracket gets a fixture of its own.
class SavedBrackets : public TournamentScreens, public ::testing::WithParamInterface<SavedBracket> {};

TEST_P(SavedBrackets, AreResumedOrReportedWithAFreshSelectionOffered) {
    // What a previous run stored: the first eight teams, the filler in slot 3, the user in
    // slot 0 before the first round.
    const auto& teams = Database::DatabaseService::LoadTeams();
    // The slots are stored as one comma-separated line in slot order, with FAKE in place of the
    // filler's name.
    std::string names;
    for (size_t i = 0; i < 8; ++i) {
        names += (i != 0 ? "," : "") + (i == 3 ? std::string("FAKE") : teams.at(i)->TeamName);
    }
    // The keys are written directly and not by the manager, so a change to the saved format has to
    // be repeated here.
    Engine::Prefs::SetString(TournamentManager::SAVE_KEY_SLOTS, names);
    Engine::Prefs::SetInt(TournamentManager::SAVE_KEY_PLAYER_SLOT, 0);
    Engine::Prefs::SetInt(TournamentManager::SAVE_KEY_FAKE_SLOT, 3);
    Engine::Prefs::SetString(TournamentManager::SAVE_KEY_R1, "-1,-1,-1,-1");
    Engine::Prefs::SetString(TournamentManager::SAVE_KEY_SEMI, "-1,-1");
    Engine::Prefs::SetInt(TournamentManager::SAVE_KEY_FINAL, -1);
    Engine::Prefs::SetInt(TournamentManager::SAVE_KEY_STAGE, 0);
    Engine::Prefs::SetInt(TournamentManager::SAVE_KEY_ENCODED, 0);
    Engine::Prefs::SetInt(TournamentManager::SAVE_KEY_ELIMINATED, 0);
    Engine::Prefs::SetInt(TournamentManager::SAVE_KEY_ACTIVE, 1);
    // An empty function converts to false, which marks the one case with nothing spoiled.
    const bool sound = !GetParam().spoil;
    if (!sound) {
        // Runs after all keys are written, so it overwrites a single one and the rest of the save
        // stays sound.
        GetParam().spoil(names);
    }

    StartAndPressTournament();
    const int warnings = LogLines().CountContaining("cannot be resumed", Engine::LogLevel::Warning);
    if (sound) {
        EXPECT_EQ(0, warnings);
        ASSERT_TRUE(bracket->IsActive());
        EXPECT_FALSE(setup->GetObject().IsActive());
        EXPECT_EQ(teams.at(0)->TeamName, bracket->r1NameA[0]->GetText());
        // Slot 3 is side B of match 1, and the stored FAKE comes back as the filler's display
        // name.
        EXPECT_EQ("Unknown FC", bracket->r1NameB[1]->GetText());
        EXPECT_EQ(1, Pref(TournamentManager::SAVE_KEY_ACTIVE)) << "a sound save is kept";
        // The checks below are for spoiled saves only.
        return;
    }
    // Exactly one warning: the bad save is reported, and not repeatedly.
    EXPECT_EQ(1, warnings);
    EXPECT_FALSE(bracket->GetObject().IsActive());
    ASSERT_TRUE(setup->GetObject().IsActive());
    EXPECT_TRUE(setup->IsActive()) << "a fresh tournament is offered";
    // With the key removed, the next opening finds no active save to resume.
    EXPECT_FALSE(Engine::Prefs::HasKey(TournamentManager::SAVE_KEY_ACTIVE)) << "the bad save is gone";
    EXPECT_EQ(nullptr, TournamentManager::ActiveTournament());
}

// Each spoiled case breaks one thing: the number of names, the number format, a range or a known
// team. The out-of-range values lie well outside: user slot 9 where slots end at 7, and match
// result 7 where 0 and 1 name the winner.
INSTANTIATE_TEST_SUITE_P(
    Saves, SavedBrackets,
    ::testing::Values(
        SavedBracket{"sound", nullptr},
        SavedBracket{"truncated",
                     [](const std::string& names) {
                         // Cuts by characters and not by names, so the end of the list is lost and
                         // the last name left may be incomplete.
                         Engine::Prefs::SetString(TournamentManager::SAVE_KEY_SLOTS, names.substr(0, names.size() / 2));
                     }},
        SavedBracket{"unreadable",
                     [](const std::string&) { Engine::Prefs::SetString(TournamentManager::SAVE_KEY_R1, "-1,x,-1,-1"); }},
        SavedBracket{"userslotoutofrange",
                     [](const std::string&) { Engine::Prefs::SetInt(TournamentManager::SAVE_KEY_PLAYER_SLOT, 9); }},
        SavedBracket{"resultoutofrange",
                     [](const std::string&) { Engine::Prefs::SetString(TournamentManager::SAVE_KEY_R1, "-1,-1,7,-1"); }},
        SavedBracket{"stageoutofrange",
                     [](const std::string&) { Engine::Prefs::SetInt(TournamentManager::SAVE_KEY_STAGE, 6); }},
        SavedBracket{"userteamgone",
                     [](const std::string& names) {
                         // Swaps only the first name, which is the user's in slot 0. The text from
                         // the first comma on is kept, so there are still eight names and only the
                         // unknown team is wrong.
                         Engine::Prefs::SetString(TournamentManager::SAVE_KEY_SLOTS,
                                                  "Nowhere Rovers" + names.substr(names.find(',')));
                     }}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace Halvex::Tests
