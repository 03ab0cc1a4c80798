// A computer match as the window shows it: the stadium with its match, both sides dressed from
// the team database, the referees in their own kit, the match camera and the scoreboard.
// Drawn by OpenGL (Mesa's software rasteriser under Xvfb in CI) it looks like football in both
// kits; headless, its per-player copies go when the match is cleared. The drawing test is
// skipped when no display can be opened.

#include "content/match/BallOnScreen.h"
#include "content/media/FlagMedia.h"
#include "content/match/HeadlessMatch.h"
#include "content/media/PitchMedia.h"
#include "content/scenes/ContentScenes.h"
#include "content/scenes/StadiumScene.h"
#include "content/templates/MatchTemplateBuilder.h"
#include "content/ui/UITemplates.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/gui/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "framework/database/DatabaseService.h"
#include "framework/database/KitEntry.h"
#include "framework/database/TeamEntry.h"
#include "framework/events/EventManager.h"
#include "framework/shared/responses/MatchCreateRequest.h"
#include "match/GameTeam.h"
#include "match/MatchDetails.h"
#include "match/MatchManager.h"
#include "match/balls/Ball.h"
#include "match/statistics/StatisticsManager.h"
#include "match/tactics/PlayableFormations.h"
#include "players/PlayerBase.h"
#include "players/PlayerBodyTemplate.h"
#include "players/referee/AbstractReferee.h"
#include "presentation/camera/CameraSystem.h"
#include "presentation/graphics/BallLoader.h"
#include "presentation/graphics/GraphicLoaders.h"
#include "presentation/graphics/KitColors.h"
#include "presentation/graphics/KitShader.h"
#include "tests/content/scenes/PictureChecks.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ScreenLook.h"
#include "ui/matchthemes/LiveScoreboardPanel.h"
#include "ui/matchthemes/matchevents/UpcomingMatchEvent.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Halvex::MatchEngine::MatchManager;

/// The first row below the live scoreboard, whose clock tab has a kit-like colour.
constexpr int BELOW_BOARD = 80;

/// The stadium loaded with its match manager, dressed and ready to build a match of a red side
/// (Portugal at home) against a yellow one (Brazil, also in its home kit).
class WatchedMatch : public HeadlessWorld {
protected:
    WatchedMatch() {
        World().GetClock().SetTimeScale(1.5f);
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        Database::DatabaseService::ForgetTeamsForTests();
        MatchEngine::Players::PlayerBodyTemplate::ForgetCurrentForTests();
        MatchEngine::Tactics::PlayableFormations::ForgetCurrentForTests();
    }
    ~WatchedMatch() override {
        MatchManager::Hooks = MatchManager::CreationHooks{};
        MatchManager::AllPlayers.clear();
        MatchManager::Statistics.reset();
        MatchManager::CurrentMatchDetails = MatchEngine::MatchDetails{};
        MatchEngine::Players::PlayerBodyTemplate::ForgetCurrentForTests();
        MatchEngine::Tactics::PlayableFormations::ForgetCurrentForTests();
    }
    void TearDown() override {
        if (MatchEngine::Tactics::PlayableFormations* table =
                MatchEngine::Tactics::PlayableFormations::Current()) {
            table->Formations.ReleaseAll();
        }
        render_.reset();
        HeadlessWorld::TearDown();
    }

    /// Starts the render system; false (the test skipped) when OpenGL is asked for and there is
    /// no display.
    bool StartRender(Engine::RenderBackendKind backend) {
        Engine::RenderSystemOptions options;
        options.backend = backend;
        options.offscreen = true;
        std::string error;
        render_ = Engine::RenderSystem::Create(World(), options, &error);
        return render_ != nullptr;
    }

    /// Loads the stadium and dresses its match manager.
    void LoadStadium() {
        Content::RegisterContentScenes();
        auto load = World().LoadSceneAsync(Content::StadiumSceneName(Content::DayTime::Afternoon));
        ASSERT_TRUE(RunUntil([&] { return load->IsDone(); }, 30));
        Content::InstantiateMatchTemplate();
        manager_ = MatchManager::Current();
        ASSERT_NE(nullptr, manager_);
    }

    void Build() {
        home_ = Content::HeadlessMatch::FindTeam("Portugal");
        away_ = Content::HeadlessMatch::FindTeam("Brazil");
        ASSERT_TRUE(home_ && away_);
        auto request = std::make_shared<Shared::Responses::MatchCreateRequest>(home_, away_);
        request->userTeam = Shared::Responses::MatchCreateRequest::UserTeam::None;
        MatchEngine::MatchDetails details(request, false, false);
        MatchManager::SetMatchDetailsEarly(details);
        Engine::Task<void> build = MatchManager::CreateMatch(details);
        RunUntil([&] { return build.IsDone(); }, 120);
        ASSERT_TRUE(build.IsCompleted());
    }

    /// The live board's pixels on `shot`: its dark body, the white score box and the clock on
    /// the accent, the score and the time written on them.
    static void ExpectBoardDrawn(Engine::Object& ui, const Engine::Image& shot) {
        auto find = [&ui](const char* name) {
            for (Engine::Gui::RectTransform* r : ui.GetComponentsInChildren<Engine::Gui::RectTransform>(true)) {
                const Engine::Object* screen = r->GetObject().Parent();
                if (r->GetObject().Name() == name && screen != nullptr && screen->Parent() != nullptr &&
                    screen->Parent()->Name() == "LiveScoreboard") {
                    return r->WorldCorners();
                }
            }
            ADD_FAILURE() << "no " << name << " on the live board";
            return std::array<Engine::Vector3, 4>{};
        };
        // Pixel rows count from the top, the canvas's units from the bottom.
        auto at = [&shot](float x, float y) {
            return shot.At(static_cast<int>(x), shot.Height() - 1 - static_cast<int>(y));
        };
        const auto body = find("Body");
        const Engine::Color32 dark = at(body[0].x + 14.0f, (body[0].y + body[2].y) * 0.5f);
        EXPECT_LT(dark.r + dark.g + dark.b, 3 * 50) << "the board's dark body";
        const auto box = find("ScoreBox");
        const Engine::Color32 white = at(box[0].x + 3.0f, box[2].y - 3.0f);
        EXPECT_GT(white.r + white.g + white.b, 3 * 220) << "the score box";
        const auto clock = find("Clock");
        const Engine::Color32 accent = at(clock[0].x + 3.0f, clock[2].y - 3.0f);
        EXPECT_NEAR(242, accent.r, 20) << "the clock on the accent";
        EXPECT_NEAR(194, accent.g, 20);
        EXPECT_NEAR(48, accent.b, 20);
        auto darkIn = [&](const std::array<Engine::Vector3, 4>& r) {
            int n = 0;
            for (int y = static_cast<int>(r[0].y) + 2; y < static_cast<int>(r[2].y) - 2; ++y) {
                for (int x = static_cast<int>(r[0].x) + 2; x < static_cast<int>(r[2].x) - 2; ++x) {
                    const Engine::Color32 c = at(static_cast<float>(x), static_cast<float>(y));
                    n += c.r + c.g + c.b < 3 * 90 ? 1 : 0;
                }
            }
            return n;
        };
        EXPECT_GT(darkIn(box), 20) << "the score is written";
        EXPECT_GT(darkIn(clock), 30) << "the clock is written";
    }

    /// The built match with nobody standing in front of anything (players and officials
    /// hidden) and the match camera after the ball, as in a watched match; the ball.
    MatchEngine::Balls::Ball* EmptyPitchAfterTheBall() {
        for (MatchEngine::Players::PlayerBase* player : MatchManager::AllPlayers) {
            player->body.Get()->SetActive(false);
        }
        for (MatchEngine::Players::Referee::AbstractReferee* referee : manager_->Referees) {
            referee->body.Get()->SetActive(false);
        }
        auto* cameras = MatchEngine::Cameras::CameraSystem::Current();
        EXPECT_NE(nullptr, cameras);
        if (cameras != nullptr) {
            cameras->FocusToBall();
        }
        return manager_->ball.Get();
    }

    /// The stadium drawn with its built match, nobody on the pitch and the match camera after
    /// the ball.
    void DrawnEmptyPitch(MatchEngine::Balls::Ball*& ball, const Engine::Camera*& camera) {
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
        LoadStadium();
        Build();
        ball = EmptyPitchAfterTheBall();
        ASSERT_NE(nullptr, ball);
        camera = Engine::Camera::Main();
        ASSERT_NE(nullptr, camera);
    }

    static Engine::SkinnedMeshRenderer* BodyOf(const MatchEngine::Players::PlayerBase& person) {
        Engine::Object* body = person.body.Get();
        return body != nullptr ? body->GetComponentInChildren<Engine::SkinnedMeshRenderer>(true) : nullptr;
    }

    std::unique_ptr<Engine::RenderSystem> render_;
    MatchManager* manager_ = nullptr;
    std::shared_ptr<Database::TeamEntry> home_;
    std::shared_ptr<Database::TeamEntry> away_;
};

TEST_F(WatchedMatch, LooksLikeFootballInBothKitsWithTheScoreAndClockInTheCorner) {
    if (!StartRender(Engine::RenderBackendKind::OpenGL)) {
        GTEST_SKIP() << "no OpenGL display; run under Xvfb to draw";
    }
    LoadStadium();
    Engine::Object* ui = Engine::Instantiate(Content::MATCH_UI_TEMPLATE);
    ASSERT_NE(nullptr, ui);
    auto* board = ui->GetComponentInChildren<UI::MatchThemes::LiveScoreboardPanel>(true);
    ASSERT_NE(nullptr, board);
    // The match interface hears of the coming match as the match loader tells it.
    Halvex::Events::EventManager::Trigger(UI::MatchThemes::MatchEvents::UpcomingMatchEvent(
        Shared::Responses::MatchCreateRequest(Content::HeadlessMatch::FindTeam("Portugal"),
                                              Content::HeadlessMatch::FindTeam("Brazil"))));
    Build();
    // The players walk to their places while the counter runs; the kick-off's big board and the
    // first whistle's pop-up have come and gone.
    Step(510);
    Engine::Image shot = render_->CaptureScreen();
    ASSERT_EQ(1280, shot.Width());
    ASSERT_EQ(720, shot.Height());

    EXPECT_GT(DistinctSamples(shot), 1000) << "the picture is not one flat colour";
    const float grass = GreenShare(shot, 427, 240, 853, 480);
    EXPECT_GT(grass, 0.7f) << "the middle of the picture is mostly the pitch";

    const Engine::Color red = home_->HomeKit->Color1;
    const Engine::Color yellow = away_->HomeKit->Color1;
    ASSERT_GT(
        HueDistance(ToHsv(Engine::Color32::FromColor(red)).h, ToHsv(Engine::Color32::FromColor(yellow)).h),
        40.0f);
    const int reds = CountLike(shot, red, 12.0f, BELOW_BOARD);
    const int yellows = CountLike(shot, yellow, 10.0f, BELOW_BOARD);
    EXPECT_GT(reds, 200);
    EXPECT_GT(yellows, 200);
    const std::string scoreLine = board->homeTeamName->GetText() + " " + board->homeScoreText->GetText() + "-" +
                                  board->awayScoreText->GetText() + " " + board->awayTeamName->GetText();
    std::printf("Watched match: %.0f%% of the middle is grass; %d red and %d yellow kit pixels; board '%s' %s.\n",
                grass * 100.0f, reds, yellows, scoreLine.c_str(), board->timeCounter->GetText().c_str());

    // The live board in the top-left corner: both names, the score and the running clock.
    ASSERT_TRUE(board->IsActive()) << "the kick-off counter showed it";
    EXPECT_EQ("PORTUGAL 0-0 BRAZIL", scoreLine);
    EXPECT_EQ(UI::ScoreboardPanel::ClockText(manager_->minutes()), board->timeCounter->GetText());
    EXPECT_NE("00:00", board->timeCounter->GetText()) << "the match is under way";
    ExpectBoardDrawn(*ui, shot);

    // A resized window: the picture takes the new size and the board its corner, smaller.
    render_->SetScreenSize(960, 540);
    Step(2);
    const Engine::Image resized = render_->CaptureScreen();
    ASSERT_EQ(960, resized.Width());
    ASSERT_EQ(540, resized.Height());
    EXPECT_GT(GreenShare(resized, 320, 180, 640, 360), 0.7f);
    ExpectBoardDrawn(*ui, resized);
    render_->SetScreenSize(1280, 720);
    Step(2);

    // The kit colours are the players': with both sides hidden, next to none are left.
    for (MatchEngine::Players::PlayerBase* player : MatchManager::AllPlayers) {
        player->body.Get()->SetActive(false);
    }
    Step();
    Engine::Image empty = render_->CaptureScreen();
    EXPECT_LT(CountLike(empty, red, 12.0f, BELOW_BOARD), reds / 5);
    EXPECT_LT(CountLike(empty, yellow, 10.0f, BELOW_BOARD), yellows / 5);
}

TEST_F(WatchedMatch, DressesBothSidesAndTheRefereesAndClearingReleasesEveryCopy) {
    ASSERT_TRUE(StartRender(Engine::RenderBackendKind::Null));
    LoadStadium();
    Step(2);
    const int materialsBefore = Engine::Owned<Engine::Material>::LiveCount();
    const int targetsBefore = Engine::RenderTexture::LiveCount();
    Build();

    ASSERT_EQ(22u, MatchManager::AllPlayers.size());
    std::vector<const Engine::Material*> kits;
    for (MatchEngine::Players::PlayerBase* player : MatchManager::AllPlayers) {
        Engine::SkinnedMeshRenderer* body = BodyOf(*player);
        ASSERT_NE(nullptr, body);
        const Engine::Material* kit = body->SharedMaterial(0);
        ASSERT_NE(nullptr, kit) << "every player wears a kit";
        const bool away = player->team == manager_->GameTeam2.Get();
        const Database::KitEntry& worn = *(away ? away_ : home_)->HomeKit;
        const std::string side = (away ? away_ : home_)->TeamName;
        const Engine::Color shirt = player->IsGK ? Graphics::KeeperShirt(worn, *(away ? home_ : away_)->HomeKit)
                                                 : worn.Color1;
        EXPECT_EQ(shirt, kit->GetColor(Graphics::KitProperties::FIRST_COLOR)) << side;
        EXPECT_EQ(player->IsGK ? worn.GKColor2 : worn.Color2, kit->GetColor(Graphics::KitProperties::SECOND_COLOR))
            << side;
        EXPECT_EQ(player->IsGK ? worn.GKTextColor : worn.TextColor,
                  body->SharedMaterial(1)->GetColor("_LetteringColor"))
            << "the shirt's lettering is in the kit's text colour";
        kits.push_back(kit);
    }
    for (std::size_t i = 1; i < kits.size(); ++i) {
        EXPECT_NE(kits[0], kits[i]) << "each player prints his number on a copy of his own";
    }
    ASSERT_EQ(3u, manager_->Referees.size());
    for (MatchEngine::Players::Referee::AbstractReferee* referee : manager_->Referees) {
        ASSERT_NE(nullptr, referee);
        Engine::SkinnedMeshRenderer* body = BodyOf(*referee);
        ASSERT_NE(nullptr, body);
        ASSERT_NE(nullptr, body->SharedMaterial(0));
        EXPECT_EQ("Referee Kit", body->SharedMaterial(0)->Name());
    }
    EXPECT_GE(Engine::Owned<Engine::Material>::LiveCount(), materialsBefore + 2 * 22)
        << "a kit copy and a body copy per player";

    manager_->ClearMatch();
    Step(2);
    EXPECT_EQ(materialsBefore, Engine::Owned<Engine::Material>::LiveCount());
    EXPECT_EQ(targetsBefore, Engine::RenderTexture::LiveCount());
}

/// Pixels of the window of `half` pixels round `at` (pixels from the bottom-left) whose
/// brightness (the sum of the channels) is more than `by` higher in `shown` than in `hidden`,
/// or, for a negative `by`, more than −`by` lower.
int ChangedAround(const Engine::Image& shown, const Engine::Image& hidden, Engine::Vector3 at, int half, int by) {
    const int cx = static_cast<int>(std::lround(at.x));
    const int cy = shown.Height() - 1 - static_cast<int>(std::lround(at.y));
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y) {
        for (int x = cx - half; x <= cx + half; ++x) {
            const Engine::Color32 a = shown.At(x, y);
            const Engine::Color32 b = hidden.At(x, y);
            const int d = (a.r + a.g + a.b) - (b.r + b.g + b.b);
            n += (by > 0 ? d > by : d < by) ? 1 : 0;
        }
    }
    return n;
}

TEST_F(WatchedMatch, TheBallAndItsShadowShowFromTheMatchCameraAsFarAsTheFarTouchline) {
    if (!StartRender(Engine::RenderBackendKind::OpenGL)) {
        GTEST_SKIP() << "no OpenGL display; run under Xvfb to draw";
    }
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    LoadStadium();
    Build();
    // The drawn ball, as the match loader makes it once the match is built.
    Engine::Task<void> model = Graphics::GraphicLoaders::Current()->ballLoader->LoadRandomBall();
    ASSERT_TRUE(RunUntil([&] { return model.IsDone(); }, 30));
    Step(60);
    // The ball is put back where the case wants it every frame, whoever runs to it.
    MatchEngine::Balls::Ball* ball = EmptyPitchAfterTheBall();
    ASSERT_NE(nullptr, ball);
    Engine::Object* drawn = ball->ballAssetPoint.Get();
    Engine::Object* shadow = ball->ballShadow.Get();
    ASSERT_TRUE(drawn != nullptr && shadow != nullptr);
    const Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(nullptr, camera);
    const float length = static_cast<float>(manager_->fieldEndX);
    const float width = static_cast<float>(manager_->fieldEndY);
    struct Case {
        const char* where;
        Engine::Vector3 at;
    };
    // Clear of the markings, so only the ball and its shadow change the picture.
    // Resting on the grass.
    const float r = Content::MATCH_BALL_RADIUS;
    const Case cases[] = {{"in the middle", {length * 0.5f + 6.0f, r, width * 0.5f + 4.0f}},
                          {"by the far touchline", {length * 0.5f - 14.0f, r, width - 4.0f}},
                          {"in the far corner", {length - 8.0f, r, width - 3.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        for (int frame = 0; frame < 180; ++frame) {
            ball->ResetBall(c.at);
            Step();
        }
        // Grown, the drawing still stands on the grass rather than sinking into it.
        const float growth = drawn->GetTransform().LocalScale().x;
        EXPECT_GT(growth, c.at.z > width * 0.75f ? 1.5f : 1.0f) << "far off, the drawing is grown";
        EXPECT_NEAR(0.0f, drawn->GetTransform().Position().y - r * growth, 0.01f) << "its lowest point";
        const Engine::Vector3 centre = camera->ProjectToScreen(drawn->GetTransform().Position());
        const Engine::Vector3 ground = camera->ProjectToScreen(Engine::Vector3(c.at.x, 0.0f, c.at.z));
        ASSERT_GT(centre.z, 0.0f);
        const Engine::Image both = CaptureLook(*render_, std::string("ball_") + c.where);
        drawn->SetActive(false);
        Step();
        const Engine::Image shadowOnly = render_->CaptureScreen();
        shadow->SetActive(false);
        Step();
        const Engine::Image neither = render_->CaptureScreen();
        drawn->SetActive(true);
        shadow->SetActive(true);
        // A white ball with dark patches on the grass: most of a disc of the least size stands
        // out from the grass under it.
        const float least = Content::BallOnScreen::MINIMUM_PIXELS;
        const int ballPixels =
            ChangedAround(both, shadowOnly, centre, 8, 60) + ChangedAround(both, shadowOnly, centre, 8, -60);
        EXPECT_GE(ballPixels, static_cast<int>(0.6f * 3.14159f * least * least / 4.0f)) << "the ball's pixels";
        // The shadow darkens the grass round the ball's foot as widely as the ball.
        const int shadowPixels = ChangedAround(shadowOnly, neither, ground, 8, -24);
        EXPECT_GE(shadowPixels, static_cast<int>(3.14159f * least * least / 4.0f)) << "the shadow's pixels";
        std::printf("Ball %s at (%.0f, %.0f) of the screen, %.0f m from the camera: %d ball and %d shadow pixels.\n", c.where, centre.x, static_cast<float>(both.Height() - 1) - centre.y,
                    Engine::Distance(camera->GetTransform().Position(), ball->Position()), ballPixels,
                    shadowPixels);
    }
}

/// Of the points of the line from `from` to `to` on the pitch, sampled every 0.25 units, those
/// on the screen (below the scoreboard), and those of them that show white paint within a
/// pixel of where they fall.
struct LineSamples {
    int seen = 0;
    int white = 0;
};

LineSamples SampleLine(const Engine::Image& shot, const Engine::Camera& camera, Engine::Vector3 from,
                       Engine::Vector3 to) {
    const int steps = static_cast<int>(Engine::Distance(from, to) / 0.25f);
    LineSamples samples;
    for (int i = 0; i <= steps; ++i) {
        const Engine::Vector3 p = camera.ProjectToScreen(from + (to - from) * (static_cast<float>(i) / steps));
        const int x = static_cast<int>(p.x);
        const int y = shot.Height() - 1 - static_cast<int>(p.y);
        if (p.z <= 0.0f || x < 2 || x >= shot.Width() - 2 || y < BELOW_BOARD || y >= shot.Height() - 2) {
            continue;
        }
        ++samples.seen;
        bool paint = false;
        for (int dy = -1; dy <= 1 && !paint; ++dy) {
            const Engine::Color32 c = shot.At(x, y + dy);
            paint = c.r > 150 && c.g > 150 && c.b > 150;
        }
        samples.white += paint ? 1 : 0;
    }
    return samples;
}

TEST_F(WatchedMatch, TheBallsDrawingGrowsOnlyWhileFramesAreDrawnAndAtOnceWhenTheyStart) {
    ASSERT_TRUE(StartRender(Engine::RenderBackendKind::Null));
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    LoadStadium();
    Build();
    Engine::Task<void> model = Graphics::GraphicLoaders::Current()->ballLoader->LoadRandomBall();
    ASSERT_TRUE(RunUntil([&] { return model.IsDone(); }, 30));
    MatchEngine::Balls::Ball* ball = EmptyPitchAfterTheBall();
    ASSERT_NE(nullptr, ball);
    Engine::Object* drawn = ball->ballAssetPoint.Get();
    ASSERT_NE(nullptr, drawn);
    // In the far corner, where a true-size ball is too small to see from the match camera.
    const Engine::Vector3 farCorner(static_cast<float>(manager_->fieldEndX) - 8.0f, Content::MATCH_BALL_RADIUS,
                                    static_cast<float>(manager_->fieldEndY) - 3.0f);
    for (int frame = 0; frame < 30; ++frame) {
        ball->ResetBall(farCorner);
        Step();
    }
    EXPECT_EQ(1.0f, drawn->GetTransform().LocalScale().x) << "nothing draws the frames: nothing to keep in sight";
    World().SetFramesDrawn(true);
    ball->ResetBall(farCorner);
    Step();
    EXPECT_GT(drawn->GetTransform().LocalScale().x, 1.5f) << "the first drawn frame grows it";
}

TEST_F(WatchedMatch, TheFarLinesStayWholeFromTheMatchCameraAtEveryWindowSize) {
    if (!StartRender(Engine::RenderBackendKind::OpenGL)) {
        GTEST_SKIP() << "no OpenGL display; run under Xvfb to draw";
    }
    MatchEngine::Balls::Ball* ball = nullptr;
    const Engine::Camera* camera = nullptr;
    ASSERT_NO_FATAL_FAILURE(DrawnEmptyPitch(ball, camera));
    const float length = static_cast<float>(manager_->fieldEndX);
    const float width = static_cast<float>(manager_->fieldEndY);
    const Content::PitchMarkings marks = Content::MarkingsFor(Content::PitchDimensions{length, width});
    // The lines along the pitch on its far side, seen nearly edge-on; the ball in the middle
    // and near each end in turn, the camera after it.
    struct Line {
        const char* name;
        Engine::Vector3 from;
        Engine::Vector3 to;
    };
    const float inside = 0.1f;
    const float areaSide = width * 0.5f + marks.penaltyAreaWidth * 0.5f - inside;
    const Line lines[] = {
        {"far touchline", {1.0f, 0.0f, width - inside}, {length - 1.0f, 0.0f, width - inside}},
        {"far side of the left penalty area", {0.5f, 0.0f, areaSide}, {marks.penaltyAreaDepth - 0.5f, 0.0f, areaSide}},
        {"far side of the right penalty area",
         {length - marks.penaltyAreaDepth + 0.5f, 0.0f, areaSide},
         {length - 0.5f, 0.0f, areaSide}},
    };
    const ScreenSize sizes[] = {{1280, 720}, {960, 540}};
    for (const ScreenSize& size : sizes) {
        render_->SetScreenSize(size.width, size.height);
        for (float x : {length * 0.5f, length * 0.15f, length * 0.85f}) {
            for (int frame = 0; frame < 150; ++frame) {
                ball->ResetBall(Engine::Vector3(x, Content::MATCH_BALL_RADIUS, width * 0.5f));
                Step();
            }
            const Engine::Image shot =
                CaptureLook(*render_, "lines_" + std::to_string(static_cast<int>(x)));
            int inView = 0;
            for (const Line& line : lines) {
                const LineSamples samples = SampleLine(shot, *camera, line.from, line.to);
                if (samples.seen < 20) {
                    continue; // out of the picture from here
                }
                ++inView;
                const float whole = static_cast<float>(samples.white) / static_cast<float>(samples.seen);
                std::printf("%dx%d, ball at x = %.0f: the %s is %.0f%% whole.\n", size.width, size.height, x,
                            line.name, whole * 100.0f);
                EXPECT_GT(whole, 0.97f) << size.width << "x" << size.height << ", ball at x = " << x << ": "
                                        << line.name;
            }
            EXPECT_GE(inView, 1) << "a far line is in the picture";
        }
    }
    render_->SetScreenSize(1280, 720);
}

TEST_F(WatchedMatch, TheMatchCameraStaysHighOnTheTouchlineInsideThePitchEndsAndFollowsTheBall) {
    ASSERT_TRUE(StartRender(Engine::RenderBackendKind::Null));
    // Followed as in a watched match: the camera stands still while nothing draws the frames.
    World().SetFramesDrawn(true);
    LoadStadium();
    Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(nullptr, camera);
    auto* cameras = MatchEngine::Cameras::CameraSystem::Current();
    ASSERT_NE(nullptr, cameras) << "the stadium's camera is moved by the camera system";
    Step(2);
    for (const char* name : Content::MATCH_CAMERA_NAMES) {
        EXPECT_TRUE(Engine::AssetCatalogue::IsLoaded(std::string(Content::MATCH_CAMERA_FOLDER) + name))
            << name << ": read before play, not in the frame of its first switch";
    }
    cameras->FocusToBall();
    MatchEngine::Balls::Ball* ball = manager_->ball.Get();
    ASSERT_NE(nullptr, ball);
    const float length = static_cast<float>(manager_->fieldEndX);
    const float width = static_cast<float>(manager_->fieldEndY);
    struct Case {
        const char* where;
        Engine::Vector3 at;
    };
    const Case cases[] = {{"centre spot", {length * 0.5f, 0.0f, width * 0.5f}},
                          {"near corner at x = 0", {0.5f, 0.0f, 0.5f}},
                          {"far corner at the far end", {length - 0.5f, 0.0f, width - 0.5f}},
                          {"far touchline at halfway", {length * 0.5f, 0.0f, width - 1.0f}}};
    for (const Case& c : cases) {
        ball->ResetBall(c.at);
        Step(240);
        const Engine::Vector3 p = camera->GetTransform().Position();
        const Engine::Vector3 toBall = Engine::Normalized(ball->Position() - p);
        EXPECT_GT(p.x, 0.0f) << c.where;
        EXPECT_LT(p.x, length) << c.where;
        EXPECT_GT(p.y, 15.0f) << c.where << ": high";
        EXPECT_LT(p.z, -10.0f) << c.where << ": beside the near touchline";
        EXPECT_GT(p.z, -35.0f) << c.where << ": and it keeps its distance";
        EXPECT_GT(Engine::Dot(camera->GetTransform().Forward(), toBall), 0.95f)
            << c.where << ": the ball in view";
    }
}

/// Pixels of `shot` within `reach` of the screen point `p` (pixels from the bottom-left) that
/// are clearly of `hue` (degrees), in light or in shade.
int HuedAround(const Engine::Image& shot, const Engine::Vector3& p, int reach, float hue) {
    int n = 0;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const int x = static_cast<int>(p.x) + dx;
            const int y = shot.Height() - 1 - static_cast<int>(p.y) + dy;
            if (x < 0 || y < 0 || x >= shot.Width() || y >= shot.Height()) {
                continue;
            }
            const Hsv c = ToHsv(shot.At(x, y));
            n += (c.s > 0.5f && c.v > 0.3f && HueDistance(c.h, hue) < 14.0f) ? 1 : 0;
        }
    }
    return n;
}

TEST_F(WatchedMatch, TheCornerFlagsShowFromTheMatchCameraAsTwoColouredClothsOnPostsThatWave) {
    if (!StartRender(Engine::RenderBackendKind::OpenGL)) {
        GTEST_SKIP() << "no OpenGL display; run under Xvfb to draw";
    }
    MatchEngine::Balls::Ball* ball = nullptr;
    const Engine::Camera* camera = nullptr;
    ASSERT_NO_FATAL_FAILURE(DrawnEmptyPitch(ball, camera));
    const float length = static_cast<float>(manager_->fieldEndX);
    const float width = static_cast<float>(manager_->fieldEndY);
    const Content::CornerFlagSize flag;
    struct Corner {
        const char* name;
        Engine::Vector3 at;
        Engine::Vector3 inward;
    };
    const Corner corners[] = {{"near left", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f}},
                              {"near right", {length, 0.0f, 0.0f}, {-1.0f, 0.0f, 1.0f}},
                              {"far right", {length, 0.0f, width}, {-1.0f, 0.0f, -1.0f}},
                              {"far left", {0.0f, 0.0f, width}, {1.0f, 0.0f, -1.0f}}};
    const Engine::Vector3 up(0.0f, 1.0f, 0.0f);
    const Engine::Vector3 away(1.0f, 0.0f, 0.0f);
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        // The ball by the corner, as at a corner kick; the camera settles after it.
        const Engine::Vector3 spot = c.at + c.inward * 2.0f + up * Content::MATCH_BALL_RADIUS;
        for (int frame = 0; frame < 240; ++frame) {
            ball->ResetBall(spot);
            Step();
        }
        const Engine::Image first = CaptureLook(*render_, std::string("corner_flag_") + c.name);
        const Engine::Vector3 cloth =
            camera->ProjectToScreen(c.at + away * (flag.clothWidth * 0.5f) + up * (flag.poleHeight - flag.clothHeight * 0.5f));
        const Engine::Vector3 clothEnd = camera->ProjectToScreen(c.at + away * flag.clothWidth + up * flag.poleHeight);
        ASSERT_GT(cloth.z, 0.0f);
        const int reach = std::max(3, static_cast<int>(std::ceil(std::abs(clothEnd.x - cloth.x))) + 1);
        const float area = 4.0f * std::abs(clothEnd.x - cloth.x) * std::abs(clothEnd.y - cloth.y);
        // Red over yellow: both halves show, each a good share of the cloth.
        const int red = HuedAround(first, cloth, reach, 3.0f);
        const int yellow = HuedAround(first, cloth, reach, 48.0f);
        EXPECT_GE(static_cast<float>(red), 0.2f * area) << "the cloth's red half";
        EXPECT_GE(static_cast<float>(yellow), 0.2f * area) << "the cloth's yellow half";
        // The post stands from the grass up to the cloth: most points of it are drawn over the
        // grass behind it (within a pixel of where they fall).
        int post = 0;
        int samples = 0;
        for (float h = 0.15f; h < flag.poleHeight - flag.clothHeight; h += 0.1f) {
            const Engine::Vector3 p = camera->ProjectToScreen(c.at + up * h);
            const int x = static_cast<int>(p.x);
            const int y = first.Height() - 1 - static_cast<int>(p.y);
            bool drawn = false;
            for (int dx = -1; dx <= 1 && !drawn; ++dx) {
                const Engine::Color32 px = first.At(x + dx, y);
                drawn = !(px.g > px.r + 20 && px.g > px.b + 20);
            }
            post += drawn ? 1 : 0;
            ++samples;
        }
        EXPECT_GE(post, samples * 8 / 10) << "the post";
        // A moment later the cloth has moved in the wind while the pitch beside it holds still.
        for (int frame = 0; frame < 20; ++frame) {
            ball->ResetBall(spot);
            Step();
        }
        const Engine::Image later = render_->CaptureScreen();
        const Engine::Vector3 pitch = camera->ProjectToScreen(c.at + c.inward * 6.0f);
        EXPECT_EQ(0, ChangedWithin(first, later, pitch, 6, 6)) << "the camera has settled";
        EXPECT_GT(ChangedWithin(first, later, cloth, reach, reach), static_cast<int>(0.05f * area) + 1) << "the cloth waves";
        std::printf("Corner flag %s: cloth %.0f px, %d red, %d yellow; post %d of %d; %d cloth pixels moved.\n", c.name,
                    area, red, yellow, post, samples, ChangedWithin(first, later, cloth, reach, reach));
    }
}

} // namespace
} // namespace Halvex::Tests
