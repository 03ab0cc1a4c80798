// The pre-match screen on the shipped match interface, from a request made here: both squads
// and kits, the kit switches, the start with the stored settings, the entrance and the
// kick-off, and back; and the screen's parts on their own.

#include "content/templates/MatchTemplateBuilder.h"
#include "content/templates/EntranceBuilder.h"
#include "engine/animation/HumanBone.h"
#include "engine/core/Transform.h"
#include "match/MatchPause.h"
#include "tests/support/HeadlessWorld.h"
#include "content/ui/PreMatchBuilder.h"
#include "content/ui/UIBuilders.h"
#include "ui/gamepadinput/SnapManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Object.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "framework/data/FormationRules.h"
#include "framework/data/PositionRules.h"
#include "framework/database/DatabaseService.h"
#include "framework/database/PlayerEntry.h"
#include "framework/database/TeamEntry.h"
#include "match/MatchEngineLoader.h"
#include "match/MatchManager.h"
#include "match/MatchStatus.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "match/tournament/TournamentManager.h"
#include "tests/content/scenes/PictureChecks.h"
#include "tests/match/loading/LoadingFixture.h"
#include "tests/support/LogLines.h"
#include "ui/kitrenderer/KitSolver.h"
#include "ui/matchthemes/TeamVisual.h"
#include "ui/matchui/TacticPresenter.h"
#include "ui/matchui/TeamTacticsUI.h"
#include "ui/utilities/ImageFiller.h"
#include "ui/matchthemes/UpcomingMatchPanel.h"
#include "ui/matchthemes/entrance/DynamicTeamApplier.h"
#include "ui/matchthemes/entrance/StadiumEntraceCo.h"
#include "ui/matchthemes/entrance/StandingIntroCo.h"
#include "ui/matchthemes/teampresentation/TeamPresentationSquadPlayer.h"
#include "ui/matchthemes/teampresentation/TeamSquadPresentation.h"
#include "ui/panels/MatchSettingsPanel.h"

#include "framework/events/EventManager.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using MatchEngine::MatchManager;
using UI::MatchThemes::TeamVisual;
using UI::MatchThemes::UpcomingMatchPanel;
using UI::MatchThemes::TeamPresentation::TeamPresentationSquadPlayer;
using UI::MatchThemes::TeamPresentation::TeamSquadPresentation;

// Reads what the pre-match screen shows. Side 0 is the home card and side 1 the away card. Rows
// and KitColour use the panel without asking whether it exists, so a test waits for Shown first.
class PreMatch : public LoadingFixture {
protected:
    // Looked up on each call, because the panel belongs to the match interface, which comes and
    // goes with a match.
    UpcomingMatchPanel* Panel() { return World().FindFirst<UpcomingMatchPanel>(); }
    /// The shown rows of side `side`, in the pool's order.
    std::vector<TeamPresentationSquadPlayer*> Rows(int side) {
        std::vector<TeamPresentationSquadPlayer*> shown;
        TeamVisual* visual = Panel()->teams[static_cast<std::size_t>(side)].Get();
        // A card without its squad view or pool gives an empty list, so the row counts in the
        // tests fail with a number instead of a crash.
        if (visual == nullptr || visual->squadPresentation.Get() == nullptr ||
            visual->squadPresentation->RowPool() == nullptr) {
            return shown;
        }
        for (TeamPresentationSquadPlayer* row : visual->squadPresentation->RowPool()->Members()) {
            // The pool may hold rows that are switched off or carry no player; those are not on
            // the screen and are left out.
            if (row->IsActive() && row->Member() != nullptr) {
                shown.push_back(row);
            }
        }
        return shown;
    }
    /// Side `side`'s kit picture, pixel by pixel ("" without one).
    std::string KitColour(int side) {
        TeamVisual* visual = Panel()->teams[static_cast<std::size_t>(side)].Get();
        const Engine::Gui::Image* image = visual->KitSolver->kitImages.at(0).Get();
        const Engine::Material* material = image != nullptr ? image->GetMaterial() : nullptr;
        // The empty result differs from a real kit's pixels, so a missing picture fails the
        // comparison with an expected kit.
        if (material == nullptr || material->MainTexture().AsTexture() == nullptr) {
            return {};
        }
        return PixelsOf(material->MainTexture().AsTexture()->Pixels());
    }
    // Packs the image row by row, four bytes a pixel, so two pictures compare with a plain string
    // comparison; a 2 by 1 image gives 8 bytes. The size itself is not written, so 2 by 1 and 1 by
    // 2 with the same bytes would be equal.
    static std::string PixelsOf(const Engine::Image& image) {
        std::string out;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                const Engine::Color32 c = image.At(x, y);
                out.append({static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b), static_cast<char>(c.a)});
            }
        }
        return out;
    }
    bool Shown() { return Panel() != nullptr && Panel()->IsActive(); }
};

/// The whole road with the null renderer, and drawn with OpenGL under Xvfb (skipped without a
/// display).
class PreMatchRoad : public PreMatch, public ::testing::WithParamInterface<bool> {
protected:
    // The size has to be set here, as the fixture's SetUp reads it when it chooses the renderer.
    // The null run leaves both at 0.
    PreMatchRoad() {
        if (GetParam()) {
            drawWidth = 1280;
            drawHeight = 720;
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Renderers, PreMatchRoad, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "OpenGL" : "Null"; });

// Follows one match from request to unload. The later checks rest on what was done on the screen
// before: both sides are switched to their home kits and the level is stored, and after the load
// the match details must hold the same. Pictures are taken and compared in the OpenGL run alone;
// the rest holds for both renderers.
TEST_P(PreMatchRoad, ARequestShowsBothSquadsAndKitsAndTheStartPlaysTheEntranceToKickOffAndBack) {
    if (GetParam() && !Drawn()) {
        GTEST_SKIP() << "no display for OpenGL";
    }
    Shared::Responses::MatchCreateRequest request = Request(0, 1);
    const std::string home = request.homeTeam->TeamName;
    const std::string away = request.awayTeam->TeamName;
    Engine::Task<void> create = MatchEngine::MatchEngineLoader::CreateMatch(request);
    // Waits for the panel and not for the task, since the open screen is what the checks below
    // need.
    ASSERT_TRUE(RunUntil([&] { return Shown(); }, 600)) << JoinLines(LogLines());
    EXPECT_EQ(1, LogLines().Count("Upcoming match"));
    UpcomingMatchPanel& panel = *Panel();
    EXPECT_EQ(home, panel.teams[0]->nameText->GetText());
    EXPECT_EQ(away, panel.teams[1]->nameText->GetText());
    for (int side = 0; side < 2; ++side) {
        const auto rows = Rows(side);
        ASSERT_EQ(11u, rows.size()) << side;
        const auto& team = side == 0 ? request.homeTeam : request.awayTeam;
        // The first row has to show the team's first player, so the list keeps the team's order at
        // its head; the count of 11 above makes front valid.
        EXPECT_EQ(team->Players.front()->Name, rows.front()->nameText->GetText());
        EXPECT_EQ(std::to_string(team->Players.front()->Overall()), rows.front()->overallText->GetText());
    }
    // False is the home kit and true the away kit, as the pictures below confirm: the home side
    // starts in its home kit and the away side in its away kit.
    EXPECT_EQ((std::array<bool, 2>{false, true}), panel.kits);
    // The screen's own focus layer is the navigable one, with Start focused first.
    UI::GamepadInput::SnapManager* snap = UI::GamepadInput::SnapManager::Current();
    ASSERT_NE(nullptr, snap);
    ASSERT_TRUE(RunUntil([&] { return snap->CurrentPointed() != nullptr; }, 300));
    EXPECT_EQ(Content::PRE_MATCH_FOCUS_LAYER, snap->ActiveLayer());
    // The pointed item is not handed out as a component, so the cast finds the component behind
    // it, and through that the object's name. It gives null if there is none, which the next line
    // catches.
    const auto* focused = dynamic_cast<const Engine::Component*>(snap->CurrentPointed());
    ASSERT_NE(nullptr, focused);
    EXPECT_EQ("Start", focused->GetObject().Name());
    // Each card's rating bar has filled to its team's rating in the house accent.
    Step(120);
    for (int side = 0; side < 2; ++side) {
        const Engine::Gui::Image* bar = panel.teams[static_cast<std::size_t>(side)]->overallFiller->Image();
        ASSERT_NE(nullptr, bar);
        EXPECT_EQ(Content::UIBuild::ACCENT, bar->GetColor()) << side;
        const auto& team = side == 0 ? request.homeTeam : request.awayTeam;
        // OverallFill goes a little over full, to 1.01 from a rating of 84, while a bar ends at 1;
        // the expected value is capped the same way.
        EXPECT_NEAR(std::min(1.0f, TeamVisual::OverallFill(team->Overall())), bar->FillAmount(), 1e-3f) << side;
    }

    // The home side's kit switch shows its away kit; twice, its home kit again.
    const auto picture = [](const std::shared_ptr<Database::KitEntry>& kit) {
        return PixelsOf(UI::KitRenderer::KitSolver::KitPicture(*kit)->Pixels());
    };
    // If both kits looked the same, the checks after a switch would pass even when the switch did
    // nothing.
    ASSERT_TRUE(picture(request.homeTeam->HomeKit) != picture(request.homeTeam->AwayKit)) << "the test needs two looks";
    EXPECT_TRUE(picture(request.homeTeam->HomeKit) == KitColour(0));
    EXPECT_TRUE(picture(request.awayTeam->AwayKit) == KitColour(1));
    panel.SwitchKit(0);
    EXPECT_TRUE(picture(request.homeTeam->AwayKit) == KitColour(0));
    // Side 1 is checked again to show that a switch on one card leaves the other card alone.
    EXPECT_TRUE(picture(request.awayTeam->AwayKit) == KitColour(1));
    panel.SwitchKit(0);
    EXPECT_TRUE(picture(request.homeTeam->HomeKit) == KitColour(0));
    // From true back to false: both sides now stand in their home kits, and the match details are
    // checked for this after the load.
    panel.SwitchKit(1);
    EXPECT_EQ((std::array<bool, 2>{false, false}), panel.kits);

    // The level stored just before the press is the one played at.
    Engine::Prefs::SetInt(UI::Panels::MatchSettingsPanel::SETTING_AILEVEL, 4);
    const int entrances = LogLines().Count("Playing Entrance...");
    panel.StartMatch();
    // Checked before a frame is stepped, so the press itself has to start the load and raise the
    // screen.
    EXPECT_TRUE(Loader().IsLoading());
    EXPECT_EQ("Big", recorder->LastBig());
    ASSERT_TRUE(RunUntil([&] { return LogLines().Count("Playing Entrance...") > entrances; }, 600));
    const double from = World().GetClock().RealTime();
    if (GetParam()) {
        // The walk-in under way, and the line-up with its flags (HALVEX_SCREENSHOT_DIR keeps
        // the pictures); the flags' cloths fly: a moment later they have moved in the wind.
        const char* dir = std::getenv("HALVEX_SCREENSHOT_DIR");
        std::vector<Engine::Image> shots;
        for (const auto& [at, name] : {std::pair{3.0, "walk_in"}, std::pair{10.0, "line_up"}, std::pair{10.4, ""}}) {
            // The times count from the start of the entrance in real seconds: 3.0 falls in the 7
            // seconds of walk-in, 10.0 and 10.4 in the line-up. Writing at = at makes a plain
            // copy, as C++17 does not let a lambda capture a structured binding by name.
            ASSERT_TRUE(RunUntil([&, at = at] { return World().GetClock().RealTime() - from >= at; }, 1200));
            shots.push_back(Render().CaptureScreen());
            if (dir != nullptr && *name != '\0') {
                shots.back().SavePng(std::string(dir) + "/entrance_" + name + ".png");
            }
        }
        MatchManager* match = MatchManager::Current();
        // The entrance lives on the match, so it is looked up after the pictures and tested for
        // life before the flags are read from it.
        ASSERT_TRUE(match != nullptr && match->Entrance.IsAlive());
        const Engine::Camera* camera = Engine::Camera::Main();
        ASSERT_NE(nullptr, camera);
        for (Engine::SkinnedMeshRenderer* flag : {match->Entrance->TeamFlag1.Get(), match->Entrance->TeamFlag2.Get()}) {
            ASSERT_NE(nullptr, flag);
            std::vector<Engine::Renderer::Part> parts;
            flag->CollectParts(parts);
            ASSERT_EQ(1u, parts.size());
            // A skinned part is placed by its bones, so the first bone's matrix is used when there
            // is one, and the part's own matrix if not.
            const Engine::Matrix4& bone =
                parts[0].bones != nullptr && !parts[0].bones->empty() ? parts[0].bones->front() : parts[0].localToWorld;
            // The centre of the mesh goes to world space by that matrix and then to screen space
            // by the main camera, which gives the spot in the pictures where the flag hangs.
            const Engine::Vector3 middle =
                camera->ProjectToScreen(Engine::Vector3(bone * Engine::Vector4(parts[0].mesh->LocalBounds().center, 1.0f)));
            // Shots 1 and 2 were taken 0.4 real seconds apart. A cloth at rest would leave this
            // patch nearly the same, so more than 15 changes are asked for.
            const int moved = ChangedWithin(shots[1], shots[2], middle, 12, 6);
            EXPECT_GT(moved, 15) << flag->GetObject().Parent()->Name() << " flies in the wind";
        }
    }
    ASSERT_TRUE(RunUntil([&] { return Loader().IsLoaded(); }, 3000)) << JoinLines(LogLines());
    // The null run takes no pictures on the way, yet it too has to sit through the 7 and 10
    // seconds of the entrance before the match counts as loaded.
    EXPECT_GE(World().GetClock().RealTime() - from, 17.0);
    EXPECT_EQ("BigHidden", recorder->LastBig());
    const MatchEngine::MatchDetails& details = MatchManager::CurrentMatchDetails;
    // Asserted because the level is read through this pointer on the next line.
    ASSERT_NE(nullptr, details.request);
    EXPECT_EQ(Data::AILevel::Legendary, details.request->aiLevel);
    // Both selections are false because both cards were left on the home kit; had the away side's
    // switch been lost on the way, this would still be true for it.
    EXPECT_FALSE(details.homeKitSelection);
    EXPECT_FALSE(details.awayKitSelection);
    EXPECT_EQ(home, details.homeTeam->TeamName);
    ASSERT_TRUE(RunUntil(
        [&] {
            return MatchManager::Current() != nullptr &&
                   (MatchManager::Current()->MatchFlags & static_cast<std::uint32_t>(MatchEngine::MatchStatus::WaitingForKickOff)) != 0;
        },
        300));
    // The indicators opened with the match and took its opening presets: the user's side starts
    // balanced, and its indicator shows it.
    ASSERT_NE(nullptr, MatchUI());
    auto* tactics = MatchUI()->GetComponentInChildren<MatchEngine::UI::TeamTacticsUI>(true);
    ASSERT_NE(nullptr, tactics);
    EXPECT_TRUE(tactics->IsActive());
    EXPECT_TRUE(tactics->homeTacticPresenter->IsActive()) << "the opening preset was shown";
    EXPECT_EQ("Balanced", tactics->homeTacticPresenter->tacticText->GetText());

    Engine::Task<void> unload = Loader().UnloadMatch();
    ASSERT_TRUE(Await(unload));
    // A few frames for the swap back, after which the match interface is gone and the general one
    // is held again.
    Step(5);
    EXPECT_EQ(nullptr, MatchManager::Current());
    EXPECT_EQ(nullptr, MatchUI());
    EXPECT_NE(nullptr, GeneralUI());
}

// Changes the team on an open card and then sends an empty record. The first half is about the
// rows being the same objects, the second about the panel letting go of its record and closing.
TEST_F(PreMatch, TheSquadRowsAreReusedFromOneTeamToTheNextAndANullRecordClosesTheScreen) {
    Engine::Task<void> create = MatchEngine::MatchEngineLoader::CreateMatch(Request(0, 1));
    ASSERT_TRUE(RunUntil([&] { return Shown(); }, 600));
    TeamSquadPresentation::Pool* pool = Panel()->teams[0]->squadPresentation->RowPool();
    ASSERT_NE(nullptr, pool);
    // A copy of the row pointers, so the comparison after the change finds replaced, added or
    // reordered rows.
    const std::vector<TeamPresentationSquadPlayer*> first = pool->Members();
    ASSERT_EQ(11u, first.size());

    // Another team on the same card: the same eleven rows show it.
    Shared::Responses::MatchCreateRequest other = Request(2, 3);
    Engine::Task<> set = Panel()->teams[0]->SetTeam(other.homeTeam, other.homeTeam->Formation, other.homeTeam->Players);
    ASSERT_TRUE(Await(set));
    EXPECT_EQ(first, pool->Members());
    // A multiset ignores the order of the rows but still counts a name that two players share; a
    // set would lose the second one.
    std::multiset<std::string> shown;
    for (TeamPresentationSquadPlayer* row : Rows(0)) {
        shown.insert(row->nameText->GetText());
    }
    std::multiset<std::string> expected;
    for (const auto& player : other.homeTeam->Players) {
        expected.insert(player->Name);
    }
    EXPECT_EQ(expected, shown);

    Halvex::Events::EventManager::TriggerEmpty<UI::MatchThemes::MatchEvents::UpcomingMatchEvent>();
    // The record is dropped as soon as the event is raised, while the closing of the panel is
    // given up to 30 frames.
    EXPECT_EQ(nullptr, Panel()->eventObject);
    Step(30);
    EXPECT_FALSE(Panel()->IsActive());
}

/// A request between two teams of the database by name.
Shared::Responses::MatchCreateRequest RequestBetween(const std::string& home, const std::string& away) {
    std::shared_ptr<Database::TeamEntry> homeTeam;
    std::shared_ptr<Database::TeamEntry> awayTeam;
    for (const auto& team : Database::DatabaseService::LoadTeams()) {
        // Each pass keeps what was found unless this team's name matches, so the whole list is
        // read and the last team of that name wins.
        homeTeam = team->TeamName == home ? team : homeTeam;
        awayTeam = team->TeamName == away ? team : awayTeam;
    }
    // Names a missing team in the output but still returns, so the caller has to test both teams
    // before using the request, as the kit test does.
    EXPECT_TRUE(homeTeam != nullptr && awayTeam != nullptr) << home << " v " << away;
    return Shared::Responses::MatchCreateRequest(homeTeam, awayTeam);
}

// One pairing of teams; awayKit is the kit the away side should start in: true for its away kit,
// false when that clashes with the home side's and its home kit is taken.
struct KitCase {
    const char* home;
    const char* away;
    bool awayKit;
};

// Inherits the screen helpers and gets its pairing as the test parameter; the sizes stay at 0, so
// it runs on the null renderer.
class PreMatchKits : public PreMatch, public ::testing::WithParamInterface<KitCase> {};

TEST_P(PreMatchKits, TheAwaySideStartsInItsAwayKitUnlessItClashesWithTheHomeSidesKit) {
    const KitCase& c = GetParam();
    const Shared::Responses::MatchCreateRequest request = RequestBetween(c.home, c.away);
    // A team missing from the database stops the test here, before the kits are read through these
    // pointers.
    ASSERT_TRUE(request.homeTeam != nullptr && request.awayTeam != nullptr);
    Engine::Task<void> create = MatchEngine::MatchEngineLoader::CreateMatch(request);
    ASSERT_TRUE(RunUntil([&] { return Shown(); }, 600));
    Step(2);
    UpcomingMatchPanel& panel = *Panel();
    // The home side stays in its home kit in both pairings; a clash is settled on the away side
    // alone.
    EXPECT_EQ((std::array<bool, 2>{false, c.awayKit}), panel.kits);
    const auto picture = [](const std::shared_ptr<Database::KitEntry>& kit) {
        return PixelsOf(UI::KitRenderer::KitSolver::KitPicture(*kit)->Pixels());
    };
    // The flag alone could be right with the wrong shirt on the card, so the picture is held
    // against the kit that the case expects.
    EXPECT_TRUE(picture(c.awayKit ? request.awayTeam->AwayKit : request.awayTeam->HomeKit) == KitColour(1));
    // The switch still offers the other kit.
    panel.SwitchKit(1);
    // One switch turns the starting choice over: with a clash it goes from false to true, so the
    // clashing kit can still be chosen by hand.
    EXPECT_EQ(!c.awayKit, panel.kits[1]);
}

// Ostravik's white away shirt against Kilbrae's white: Ostravik starts in green.
INSTANTIATE_TEST_SUITE_P(Pairings, PreMatchKits,
                         ::testing::Values(KitCase{"Kilbrae Albion", "Ostravik FK", false},
                                           KitCase{"Brazil", "Argentina", true}),
                         [](const auto& info) { return info.param.awayKit ? "NoClash" : "Clash"; });

TEST_F(PreMatch, ABracketMatchIsPlayedByTheUserOnTheHomeSideWhateverTheSideSetting) {
    using MatchEngine::TournamentManager;
    // The team given here is the one the user plays the tournament with.
    ASSERT_TRUE(TournamentManager::StartNewTournament(Request().homeTeam));
    TournamentManager::Current()->PlayNextMatch();
    ASSERT_TRUE(RunUntil([&] { return Shown(); }, 600));
    Loader().playEntrance = false;
    // Set to the opposite of what is expected, so a start that took the setting over would show
    // Away in the request.
    UI::Panels::MatchSettingsPanel::SIDE = Shared::Responses::MatchCreateRequest::UserTeam::Away;
    Panel()->StartMatch();
    ASSERT_TRUE(RunUntil([&] { return Loader().IsLoaded(); }, 600)) << JoinLines(LogLines());
    ASSERT_NE(nullptr, MatchManager::CurrentMatchDetails.request);
    EXPECT_EQ(Shared::Responses::MatchCreateRequest::UserTeam::Home, MatchManager::CurrentMatchDetails.request->userTeam);
}

/// The screen drawn at both reference sizes under Xvfb (skipped without a display).
class PreMatchDrawn : public PreMatch, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // Width first, then height. Set in the constructor because SetUp opens the display with them.
    PreMatchDrawn() {
        drawWidth = GetParam().first;
        drawHeight = GetParam().second;
    }
};

TEST_P(PreMatchDrawn, ShowsBothCardsWithStartFocused) {
    if (!Drawn()) {
        GTEST_SKIP() << "no display for OpenGL";
    }
    Engine::Task<void> create = MatchEngine::MatchEngineLoader::CreateMatch(Request(0, 1));
    ASSERT_TRUE(RunUntil([&] { return Shown(); }, 600));
    // Time for the screen to settle, so the picture shows the cards and the focused button in
    // their final state.
    Step(60);
    const Engine::Image shot = Render().CaptureScreen();
    if (const char* dir = std::getenv("HALVEX_SCREENSHOT_DIR")) {
        shot.SavePng(std::string(dir) + "/pre_match_" + std::to_string(GetParam().first) + ".png");
    }
    const int w = shot.Width();
    const int h = shot.Height();
    // Each channel may be off by up to 5, which allows for small differences in drawing.
    const auto near = [](Engine::Color32 c, int r, int g, int b) {
        return std::abs(c.r - r) < 6 && std::abs(c.g - g) < 6 && std::abs(c.b - b) < 6;
    };
    // Start in the accent (lit: it has the focus) at the bottom centre (reference y −464 of 1080).
    const int startY = h / 2 + static_cast<int>(464.0f * static_cast<float>(h) / 1080.0f);
    // Picture rows count downwards, so the button lies below the middle at h / 2 plus the scaled
    // distance: 360 + 309 = 669 at 720 high, 540 + 464 = 1004 at 1080.
    const Engine::Color32 start = shot.At(w / 2, startY);
    EXPECT_TRUE(start.r > 220 && start.g > 180 && start.b < 120) << "start button " << int(start.r) << " "
                                                                 << int(start.g) << " " << int(start.b);
    // Both cards' surfaces left and right of the centre.
    const int cardY = h / 2 + static_cast<int>(300.0f * static_cast<float>(h) / 1080.0f);
    // The points lie a quarter of the width to either side of the centre, x 320 and 960 at 1280
    // wide. The row is 360 + 200 = 560 at 720 high and 840 at 1080.
    EXPECT_FALSE(near(shot.At(w / 2 - w / 4, cardY), 14, 26, 36)) << "home card";
    EXPECT_FALSE(near(shot.At(w / 2 + w / 4, cardY), 14, 26, 36)) << "away card";

    // Each squad rating draws in one colour, its band's: no white figures inside a thin
    // coloured edge.
    for (int side = 0; side < 2; ++side) {
        const std::vector<TeamPresentationSquadPlayer*> rows = Rows(side);
        ASSERT_EQ(11u, rows.size());
        for (TeamPresentationSquadPlayer* row : rows) {
            const std::string rating = row->overallText->GetText();
            // The gradient runs from 0 to 1 and the rating from 0 to 100, so a player rated 75 is
            // looked up at 0.75, and the figures must have the colour found there.
            const Engine::Color band =
                row->overallColorGradient.Evaluate(static_cast<float>(row->Member()->player->Overall()) / 100.0f);
            // Corners 0 and 2 are opposite ends of the text's rectangle, the lowest and the
            // highest x and y, so the two loops cover the whole box.
            const auto c = row->overallText->GetObject().GetComponent<Engine::Gui::RectTransform>()->WorldCorners();
            int white = 0;
            int coloured = 0;
            for (int y = static_cast<int>(c[0].y); y < static_cast<int>(c[2].y); ++y) {
                for (int x = static_cast<int>(c[0].x); x < static_cast<int>(c[2].x); ++x) {
                    // The corners count y upwards and the picture counts rows downwards: at 720
                    // high, y 0 is row 719.
                    const Engine::Color32 p = shot.At(x, h - 1 - y);
                    white += (p.r > 215 && p.g > 215 && p.b > 215) ? 1 : 0;
                    // The band's channels run from 0 to 1 and are scaled to 255 before the
                    // comparison; a pixel counts when all three lie within 24 of it.
                    coloured += (std::abs(p.r - band.r * 255.0f) < 24.0f && std::abs(p.g - band.g * 255.0f) < 24.0f &&
                                 std::abs(p.b - band.b * 255.0f) < 24.0f)
                                    ? 1
                                    : 0;
                }
            }
            EXPECT_EQ(0, white) << "side " << side << " rating " << rating << ": white figures";
            // Without this, a rating that was not drawn at all would pass, since it has no white
            // pixels either.
            EXPECT_GT(coloured, 20) << "side " << side << " rating " << rating << " in its band's colour";
        }
    }
}

// The same checks at two sizes, so positions scaled from the 1080 reference are tried at full size
// and at two thirds of it.
INSTANTIATE_TEST_SUITE_P(Sizes, PreMatchDrawn,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}));

TEST(PreMatchParts, SquadMembersTakeTheFormationsPositionsThenTheirOwnAndTheChosenKit) {
    // These tests run without the fixture that sets the root in its constructor, so it is set here
    // before a team is loaded.
    Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
    const std::shared_ptr<Database::TeamEntry> team = LoadingFixture::Request(0, 1).homeTeam;
    ASSERT_NE(nullptr, team);
    // Two more players than the formation has places.
    std::vector<std::shared_ptr<Database::PlayerEntry>> players = team->Players;
    // Players 0 and 5 are added a second time, which makes 11 + 2 = 13; the last two have no place
    // in the formation.
    players.push_back(team->Players[0]);
    players.push_back(team->Players[5]);
    const auto& positions = Data::FormationRules::GetTeamFormation(Data::Formations::_4_4_2).Positions;
    const auto members = TeamSquadPresentation::PlayersToSquadMembers(players, Data::Formations::_4_4_2, team.get(), true);
    ASSERT_EQ(13u, members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(players[i], members[i]->player);
        EXPECT_EQ(team->AwayKit, members[i]->kit);
        // Indices within the formation take its position at that index, whatever the player's own
        // is; 11 and 12 lie beyond it and fall back to the base of the player's own position.
        EXPECT_EQ(i < positions.size() ? positions[i] : Data::PositionRules::GetBasePosition(players[i]->Position()),
                  members[i]->position)
            << i;
    }
    // The last argument picks the kit: false gives the home kit, where the call above gave the
    // away kit.
    EXPECT_EQ(team->HomeKit, TeamSquadPresentation::PlayersToSquadMembers(players, Data::Formations::_4_4_2, team.get(), false)[0]->kit);
    // Without a team there is no kit to choose, but the members are still made.
    EXPECT_EQ(nullptr, TeamSquadPresentation::PlayersToSquadMembers(players, Data::Formations::_4_4_2, nullptr, true)[0]->kit);
}

TEST(PreMatchParts, TheRatingBarStepsAsTheTeamPickersDoes) {
    // The ratings 62 and 63 stand on either side of a step, 0.21 to 0.31. Low ratings share the
    // floor of 0.21, and 84 and 90 share the top of 1.01.
    const std::vector<std::pair<int, float>> cases{{0, 0.21f}, {60, 0.21f}, {62, 0.21f}, {63, 0.31f},
                                                   {75, 0.71f}, {84, 1.01f}, {90, 1.01f}};
    for (const auto& [overall, fill] : cases) {
        EXPECT_FLOAT_EQ(fill, TeamVisual::OverallFill(overall)) << overall;
    }
}

// Tests the parts of the entrance in a bare headless world, without the framework root or a loaded
// match.
class Entrance : public HeadlessWorld {
protected:
    /// How far a walker's planted foot (the lower one) travels over the ground for each metre his
    /// body goes, over `frames` frames: 0 for feet that keep to the ground, 1 and more for a figure
    /// that slides (or pedals) along.
    double FootSlip(Engine::Animator& walker, int frames) {
        // Read afresh on each call, so it gives the foot's place after the latest step.
        const auto foot = [&](Engine::HumanBone bone) { return walker.BoneTransform(bone)->Position(); };
        Engine::Vector3 left = foot(Engine::HumanBone::LeftFoot);
        Engine::Vector3 right = foot(Engine::HumanBone::RightFoot);
        Engine::Vector3 body = walker.GetTransform().Position();
        double slip = 0.0;
        double travel = 0.0;
        for (int i = 0; i < frames; ++i) {
            Step();
            const Engine::Vector3 l = foot(Engine::HumanBone::LeftFoot);
            const Engine::Vector3 r = foot(Engine::HumanBone::RightFoot);
            const Engine::Vector3 b = walker.GetTransform().Position();
            // The lower foot is taken as the planted one, frame by frame, and how far it moved is
            // added up. If it moves 0.1 m in all while the body goes 1 m, the result is 0.1.
            slip += l.y < r.y ? glm::length(l - left) : glm::length(r - right);
            travel += glm::length(b - body);
            // Both feet are remembered after each frame, not just the planted one, so the distance
            // is right in the frame where the weight changes over.
            left = l;
            right = r;
            body = b;
        }
        // A walker that never moved gives 0 instead of a division by zero. That would pass as a
        // perfect walk, so the caller also measures the distance covered.
        return travel > 0.0 ? slip / travel : 0.0;
    }
};

TEST_F(Entrance, SevenLineUpPlayersTakeTheFivePosesInTurn) {
    Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
    auto controller = Engine::ResourceStore::Get<Engine::AnimatorController>("Animation/IntroController");
    ASSERT_NE(nullptr, controller);
    Engine::Object& line = Make("Line");
    // The line stays off while it is built and is switched on when all seven animators are listed,
    // so the poses component starts with the full list.
    line.SetActive(false);
    auto& poses = line.AddComponent<UI::MatchThemes::StandingIntroCo>();
    std::vector<Engine::Animator*> animators;
    for (int i = 0; i < 7; ++i) {
        animators.push_back(&Make("Player" + std::to_string(i), &line).AddComponent<Engine::Animator>(controller));
        poses.PlayerAnims.emplace_back(animators.back());
    }
    line.SetActive(true);
    Step(30);
    // Five poses for seven players: the sixth and seventh, indices 5 and 6, start again at id0 and
    // id1.
    const char* expected[] = {"id0", "id1", "id2", "id3", "id4", "id0", "id1"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE((animators[static_cast<std::size_t>(i)]->CurrentStateName(0) == expected[i])) << i;
    }
}

TEST_F(Entrance, TheWalkInPlayersWalkOutWithTheirFeetOnTheGround) {
    Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
    // The clock is put at the scale a match plays at, because the expected distance below is
    // worked out from it.
    World().GetClock().SetTimeScale(MatchEngine::MatchPause::NORMAL_TIME_SCALE);
    Engine::Object& root = Make("Match");
    auto& manager = root.AddComponent<MatchManager>();
    // The entrance is built straight onto a bare match manager, so no match has to be loaded to
    // watch the walk.
    Content::BuildStadiumEntrance(manager, root);
    manager.Entrance->GetObject().SetActive(true);
    // Shown twice, with a HideAll between, to prove that the second walk sets off from standing
    // again and does not carry on at the speed the first one ended with.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing == 0 ? "first showing" : "shown again");
        manager.Entrance->ShowWalkIntro();
        const std::vector<Engine::Animator*> walkers =
            manager.Entrance->WalkIntro->GetComponentsInChildren<Engine::Animator>();
        ASSERT_EQ(static_cast<std::size_t>(2 * Content::ENTRANCE_PLAYERS_PER_SIDE), walkers.size());
        // Read before the first step, since the distance at the end is measured over all the
        // frames that follow.
        const float startZ = walkers[0]->GetTransform().Position().z;
        Step();
        // After a single frame the value is still close to 0; 60 frames later it must have settled
        // at the walk's 0.25.
        EXPECT_LT(walkers[0]->GetFloat("Vertical"), 0.1f) << "they set off from standing";
        Step(60);
        for (Engine::Animator* walker : walkers) {
            EXPECT_EQ("Walk", walker->CurrentStateName(0));
            EXPECT_NEAR(0.25f, walker->GetFloat("Vertical"), 0.03f) << "a relaxed walk, as play's";
        }
        // Idle blended into a jog at the walk's pace crept about 0.47 m a metre walked, a run
        // played at that pace slid about 3.9: the walk's planted foot stays where it was set down.
        EXPECT_LT(FootSlip(*walkers[0], 240), 0.2) << "the planted foot slides along the grass";
        // The last walker is measured as well as the first, so the check does not rest on one
        // figure alone.
        EXPECT_LT(FootSlip(*walkers.back(), 120), 0.2);
        // 1.1 m a real second, as far as the walk-in's 7 s took them before, less the quarter of
        // a second (game time) the set-off takes.
        const float walked = walkers[0]->GetTransform().Position().z - startZ;
        // The frames stepped since startZ are 1 + 60 + 240 + 120 = 421, about 7.02 real seconds at
        // 60 a second. Scaled to game time, less the 0.25 of setting off, and times the speed,
        // they give the distance. A change to one of the step counts above changes the 421 too.
        EXPECT_NEAR(Content::ENTRANCE_WALK_SPEED *
                        (MatchEngine::MatchPause::NORMAL_TIME_SCALE * (421.0f / 60.0f) - 0.25f),
                    walked, 0.1f);
        manager.Entrance->HideAll();
        Step();
    }
}

TEST_F(Entrance, WithoutMatchDetailsTheKitApplierDoesNothingAndTheFlagsSaySo) {
    // The details are static, so they are emptied here in case an earlier test left a match in
    // them.
    MatchManager::CurrentMatchDetails = MatchEngine::MatchDetails{};
    auto& applier = Make("Showcase").AddComponent<UI::MatchThemes::DynamicTeamApplier>();
    applier.ApplyKitNow();
    auto& entrance = Make("Entrance").AddComponent<UI::MatchThemes::StadiumEntraceCo>();
    Engine::Object& walk = Make("Walk", &entrance.GetObject());
    Engine::Object& stand = Make("Stand", &entrance.GetObject());
    entrance.WalkIntro = &walk;
    entrance.StandingIntro = &stand;
    entrance.ApplyFlags();
    // One line for both calls: the applier returned without a word, and the flags reported the
    // missing details once.
    EXPECT_EQ(1, LogLines().CountContaining("MatchDetails NULL", Engine::LogLevel::Error));
    // Each showing switches its own part on and the other off, so the two are never seen together,
    // and HideAll leaves neither on.
    entrance.ShowWalkIntro();
    EXPECT_TRUE(walk.IsActive());
    EXPECT_FALSE(stand.IsActive());
    entrance.ShowStandingIntro();
    EXPECT_FALSE(walk.IsActive());
    EXPECT_TRUE(stand.IsActive());
    entrance.HideAll();
    EXPECT_FALSE(walk.IsActive() || stand.IsActive());
}

} // namespace
} // namespace Halvex::Tests
