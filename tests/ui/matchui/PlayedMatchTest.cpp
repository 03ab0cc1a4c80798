// A played match from the shipped framework root, through the match loader, with scripted
// keyboard and mouse: the pause menu (its quality choice changes the picture), the final
// whistle and the statistics screen, whose figures are the match's own statistics, then quit
// back to the empty scene with no object, material, texture or loaded template left over.
// Drawn with OpenGL under Xvfb (HALVEX_SCREENSHOT_DIR keeps the pictures), else on the null
// renderer. The clock is moved on to the last minute once the pause has been seen.

#include "content/match/HeadlessMatch.h"
#include "content/scenes/ContentScenes.h"
#include "content/ui/UITemplates.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "framework/database/DatabaseService.h"
#include "framework/shared/responses/MatchCreateRequest.h"
#include "match/MatchEngineLoader.h"
#include "match/MatchManager.h"
#include "match/MatchPause.h"
#include "match/MatchStatus.h"
#include "match/statistics/StatisticsManager.h"
#include "presentation/UserControlHooks.h"
#include "tests/framework/input/GameInputWorld.h"
#include "tests/support/OffscreenGl.h"
#include "tests/ui/matchui/MatchScreensWorld.h"
#include "ui/UILoader.h"
#include "ui/gamepadinput/SnapManager.h"
#include "ui/matchthemes/matchevents/UpcomingMatchEvent.h"
#include "ui/matchui/MatchPausePanel.h"
#include "ui/matchui/MatchStatistics.h"

#include <cstdlib>
#include <map>
#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Halvex::Events::EventManager;
using MatchEngine::MatchEngineLoader;
using MatchEngine::MatchManager;
using MatchEngine::UI::MatchPausePanel;
using MatchEngine::UI::MatchStatistics;

/// Adds "FinalWhistle" to the journal.
class WhistleJournal : public Engine::Component {
public:
    // Has to be set before the first whistle, since Note writes through it without a check.
    std::vector<std::string>* journal = nullptr;

protected:
    void OnEnable() override { EventManager::Subscribe(this, &WhistleJournal::Note); }
    void OnDisable() override { EventManager::UnSubscribe(this, &WhistleJournal::Note); }

private:
    // The record itself is ignored; only the moment of the whistle, relative to the other entries,
    // matters.
    void Note(const MatchEngine::Events::FinalWhistleEvent*) { journal->push_back("FinalWhistle"); }
};

// Runs whole matches in a world with scripted input. Both probes write into one journal, so
// interface records and the whistle stand in the order they happened, and the tests wait on those
// entries with Seen.
class PlayedMatch : public GameInputWorld {
protected:
    PlayedMatch() {
        World().GetClock().SetTimeScale(MatchEngine::MatchPause::NORMAL_TIME_SCALE);
        Database::DatabaseService::ForgetTeamsForTests();
        Content::RegisterContentScenes();
        MatchEngine::UserInput::InstallUserControlHooks();
        pointers_ = std::make_unique<Engine::Gui::EventSystem>(World(), &System());
        std::string error;
        // The pixel comparison in the test loops over exactly this 640 × 360 size; change both
        // together.
        render_ = Tests::OpenOffscreenGl(World(), 640, 360, &error);
        // Without OpenGL a renderer is still created, because Shot captures in either case. drawn_
        // then turns off the steps that need a real picture.
        if (!render_) {
            render_ = Engine::RenderSystem::Create(World(), Engine::RenderSystemOptions{}, &error);
            drawn_ = false;
        }
        Engine::Object& probe = Make("Journal");
        // The probe has to outlive the scene changes between menu and match, or the journal would
        // stop filling after the first load.
        World().MarkPersistent(probe);
        probe.AddComponent<EventJournal>().journal = &journal;
        probe.AddComponent<WhistleJournal>().journal = &journal;
    }
    void TearDown() override {
        // A test that fails between pausing and resuming arrives here with the match still paused;
        // closing the panels resumes it, so the frozen state is not carried into the next test.
        if (MatchEngine::MatchPause::IsPaused()) {
            EventManager::TriggerEmpty<UI::Events::CloseAllPanelsEvent>();
        }
        // The pointer system and the renderer were built on this world, so they go before the base
        // takes it down.
        pointers_.reset();
        render_.reset();
        GameInputWorld::TearDown();
    }

    // Looked up anew on each call, because every match has its own interface instance. Null in the
    // menu, and also when there is no loader.
    Engine::Object* MatchUI() const {
        UI::UILoader* loader = UI::UILoader::Current();
        return loader != nullptr ? loader->MatchUILoader.CurrentInstantiated() : nullptr;
    }
    // Passing true lets a closed panel be found as well; the test fetches the statistics panel
    // before it has opened.
    template <class T> T* InMatchUI() const {
        Engine::Object* ui = MatchUI();
        return ui != nullptr ? ui->GetComponentInChildren<T>(true) : nullptr;
    }
    // Depth-first search: a child is tested before its own descendants, and the first hit wins.
    // The root's own name is not tested, and of two objects with one name only the first is
    // reachable.
    Engine::Object* Named(Engine::Object& root, const std::string& name) const {
        for (int i = 0; i < root.ChildCount(); ++i) {
            Engine::Object* child = root.Child(i);
            if (child->Name() == name) {
                return child;
            }
            if (Engine::Object* deeper = Named(*child, name)) {
                return deeper;
            }
        }
        return nullptr;
    }
    // The click goes through the pointer input at the object's position rather than calling its
    // handler, so something lying over the button would be noticed. A failed ASSERT leaves only
    // this helper; the calling test goes on to its next check.
    void ClickOn(const std::string& name) {
        Engine::Object* o = MatchUI() != nullptr ? Named(*MatchUI(), name) : nullptr;
        ASSERT_NE(nullptr, o) << name;
        const Engine::Vector3 p = o->GetComponent<Engine::Gui::RectTransform>()->WorldPosition();
        Keys().Click({p.x, p.y});
        Step(3);
    }
    // The key stays down for two frames and two more follow the release, so press and release are
    // each seen by a frame of their own.
    void Tap(const char* path) {
        Keys().Press(path);
        Step(2);
        Keys().Release(path);
        Step(2);
    }
    // Two frames first, so that a change made just before is in the picture. On the null renderer
    // the image is returned but not saved, and its pixels mean nothing.
    Engine::Image Shot(const std::string& name) {
        Step(2);
        Engine::Image shot = render_->CaptureScreen();
        if (const char* dir = std::getenv("HALVEX_SCREENSHOT_DIR"); dir != nullptr && drawn_) {
            shot.SavePng(std::string(dir) + "/played_" + name + ".png");
        }
        return shot;
    }
    // Searches everything since the last clear. Before waiting for an entry that may already have
    // occurred, such as "MainMenu", the journal must be cleared, or the wait ends at once.
    bool Seen(const std::string& entry) const {
        return std::find(journal.begin(), journal.end(), entry) != journal.end();
    }

    /// From the menu to play: the request's pre-match screen, its start pressed with the
    /// keyboard (without the entrance's 17 s), the user's kick-off played with a pass.
    void StartMatch(MatchManager*& manager) {
        // The manager is handed back through the parameter because gtest's ASSERT macros need a
        // function returning void. A failure ends only this function, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        MatchEngineLoader* loader = MatchEngineLoader::Current();
        ASSERT_NE(nullptr, loader);
        const std::vector<std::string> teams = Content::HeadlessMatch::TeamNames();
        Shared::Responses::MatchCreateRequest request(Content::HeadlessMatch::FindTeam(teams.at(0)),
                                                      Content::HeadlessMatch::FindTeam(teams.at(1)));
        // With the user on the home side the kick-off waits for a key, which is pressed below.
        request.userTeam = Shared::Responses::MatchCreateRequest::UserTeam::Home;
        Engine::Task<> create = MatchEngineLoader::CreateMatch(request);
        ASSERT_TRUE(RunUntil([&] { return create.IsDone(); }, 600));
        // Has to be set before the start button is pressed, since the loader goes on from there by
        // itself.
        loader->playEntrance = false;
        // Gives an empty string while there is no focus manager, no focused element or no object
        // behind it, so it can be polled from the first frame on.
        auto focusedName = [] {
            auto* focus = UI::GamepadInput::SnapManager::Current();
            UI::GamepadInput::ISnappable* s = focus != nullptr ? focus->CurrentPointed() : nullptr;
            return s != nullptr && s->gObject() != nullptr ? s->gObject()->Name() : std::string();
        };
        Keys().Press("<Keyboard>/downArrow");
        Step(2);
        Keys().Release("<Keyboard>/downArrow");
        ASSERT_TRUE(RunUntil([&] { return focusedName() == "Start"; }, 600)) << focusedName();
        RunFor(1.0); // the loading panel has gone and lets the focus act again
        Tap("<Keyboard>/enter");
        // Both conditions are needed: the match must be loaded and the loading itself must have
        // ended before the manager is fetched.
        ASSERT_TRUE(RunUntil([&] { return loader->IsLoaded() && !loader->IsLoading(); }, 3600));
        manager = MatchManager::Current();
        ASSERT_NE(nullptr, manager);
        MatchManager* m = manager;
        // IsExactly demands that no other status is set beside the waiting one, so the key is not
        // pressed while something else is still going on. For Playing below HasFlag is enough, as
        // other flags may accompany it.
        ASSERT_TRUE(RunUntil([m] { return MatchEngine::IsExactly(m->MatchFlags, MatchEngine::MatchStatus::WaitingForKickOff); }, 600));
        RunFor(0.5);
        Tap("<Keyboard>/s");
        ASSERT_TRUE(RunUntil([m] { return MatchEngine::HasFlag(m->MatchFlags, MatchEngine::MatchStatus::Playing); }, 600));
        RunFor(2.0);
    }
    /// Back in the menu: the empty scene, no match, the general interface, play input off.
    void ExpectBackInTheMenu() {
        EXPECT_EQ("DefaultScene", World().ActiveScene().Name());
        EXPECT_EQ(0, World().ActiveScene().RootCount()) << "an empty scene";
        EXPECT_EQ(nullptr, MatchManager::Current());
        // MatchUI is also null without a loader; the next line reads through the loader, so that
        // case cannot pass for a released interface.
        EXPECT_EQ(nullptr, MatchUI());
        EXPECT_NE(nullptr, UI::UILoader::Current()->GeneralUILoader.CurrentInstantiated());
        EXPECT_FALSE(MatchEngine::MatchPause::IsPaused());
        // The same running scale as after a resume; 0 would mean that the pause's freeze was
        // carried into the menu.
        EXPECT_EQ(1.5f, Engine::Time::TimeScale());
        EXPECT_EQ("UI", Input::GameInput::ActiveMap());
    }
    // The default initialisers take the counts at construction, so declaring a Counts variable is
    // the measurement itself, and moving the declaration moves the moment measured.
    struct Counts {
        int objects = Engine::Object::LiveCount();
        int materials = Engine::Material::LiveCount();
        int textures = Engine::Texture::LiveCount();
        int templates = Engine::ObjectTemplates::TotalReferenceCount();
        std::map<std::string, int> held = Engine::AssetCatalogue::HeldReferences();
    };

    std::unique_ptr<Engine::Gui::EventSystem> pointers_;
    std::unique_ptr<Engine::RenderSystem> render_;
    // False on the null renderer: the pixel comparison and the saved pictures are skipped, while
    // every other check still runs.
    bool drawn_ = true;
    std::vector<std::string> journal;
};

TEST_F(PlayedMatch, PauseFinalWhistleStatisticsAndQuitToAnEmptySceneWithNothingLeft) {
    Engine::Instantiate(Content::FRAMEWORK_ROOT_TEMPLATE);
    ASSERT_TRUE(RunUntil([&] { return Seen("MainMenu"); }, 600)) << "start-up reached the main menu";
    Step(10);
    MatchManager* manager = nullptr;
    // Without this wrapper a failed start would leave manager null and the test would go on to
    // dereference it.
    ASSERT_NO_FATAL_FAILURE(StartMatch(manager));

    // The pause key: the menu opens over a frozen match.
    Tap("<Keyboard>/escape");
    auto* pause = InMatchUI<MatchPausePanel>();
    ASSERT_NE(nullptr, pause);
    ASSERT_TRUE(pause->IsActive());
    EXPECT_EQ(0.0f, Engine::Time::TimeScale());
    RunFor(0.5);
    // Read while paused and compared again after the clicks and captures below. Exact equality is
    // right here, because at time scale 0 the match clock must not move at all.
    const float frozen = manager->minutes();
    // The starting level is read rather than assumed; it needs two lower levels beneath it for the
    // two clicks to count.
    const int before = Engine::Graphics::Quality().Current();
    Engine::Image medium = Shot("pause");
    // Two steps down the quality: another picture, and the choice stored.
    ClickOn("QualitySelectorBack");
    ClickOn("QualitySelectorBack");
    ASSERT_EQ(before - 2, Engine::Graphics::Quality().Current());
    // The fallback of -1 tells a setting that was never stored from one that was.
    EXPECT_EQ(before - 2, Engine::Prefs::GetInt(MatchPausePanel::SETTING_QUALITY, -1));
    Engine::Image lower = Shot("pause_lower_quality");
    if (drawn_) {
        int differing = 0;
        // Every second pixel in both directions is sampled, 320 × 180 = 57,600 in all. One counts
        // when its channel differences add up to more than 24: 9 + 9 + 9 = 27 does, 8 + 8 + 8 = 24
        // does not. More than 200 of them, about 0.35 %, must differ, which leaves faint noise
        // out.
        for (int y = 0; y < 360; y += 2) {
            for (int x = 0; x < 640; x += 2) {
                const Engine::Color32 a = medium.At(x, y);
                const Engine::Color32 b = lower.At(x, y);
                differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24 ? 1 : 0;
            }
        }
        EXPECT_GT(differing, 200) << "the quality level changes the picture";
    }
    EXPECT_EQ(frozen, manager->minutes());
    ClickOn("ResumeButton");
    RunFor(0.5);
    EXPECT_FALSE(pause->IsActive());
    EXPECT_EQ(1.5f, Engine::Time::TimeScale());
    // Escape pauses, and in the pause menu it is the way back to the match.
    Tap("<Keyboard>/escape");
    RunFor(0.5);
    ASSERT_TRUE(pause->IsActive()) << "letting go of the key that paused leaves the menu open";
    EXPECT_EQ(0.0f, Engine::Time::TimeScale());
    Tap("<Keyboard>/escape");
    RunFor(0.5);
    EXPECT_FALSE(pause->IsActive());
    EXPECT_EQ(1.5f, Engine::Time::TimeScale());

    // The last minute: the final whistle, the hand-over and the statistics.
    manager->SetMinutes(89.9f);
    ASSERT_TRUE(RunUntil([&] { return Seen("FinalWhistle"); }, 60 * 120)) << "the final whistle";
    auto* statistics = InMatchUI<MatchStatistics>();
    ASSERT_NE(nullptr, statistics);
    // The statistics open three seconds after the whistle, so this leaves half a second to spare.
    RunFor(3.5);
    ASSERT_TRUE(statistics->IsActive());
    Shot("statistics");
    // The expected texts are made from the statistics as they stand now, so the comparison relies
    // on the figures not having moved since the panel wrote them.
    const auto& s = *MatchManager::Statistics;
    // Side 0 is home and 1 is away. The table is rebuilt for each side because its expected
    // strings belong to one side only.
    for (size_t side = 0; side < 2; ++side) {
        const struct {
            const char* row;
            const MatchStatistics::SideTexts& texts;
            std::string expected;
        } rows[] = {
            {"possession", statistics->possessionText, Engine::Format("%{0}", s.possesioning.TeamPositioning[side])},
            {"passes", statistics->passingCount, std::to_string(s.passing.Passes[side])},
            {"successful passes", statistics->succesfulPassingCountText, std::to_string(s.passing.SuccesfulPasses[side])},
            {"pass percentage", statistics->passingPercentageText, Engine::Format("%{0}", s.passing.PassingPercentage[side])},
            {"attempts", statistics->attemptCountText, std::to_string(s.shooting.Attempts[side])},
            {"on target", statistics->succesfulAttemptCountText, std::to_string(s.shooting.AttemptsOnTarget[side])},
            {"distance", statistics->totalDistanceText, MatchStatistics::DistanceText(s.runningDistance.TeamDistances[side])},
            {"corners", statistics->cornersCountText, std::to_string(s.corners.CornerCount[side])},
            {"ball winning", statistics->ballWinningCountText, std::to_string(s.ballWinning.Winnings[side])},
        };
        for (const auto& r : rows) {
            ASSERT_TRUE(r.texts[side]) << r.row;
            EXPECT_EQ(r.expected, r.texts[side]->GetText()) << r.row << " of side " << side;
        }
    }
    // Guards the comparison above, which would also hold if every figure were zero.
    EXPECT_GT(s.passing.Passes[0] + s.passing.Passes[1], 0) << "a match was played";
    EXPECT_EQ(std::to_string(manager->homeTeamScore), statistics->homeTeam->scoreTexts.at(0)->GetText());

    // Quit with the keyboard: the focus is on the quit button.
    journal.clear();
    Tap("<Keyboard>/enter");
    ASSERT_TRUE(RunUntil([&] { return Seen("BigLoading(none)"); }, 1200)) << "the quit went through";
    // Entries before "Infoboard(none)" are ignored, but from there on the order must match
    // exactly. If that entry is missing, the range is empty and the comparison fails.
    EXPECT_EQ((std::vector<std::string>{"Infoboard(none)", "MatchComplete(none)", "BigLoading", "MainMenu",
                                        "BigLoading(none)"}),
              std::vector<std::string>(std::find(journal.begin(), journal.end(), "Infoboard(none)"), journal.end()));
    Step(30);
    ExpectBackInTheMenu();

    // The first match leaves the parts every later match reuses (the on-screen controls, which
    // survive scene loads); a second match, left from the pause menu, adds nothing to them.
    const Counts afterFirst;

    // Overwrites manager with the second match's. The panel pointers taken above belong to the
    // first match's interface and must not be used from here on.
    ASSERT_NO_FATAL_FAILURE(StartMatch(manager));
    Tap("<Keyboard>/escape");
    RunFor(0.5);
    // Cleared right before the click, so the first entry afterwards is the leave button's own
    // reaction, and the "MainMenu" waited for is a new one.
    journal.clear();
    ClickOn("LeaveButton");
    ASSERT_TRUE(RunUntil([&] { return Seen("MainMenu"); }, 1200)) << "the leave went through";
    // The wait above has found an entry, so the journal is not empty here.
    EXPECT_EQ("Loading", journal.front());
    Step(30);
    ExpectBackInTheMenu();
    // Taken after the same 30 frames as the first snapshot, so that both measure the menu at the
    // same stage.
    const Counts afterSecond;
    // Equality rather than an upper limit: a second match that released something the first one
    // left for reuse would fail as well.
    EXPECT_EQ(afterFirst.objects, afterSecond.objects);
    EXPECT_EQ(afterFirst.materials, afterSecond.materials);
    EXPECT_EQ(afterFirst.textures, afterSecond.textures);
    EXPECT_EQ(afterFirst.templates, afterSecond.templates);
    // Every asset held by reference, key by key.
    EXPECT_EQ(afterFirst.held, afterSecond.held);
}

} // namespace
} // namespace Halvex::Tests
