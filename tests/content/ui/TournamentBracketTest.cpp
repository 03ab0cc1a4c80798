// The shipped bracket screen drawn from a bracket record: the names of every round as far as
// it is decided, the champion with the trophy (or its fallback where the font lacks it), the
// logos (never the filler's), the buttons, and what its two buttons do.

#include "content/scenes/ContentScenes.h"
#include "content/ui/UITemplates.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Random.h"
#include "engine/gui/GlyphAtlas.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "framework/database/DatabaseService.h"
#include "framework/events/EventManager.h"
#include "match/tournament/TournamentManager.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/InteractiveUIElement.h"
#include "ui/panels/TournamentPanel.h"
#include "ui/tournament/TournamentData.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Halvex::Events::EventManager;
using MatchEngine::TournamentManager;
using UI::Panels::TournamentPanel;
using UI::Tournament::TournamentData;
using UI::Tournament::TournamentStage;
namespace UIEvents = Halvex::UI::Events;

// Drives the shipped bracket screen with hand-made tournament records and checks what it shows.
// Most tests take a record from Fresh, set its results and stage, and pass it to Show, which sends
// it to the panel as an event and runs some frames before the labels, logos and colours are read.
// The last test goes through TournamentManager instead, from the draw to a reported result. The
// manager's tournament and hooks and the installed preference store are global, so the fixture
// resets them before and after each test.
class Bracket : public HeadlessWorld {
protected:
    // The order matters: the resource root, the preference store and the registered templates must
    // be in place before the general UI is instantiated from its template. The panel is looked up
    // with true because it starts switched off and would not be found among active objects alone.
    Bracket() {
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        Engine::Prefs::Install(std::make_unique<Engine::MemoryPreferenceStore>());
        TournamentManager::ForgetForTests();
        TournamentManager::Hooks = {};
        Content::RegisterContentScenes();
        general = Engine::Instantiate(Content::GENERAL_UI_TEMPLATE);
        panel = general->GetComponentInChildren<TournamentPanel>(true);
        EventManager::Subscribe(this, &Bracket::OnMenu);
    }
    // The subscription names this object, so it has to end before the fixture goes. The hooks are
    // cleared too, since one set by a test may hold references to that test's locals.
    ~Bracket() override {
        EventManager::UnSubscribe(this, &Bracket::OnMenu);
        TournamentManager::ForgetForTests();
        TournamentManager::Hooks = {};
        Engine::Prefs::Install(nullptr);
    }

    /// Slot i holds database team i, the filler at slot 5 (the user at slot 0).
    std::shared_ptr<TournamentData> Fresh() {
        // The at calls throw if the database has fewer than eight teams, instead of reading past
        // the end.
        const auto& teams = Database::DatabaseService::LoadTeams();
        auto data = std::make_shared<TournamentData>();
        for (size_t i = 0; i < 8; ++i) {
            data->slots[i] = teams.at(i);
        }
        filler = std::make_shared<Database::TeamEntry>();
        filler->TeamName = TournamentManager::FAKE_TEAM_NAME;
        // Even a filler record with a logo shows none: the slot decides, not the record.
        filler->TeamLogo = teams.at(0)->TeamLogo;
        // Replaces the database team the loop put here. Slot 5 is side B of match 2, as 5 = 2 * 2
        // + 1.
        data->slots[5] = filler;
        data->fakeTeamSlotIndex = 5;
        data->playerSlotIndex = 0;
        data->playerNextMatchEncoded = 0;
        return data;
    }
    // Can be called again in the same test: the panel then has to replace what the last record
    // left on it. The frames after the event give it time to open and fill its labels.
    void Show(std::shared_ptr<TournamentData> data) {
        panel->GetObject().SetActive(true);
        EventManager::Trigger(UIEvents::TournamentPanelEvent(std::move(data)));
        Step(20);
    }
    std::string Name(const TournamentPanel::TextRef& t) const { return t->GetText(); }
    // The slot must be 0 to 7. A -1 would turn into a huge index in the cast, so callers test for
    // it first.
    static std::string Team(const std::shared_ptr<TournamentData>& d, int slot) {
        return d->slots[static_cast<size_t>(slot)]->TeamName;
    }
    // Needs both a material and full opacity, compared exactly, so an image still fading in counts
    // as having no logo.
    static bool HasLogo(const TournamentPanel::ImageRef& image) {
        return image->GetMaterial() != nullptr && image->GetColor().a == 1.0f;
    }
    void OnMenu(const UIEvents::MainMenuEvent*) { ++menus; }

    Engine::Object* general = nullptr;
    TournamentPanel* panel = nullptr;
    std::shared_ptr<Database::TeamEntry> filler;
    // Counts the menu events, so a test can tell one from none or several.
    int menus = 0;
};

TEST_F(Bracket, TheShippedScreenShowsEachRoundAsFarAsItIsDecided) {
    ASSERT_NE(nullptr, panel);
    ASSERT_FALSE(panel->GetObject().IsActive()) << "the manager switches it on";
    // The user is slot 0; the filler, slot 5, always loses its first-round match (2).
    struct Case {
        const char* what;
        // For each match, 0 means side A won, 1 means side B won and -1 means it is not played.
        std::array<int, 4> r1;
        // Again 0 or 1, but choosing between the two teams that reached that semi-final, not
        // between slots.
        std::array<int, 2> semi;
        int final;
        TournamentStage stage;
        std::array<int, 2> finalSlots; // the final's two sides by slot; -1 is "?"
        int champion;                  // slot, or -1 for none
        bool play;
    };
    // In "user out in round one" the first round sends slots 1, 2, 4 and 7 on. Semi-final 0 is
    // then 1 against 2 and its result 0 picks slot 1; semi-final 1 is 4 against 7 and its result 1
    // picks slot 7. That gives the finalists {1, 7}, while the -2 final leaves no champion.
    const Case cases[] = {
        {"fresh draw", {-1, -1, -1, -1}, {-1, -1}, -1, TournamentStage::Round1, {-1, -1}, -1, true},
        {"user won round one", {0, 1, 0, 0}, {-1, -1}, -1, TournamentStage::SemiFinal, {-1, -1}, -1, true},
        {"user out in round one", {1, 0, 0, 1}, {0, 1}, -2, TournamentStage::Complete, {1, 7}, -1, false},
        {"user won the semi-final", {0, 0, 0, 0}, {0, 1}, -1, TournamentStage::Final, {0, 6}, -1, true},
        {"user champion", {0, 0, 0, 0}, {0, 1}, 0, TournamentStage::Complete, {0, 6}, 0, false},
        {"user lost the final", {0, 0, 0, 0}, {0, 1}, 1, TournamentStage::Complete, {0, 6}, 6, false},
        // A -2 final alone hides play, as does stage Complete alone.
        {"final -2 at the semi stage", {0, 1, 0, 0}, {1, 0}, -2, TournamentStage::SemiFinal, {3, 4}, -1, false},
        {"complete, final unplayed", {0, 1, 0, 0}, {-1, -1}, -1, TournamentStage::Complete, {-1, -1}, -1, false},
    };
    // One panel serves all rows, so each row also checks that nothing stays from the one before:
    // the last row must be back to "?" finalists and no winner after rows that had them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = Fresh();
        data->r1Results = c.r1;
        data->semiResults = c.semi;
        data->finalResult = c.final;
        data->stage = c.stage;
        Show(data);
        ASSERT_TRUE(panel->IsActive());
        for (int m = 0; m < 4; ++m) {
            EXPECT_EQ(Team(data, 2 * m), Name(panel->r1NameA[static_cast<size_t>(m)]));
            EXPECT_EQ(Team(data, 2 * m + 1), Name(panel->r1NameB[static_cast<size_t>(m)]));
        }
        // Laid out so that index i is the place filled by the winner of first-round match i.
        const std::array<const TournamentPanel::TextRef*, 4> semis{&panel->semi0NameA, &panel->semi0NameB,
                                                                  &panel->semi1NameA, &panel->semi1NameB};
        for (size_t i = 0; i < 4; ++i) {
            // Match i is played by slots 2i and 2i + 1, so adding the result gives the winner:
            // match 3 with result 1 gives slot 7.
            const int slot = data->r1Results[i] < 0 ? -1 : static_cast<int>(2 * i) + data->r1Results[i];
            EXPECT_EQ(slot < 0 ? "?" : Team(data, slot), Name(*semis[i])) << "semi slot " << i;
        }
        EXPECT_EQ(c.finalSlots[0] < 0 ? "?" : Team(data, c.finalSlots[0]), Name(panel->finalNameA));
        EXPECT_EQ(c.finalSlots[1] < 0 ? "?" : Team(data, c.finalSlots[1]), Name(panel->finalNameB));
        // Checked in both directions, so a winner panel left open by an earlier row fails here.
        EXPECT_EQ(c.champion >= 0, panel->winnerPanel->IsActive());
        if (c.champion >= 0) {
            EXPECT_EQ("\xE2\x98\x85 " + Team(data, c.champion) + " \xE2\x98\x85", panel->winnerText->GetText())
                << "DejaVu has no trophy: the star stands in";
            EXPECT_EQ(0, panel->winnerText->MissingCharacterCount());
            EXPECT_TRUE(HasLogo(panel->winnerLogo));
        }
        EXPECT_EQ(c.play, panel->playButton->IsActive());
        // The way back to the menu is there at every stage, unlike play.
        EXPECT_TRUE(panel->backToMenuButton->IsActive());
    }
}

TEST_F(Bracket, LogosForEveryTeamButTheFillerAndColoursForTheUserAndTheBeaten) {
    auto data = Fresh();
    Show(data);
    EXPECT_EQ("Unknown FC", Name(panel->r1NameB[2]));
    EXPECT_FALSE(HasLogo(panel->r1LogoB[2])) << "the filler's image is left as it was";
    // HasLogo is also false for a transparent image, so this pins down that no material was ever
    // set.
    EXPECT_EQ(nullptr, panel->r1LogoB[2]->GetMaterial());
    for (size_t m = 0; m < 4; ++m) {
        EXPECT_TRUE(HasLogo(panel->r1LogoA[m])) << m;
        if (m != 2) {
            EXPECT_TRUE(HasLogo(panel->r1LogoB[m])) << m;
        }
    }
    // No first-round match is decided in this record, so the semi-final places are empty.
    EXPECT_FALSE(HasLogo(panel->semi0LogoA)) << "an empty slot has no logo yet";
    EXPECT_EQ(panel->userTeamColor, panel->r1NameA[0]->GetColor());
    EXPECT_EQ(panel->nameColor, panel->r1NameB[0]->GetColor());

    // After the first round: the beaten sides dimmed, the user's team on into the semi-final.
    auto next = Fresh();
    // Match 1 goes to side B, so slot 2 is beaten; match 2 goes to side A, so the filler in slot 5
    // is beaten. The user in slot 0 wins match 0 and moves to the first place of semi-final 0.
    next->r1Results = {0, 1, 0, 0};
    next->stage = TournamentStage::SemiFinal;
    next->playerNextMatchEncoded = 10;
    Show(next);
    EXPECT_EQ(panel->eliminatedColor, panel->r1NameA[1]->GetColor()) << "the beaten side is dimmed";
    EXPECT_EQ(panel->nameColor, panel->r1NameB[1]->GetColor());
    EXPECT_EQ(panel->eliminatedColor, panel->r1NameB[2]->GetColor());
    EXPECT_EQ(panel->userTeamColor, panel->semi0NameA->GetColor());
    // The same image had no logo under the first record, so a panel already open takes up new
    // data.
    EXPECT_TRUE(HasLogo(panel->semi0LogoA));
}

TEST_F(Bracket, TheTrophyShowsWhereTheFontHasItElseTheFallbackElseTheNameAlone) {
    // Asks the atlas of the winner label's own font style. The rows below mean what they say only
    // while these three answers hold, so a font change stops the test here.
    auto& atlas = Engine::Gui::GlyphAtlas::Get(panel->winnerText->GetFontStyle(), 36);
    ASSERT_FALSE(atlas.HasCharacter(0x1F3C6)) << "the shipped fonts lack the trophy";
    ASSERT_TRUE(atlas.HasCharacter(0x2605));
    ASSERT_TRUE(atlas.HasCharacter(0x265B));
    struct Case {
        const char* trophy;
        const char* fallback;
        const char* expected; // around the name, or "" for the name alone
    };
    const Case cases[] = {
        {"\xF0\x9F\x8F\x86", "\xE2\x98\x85", "\xE2\x98\x85"}, // shipped: the star stands in
        {"\xE2\x99\x9B", "\xE2\x98\x85", "\xE2\x99\x9B"},     // a font that has the mark shows it
        {"\xF0\x9F\x8F\x86", "\xF0\x9F\x8F\x85", ""},         // neither: the name alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Set before Show, so that the winner text made for this record uses them.
        panel->trophyText = c.trophy;
        panel->trophyFallbackText = c.fallback;
        auto data = Fresh();
        // With every result 0, slot 0 wins each of its matches and is the champion.
        data->r1Results = {0, 0, 0, 0};
        data->semiResults = {0, 0};
        data->finalResult = 0;
        data->stage = TournamentStage::Complete;
        Show(data);
        const std::string name = Team(data, 0);
        const std::string mark = c.expected;
        // Without a mark the spaces around the name must go as well.
        EXPECT_EQ(mark.empty() ? name : mark + " " + name + " " + mark, panel->winnerText->GetText());
        EXPECT_EQ(0, panel->winnerText->MissingCharacterCount());
    }
}

TEST_F(Bracket, PlayStartsTheNextMatchAndBackLeavesForTheMenu) {
    Engine::Object& host = Make("Tournament");
    auto& manager = host.AddComponent<TournamentManager>();
    // The manager shows the bracket through this reference, so it is set before the tournament
    // starts.
    manager.tournamentPanel = &panel->GetObject();
    std::vector<Shared::Responses::MatchCreateRequest> requests;
    // Stands in for starting a real match: the request is only stored. The lambda refers to a
    // local, and the fixture's destructor clears the hook.
    TournamentManager::Hooks.createMatch = [&](Shared::Responses::MatchCreateRequest r) { requests.push_back(r); };
    // Makes the draw the same on every run.
    Engine::Random::Seed(3);
    ASSERT_TRUE(TournamentManager::StartNewTournament(Database::DatabaseService::LoadTeams().at(2)));
    Step(20);
    ASSERT_TRUE(panel->GetObject().IsActive()) << "the draw shows the bracket";
    ASSERT_TRUE(panel->IsActive());
    // The panel shows the manager's own record, not another one with equal contents.
    EXPECT_EQ(TournamentManager::ActiveTournament(), panel->Data());

    panel->playButton->GetComponent<UI::InteractiveUIElement>()->OnClick();
    ASSERT_EQ(1u, requests.size());
    // The user's team is the home side, whichever slot the draw gave it.
    EXPECT_EQ(Database::DatabaseService::LoadTeams().at(2)->TeamName, requests[0].homeTeam->TeamName);

    // The user's first-round win, reported as the match ends, shows on the next opening.
    TournamentManager::ReportMatchResult(2, 0);
    manager.ShowTournamentScreen();
    Step(20);
    // One result was reported, yet all four places are filled: the other three first-round matches
    // are decided along with the user's. The final stays open until the semi-finals are played.
    EXPECT_NE("?", Name(panel->semi0NameA));
    EXPECT_NE("?", Name(panel->semi0NameB));
    EXPECT_NE("?", Name(panel->semi1NameA));
    EXPECT_NE("?", Name(panel->semi1NameB));
    EXPECT_EQ("?", Name(panel->finalNameA));
    EXPECT_EQ("?", Name(panel->finalNameB));

    panel->backToMenuButton->GetComponent<UI::InteractiveUIElement>()->OnClick();
    Step(30);
    // The panel has closed by itself after the click, and exactly one menu event was sent.
    EXPECT_FALSE(panel->IsActive());
    EXPECT_EQ(1, menus);
}

} // namespace
} // namespace Halvex::Tests
