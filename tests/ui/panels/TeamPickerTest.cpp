// The team pickers over the shipped database (and over a one-team and an empty database): the
// order with the free teams first, the locks and the advert that lifts them, the rule that the
// two pickers never show the same team, and the play button that a locked team hides.

#include "engine/assets/ResourceStore.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/RewardedAds.h"
#include "framework/database/DatabaseService.h"
#include "shell/MainManager.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/Selector.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/utilities/ImageFiller.h"
#include "ui/utilities/TeamSelectionTeam.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace Halvex::Tests {
namespace {

using UI::Utilities::TeamSelectionTeam;
namespace fs = std::filesystem;

// Team names, not file names, that these tests expect to start out locked. The free counts are
// derived from its size, so it has to agree with what the picker treats as locked.
const std::vector<std::string> LOCKED{"Argentina", "Brazil", "Portugal"};

// Builds a small menu by hand, two pickers and two play buttons under one root, with adverts that
// finish when the test says so. A test that needs another database calls UseDatabaseOf before
// Build, because the pickers take their teams from the database in place when they start.
class TeamPickers : public HeadlessWorld {
protected:
    TeamPickers() {
        // Unlocked teams are remembered as preferences, so a store left by another test could
        // change which teams count as locked.
        Engine::Prefs::Install(nullptr);
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        // Comes after the root is set, so the next load reads the teams from that root.
        Database::DatabaseService::ForgetTeamsForTests();
        UI::Panels::MainMenuPanel::istournament = false;
        // Install hands back the provider it replaces; TearDown puts that one in place again.
        previousAds = Engine::Services::RewardedAds::Install(ads);
    }
    void TearDown() override {
        // The world goes first, so the pickers are gone before the adverts and the resource root
        // they use are switched back. The scratch folder is deleted last, when the root no longer
        // points to it.
        HeadlessWorld::TearDown();
        Engine::Services::RewardedAds::Install(previousAds);
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        Database::DatabaseService::ForgetTeamsForTests();
        UI::Panels::MainMenuPanel::istournament = false;
        if (!scratch.empty()) {
            fs::remove_all(scratch);
        }
    }

    /// A database folder holding only `teams` of the shipped one.
    void UseDatabaseOf(const std::vector<std::string>& teams) {
        const fs::path shipped = Engine::ResourceStore::DefaultRoot();
        if (!scratch.empty()) {
            // remove_all deletes the links themselves and does not follow them, so the shipped
            // folders stay untouched.
            fs::remove_all(scratch);
        }
        // The process id keeps parallel runs apart, and the counter gives each call in a test a
        // folder of its own.
        scratch = fs::temp_directory_path() /
                  ("halvex_pickers_" + std::to_string(::getpid()) + "_" + std::to_string(++databases));
        fs::remove_all(scratch);
        fs::create_directories(scratch / "Database" / "Teams");
        for (const fs::directory_entry& entry : fs::directory_iterator(shipped)) {
            // Database is left out because linking it whole would bring in every shipped team.
            if (entry.path().filename() != "Database") {
                fs::create_directory_symlink(entry.path(), scratch / entry.path().filename());
            }
        }
        for (const char* folder : {"Players", "Kits", "Logos"}) {
            fs::create_directory_symlink(shipped / "Database" / folder, scratch / "Database" / folder);
        }
        for (const std::string& team : teams) {
            fs::copy_file(shipped / "Database" / "Teams" / (team + ".json"),
                          scratch / "Database" / "Teams" / (team + ".json"));
        }
        // The root changes first and the remembered teams are dropped after it, so the next load
        // reads the scratch folder.
        Engine::ResourceStore::SetRoot(scratch);
        Database::DatabaseService::ForgetTeamsForTests();
    }

    // Fills in by hand the references a picker uses. The selector sits on the picker's own object,
    // the texts and images on children. The root passed in should be inactive, as in Build, so
    // that the picker does not start half wired.
    TeamSelectionTeam& Picker(const std::string& name, Engine::Object& root) {
        Engine::Object& o = Make(name, &root);
        auto& picker = o.AddComponent<TeamSelectionTeam>();
        picker.selector = &o.AddComponent<UI::Selector>();
        picker.teamNameText = &Make("Name", &o).AddComponent<Engine::Gui::Text>();
        picker.overallText = &Make("Overall", &o).AddComponent<Engine::Gui::Text>();
        picker.teamLogoImage = &Make("Logo", &o).AddComponent<Engine::Gui::Image>();
        Engine::Object& bar = Make("Bar", &o);
        auto& filler = bar.AddComponent<UI::Utilities::ImageFiller>();
        filler.fillerImage = &bar.AddComponent<Engine::Gui::Image>();
        picker.overallFiller = &filler;
        picker.lockOverlay = &Make("Lock", &o);
        picker.lockTeamNameText = &Make("LockName", &o).AddComponent<Engine::Gui::Text>();
        picker.unlockAdButton = &Make("Unlock", &o);
        return picker;
    }

    /// The menu controller with its two play buttons, and two linked pickers.
    void Build(bool linkBoth = true) {
        Engine::Object& root = Make("Menu");
        // Kept inactive until both play buttons and the links between the pickers are set, so the
        // components start with everything they refer to in place.
        root.SetActive(false);
        Engine::Object& controller = Make("Controller", &root);
        menu = &controller.AddComponent<Shell::MainManager>();
        quickPlay = &Make("PlayButtonAtQuickPlay", &root);
        tournamentPlay = &Make("PlayButtonAtTournament", &root);
        menu->PlayButtonAtQuickPlay = quickPlay;
        menu->PlayButtonAtTournament = tournamentPlay;
        home = &Picker("Home", root);
        away = &Picker("Away", root);
        home->otherTeam = away;
        if (linkBoth) {
            away->otherTeam = home;
        }
        root.SetActive(true);
        Step(2);
    }

    // "none" stands for a picker with no team, as with an empty database.
    static std::string Shown(const TeamSelectionTeam& p) {
        return p.SelectedTeam() ? p.SelectedTeam()->TeamName : "none";
    }
    // Returns -1 for a name not in the list. An unlock reorders the list, so look the index up
    // again afterwards instead of keeping it.
    static int IndexOf(const TeamSelectionTeam& p, const std::string& name) {
        const auto& teams = p.SortedTeams();
        for (int i = 0; i < static_cast<int>(teams.size()); ++i) {
            if (teams[i]->TeamName == name) {
                return i;
            }
        }
        return -1;
    }

    // An advert requested here stays pending until the test calls Finish, with true for an earned
    // reward and false for one closed early.
    std::shared_ptr<Engine::Services::ScriptedRewardedAds> ads =
        std::make_shared<Engine::Services::ScriptedRewardedAds>();
    std::shared_ptr<Engine::Services::RewardedAdProvider> previousAds;
    // Stays empty unless UseDatabaseOf is called, and TearDown then has no folder to delete.
    fs::path scratch;
    int databases = 0;
    Shell::MainManager* menu = nullptr;
    Engine::Object* quickPlay = nullptr;
    Engine::Object* tournamentPlay = nullptr;
    TeamSelectionTeam* home = nullptr;
    TeamSelectionTeam* away = nullptr;
};

TEST_F(TeamPickers, FreeTeamsComeFirstInDatabaseOrderAndTheStartIsNeverLocked) {
    Build();
    const auto& database = Database::DatabaseService::LoadTeams();
    const auto& order = home->SortedTeams();
    ASSERT_EQ(database.size(), order.size());
    const int free = static_cast<int>(database.size() - LOCKED.size());
    EXPECT_EQ(free, home->UnlockedCount());
    std::vector<std::string> expected;
    // Two passes over the database, free teams first and locked ones second, each in database
    // order. A list of A, Brazil, C becomes A, C, Brazil.
    for (bool lockedPart : {false, true}) {
        for (const auto& team : database) {
            const bool locked = std::find(LOCKED.begin(), LOCKED.end(), team->TeamName) != LOCKED.end();
            if (locked == lockedPart) {
                expected.push_back(team->TeamName);
            }
        }
    }
    std::vector<std::string> names;
    for (const auto& team : order) {
        names.push_back(team->TeamName);
    }
    EXPECT_EQ(expected, names);
    for (int seed = 0; seed < 40; ++seed) {
        // The starting teams are drawn at random; a fixed seed for each round makes a failure
        // repeatable from the number in its message.
        Engine::Random::Seed(static_cast<std::uint64_t>(seed));
        Build();
        EXPECT_FALSE(home->IsCurrentTeamLocked()) << "seed " << seed << ": " << Shown(*home);
        // The away picker's start is free too; only stepping past the home team from the last
        // free team reaches the first locked one.
        const bool pushedOn =
            IndexOf(*home, Shown(*home)) == free - 1 && IndexOf(*away, Shown(*away)) == free;
        EXPECT_TRUE(!away->IsCurrentTeamLocked() || pushedOn) << "seed " << seed << ": " << Shown(*away);
        EXPECT_NE(home->SelectedTeam(), away->SelectedTeam()) << "seed " << seed;
        // Home was just checked to be free, so the play button depends on the away picker alone.
        EXPECT_EQ(!away->IsCurrentTeamLocked(), quickPlay->IsActive()) << "seed " << seed;
    }
}

TEST_F(TeamPickers, SteppingOntoTheOtherPickersTeamSkipsItInTheDirectionOfTravel) {
    Build(/*linkBoth=*/false); // the away picker is placed freely
    const int n = static_cast<int>(home->SortedTeams().size());
    struct Case {
        const char* what;
        int awayAt;
        int homeFrom;
        bool forward;
        int expected;
    } cases[] = {
        {"Next over the other's team", 5, 4, true, 6},
        {"Back over the other's team", 5, 6, false, 4},
        {"Next wraps past the end onto 0", 0, n - 1, true, 1},
        {"Back wraps past 0 onto the end", n - 1, 0, false, n - 2},
        {"Next onto a free index just moves", 9, 3, true, 4},
    };
    for (const Case& c : cases) {
        away->SetTeam(c.awayAt);
        home->SetTeam(c.homeFrom);
        // Confirms the starting index, so a wrong result below comes from the step and not from
        // the placing.
        ASSERT_EQ(c.homeFrom, home->selector->CurrentSelected()) << c.what;
        if (c.forward) {
            home->selector->Next();
        } else {
            home->selector->Back();
        }
        EXPECT_EQ(c.expected, home->selector->CurrentSelected()) << c.what;
        // The index, the team and the visible name are checked apart, since the selector could
        // move without the picker following it.
        EXPECT_EQ(home->SortedTeams()[c.expected], home->SelectedTeam()) << c.what;
        EXPECT_EQ(home->SelectedTeam()->TeamName, home->teamNameText->GetText()) << c.what;
    }
}

TEST_F(TeamPickers, ALockedTeamOnEitherPickerHidesThePlayButtonOfTheCurrentPath) {
    Build();
    const int brazil = IndexOf(*home, "Brazil");
    // Locked teams come after the free ones, so a locked index is at least UnlockedCount. This
    // also catches the -1 of a name that was not found.
    ASSERT_GE(brazil, home->UnlockedCount());
    home->SetTeam(brazil);
    EXPECT_TRUE(home->IsCurrentTeamLocked());
    EXPECT_TRUE(home->lockOverlay->IsActive());
    EXPECT_TRUE(home->unlockAdButton->IsActive());
    EXPECT_EQ("Brazil", home->lockTeamNameText->GetText());
    EXPECT_FALSE(quickPlay->IsActive());
    // Away is locked before home is freed, so at no point between the two are both pickers free
    // and the button has to stay hidden.
    away->SetTeam(IndexOf(*away, "Portugal"));
    home->SetTeam(0);
    EXPECT_FALSE(home->lockOverlay->IsActive());
    EXPECT_EQ("", home->lockTeamNameText->GetText());
    EXPECT_FALSE(quickPlay->IsActive()) << "the away picker still shows a locked team";
    away->SetTeam(2);
    EXPECT_TRUE(quickPlay->IsActive());

    // On the tournament path the tournament's play button follows the locks instead.
    UI::Panels::MainMenuPanel::istournament = true;
    // Shown by hand so that its disappearance below is a real change. The quick-play button was
    // left visible and must remain so, as the lock now concerns the other path.
    tournamentPlay->SetActive(true);
    home->SetTeam(brazil);
    EXPECT_FALSE(tournamentPlay->IsActive());
    EXPECT_TRUE(quickPlay->IsActive());
}

TEST_F(TeamPickers, TheAdvertUnlocksTheShownTeamForGoodOnlyWhenItsRewardIsEarned) {
    Build(/*linkBoth=*/false); // the away picker may show the home picker's team
    const int argentina = IndexOf(*home, "Argentina");
    // Both pickers are put on the same locked team, which the one-way link allows, to see that a
    // single unlock reaches both.
    home->SetTeam(argentina);
    away->SetTeam(IndexOf(*away, "Argentina"));
    ASSERT_TRUE(home->IsCurrentTeamLocked());
    ASSERT_TRUE(away->IsCurrentTeamLocked());

    home->UnlockTeamAD();
    // Asking for the advert unlocks nothing by itself; the request waits until Finish decides how
    // it ended.
    ASSERT_EQ(1, ads->Pending());
    ASSERT_TRUE(ads->Finish(false));
    EXPECT_TRUE(home->IsCurrentTeamLocked()) << "an advert closed without its reward unlocks nothing";
    EXPECT_FALSE(Engine::Prefs::HasKey("TeamUnlocked_Argentina"));
    EXPECT_FALSE(quickPlay->IsActive());

    home->UnlockTeamAD();
    ASSERT_TRUE(ads->Finish(true));
    EXPECT_EQ(1, Engine::Prefs::GetInt("TeamUnlocked_Argentina"));
    EXPECT_FALSE(home->IsCurrentTeamLocked());
    EXPECT_FALSE(away->IsCurrentTeamLocked()) << "the other picker showed the same team";
    EXPECT_FALSE(home->lockOverlay->IsActive());
    EXPECT_FALSE(away->unlockAdButton->IsActive());
    EXPECT_TRUE(quickPlay->IsActive());
    // One of the locked teams has become free: the list's size less 3, plus 1.
    const int free = static_cast<int>(home->SortedTeams().size() - LOCKED.size() + 1);
    EXPECT_EQ(free, home->UnlockedCount());
    const int moved = IndexOf(*home, "Argentina");
    EXPECT_LT(moved, free) << "among the free teams, in database order";
    // The selector follows the team into the new order: the next step is the team after it.
    EXPECT_EQ(moved, home->selector->CurrentSelected());
    home->selector->Next();
    // The index moved + 1 exists because two locked teams still follow the free ones.
    EXPECT_EQ(home->SortedTeams()[moved + 1], home->SelectedTeam());

    // A picker made afterwards (the next menu) finds the team free.
    Build();
    // Two names of LOCKED are still locked, Argentina now being free through its stored
    // preference.
    EXPECT_EQ(static_cast<int>(home->SortedTeams().size()) - 2, home->UnlockedCount());
    EXPECT_FALSE(TeamSelectionTeam::IsLocked(*home->SortedTeams()[IndexOf(*home, "Argentina")]));
}

TEST_F(TeamPickers, AnAdvertThatIsNeverShownChangesNothingAndAGoneMenuIgnoresItsReward) {
    // With no provider installed there is no advert to earn a reward from, so asking for one must
    // leave the team locked.
    Engine::Services::RewardedAds::Install(nullptr);
    Build();
    home->SetTeam(IndexOf(*home, "Brazil"));
    home->UnlockTeamAD();
    EXPECT_TRUE(home->IsCurrentTeamLocked());

    Engine::Services::RewardedAds::Install(ads);
    home->UnlockTeamAD();
    // Takes the pickers and the menu away while the advert is still pending. The home and away
    // members are of no use from here on, so the checks below look at the advert and the
    // preferences alone.
    Engine::Destroy(&home->GetObject().Root());
    Step();
    // The reward does arrive, as Finish returns true, yet no unlock is stored for a picker that no
    // longer exists.
    ASSERT_TRUE(ads->Finish(true));
    EXPECT_FALSE(Engine::Prefs::HasKey("TeamUnlocked_Brazil"));
}

// Up to 62 the fill stays at 0.21; from 63 it gains 0.1 for every three points. For 83, (83 - 63)
// / 3 is 6 whole steps, so 0.31 + 0.6 = 0.91; 84 starts the next step at 1.01, where the fill
// remains up to 99.
TEST_F(TeamPickers, TheRatingBarFillsInTenthsEveryThreePoints) {
    struct Case {
        int overall;
        float fill;
    } cases[] = {{40, 0.21f}, {60, 0.21f}, {62, 0.21f}, {63, 0.31f}, {65, 0.31f},
                 {66, 0.41f}, {83, 0.91f}, {84, 1.01f}, {99, 1.01f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(c.fill, TeamSelectionTeam::FillOf(c.overall), 1e-5f) << c.overall;
    }
    Build();
    // Gives the bar time to reach its value before it is read.
    Step(120);
    const int overall = home->SelectedTeam()->Overall();
    EXPECT_EQ(std::to_string(overall), home->overallText->GetText());
    // An image cannot be filled beyond 1, so a computed 1.01 is expected as 1.
    EXPECT_NEAR(std::min(1.0f, TeamSelectionTeam::FillOf(overall)),
                home->overallFiller->Image()->FillAmount(), 1e-3f);
}

TEST_F(TeamPickers, WithOneTeamBothPickersShowItAndWithNoneNothingIsShownAndPlayStaysHidden) {
    // The file is named CorvellTown and the team inside it Corvell Town, hence the two spellings.
    UseDatabaseOf({"CorvellTown"});
    Build();
    EXPECT_EQ("Corvell Town", Shown(*home)) << home->teamNameText->GetText();
    EXPECT_EQ(Shown(*home), Shown(*away));
    // With a single team the rule against showing the same one twice has to give way: a step finds
    // no other index and must end on 0 instead of searching on.
    home->selector->Next();
    home->selector->Back();
    EXPECT_EQ(0, home->selector->CurrentSelected());
    EXPECT_EQ(Shown(*home), Shown(*away));

    UseDatabaseOf({"Brazil"});
    Build();
    EXPECT_EQ("Brazil", Shown(*home)) << "every team locked: the start may be a locked one";
    EXPECT_FALSE(quickPlay->IsActive());

    UseDatabaseOf({});
    Build();
    EXPECT_EQ("none", Shown(*home));
    EXPECT_EQ("none", Shown(*away));
    EXPECT_FALSE(home->lockOverlay->IsActive());
    // Stepping and asking for an unlock with no team selected must both return quietly and leave
    // the picker as empty as before.
    home->selector->Next();
    home->UnlockCurrentTeamViaAd();
    EXPECT_FALSE(quickPlay->IsActive());
    EXPECT_EQ("none", Shown(*home));
}

} // namespace
} // namespace Halvex::Tests
