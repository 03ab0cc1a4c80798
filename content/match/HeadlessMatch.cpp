#include "content/match/HeadlessMatch.h"

#include "content/scenes/ContentScenes.h"
#include "content/scenes/StadiumScene.h"
#include "engine/assets/ResourceStore.h"
#include "engine/async/Task.h"
#include "engine/audio/AudioClipFiles.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/gui/Canvas.h"
#include "engine/physics/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderSystem.h"
#include "framework/database/DatabaseService.h"
#include "framework/database/PlayerEntry.h"
#include "framework/database/TeamEntry.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "framework/shared/responses/MatchCreateRequest.h"
#include "match/GameTeam.h"
#include "match/MatchDetails.h"
#include "match/MatchManager.h"
#include "match/MatchStatus.h"
#include "match/MatchTeam.h"
#include "match/balls/Ball.h"
#include "match/statistics/StatisticsManager.h"
#include "match/statistics/StatisticsReport.h"
#include "match/tactics/PlayableFormations.h"
#include "players/PlayerBase.h"
#include "presentation/UserControlHooks.h"
#include "presentation/graphics/KitColors.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>

namespace Halvex::Content {

namespace {

using WallClock = std::chrono::steady_clock;
using Halvex::Events::EventManager;
using Halvex::MatchEngine::MatchManager;

/// The game's time scale in play.
constexpr float MATCH_TIME_SCALE = 1.5f;
/// Frames the stadium may take to load.
constexpr int SCENE_LOAD_FRAME_LIMIT = 600;

double Seconds(WallClock::duration d) {
    return std::chrono::duration<double>(d).count();
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

/// Goals a match may bring before the list of them grows.
constexpr std::size_t GOAL_ROOM = 32;
/// Sounds a match journals: some two hundred, so four times that is room enough.
constexpr std::size_t SOUND_ROOM = 1024;

std::string ScorerName(const std::shared_ptr<Database::PlayerEntry>& scorer) {
    return scorer ? scorer->Name : std::string("unknown");
}

/// A goal as heard in play. The run keeps the list, not the reporter: a run that fails
/// part-way, its reporter gone or not, still reports the goals scored up to then.
struct HeardGoal {
    int minute;
    bool away;
    std::shared_ptr<Database::PlayerEntry> scorer;
};

/// The goals heard, into the result: the scorers' names are copied once the run ends, as a
/// copy in play would take heap memory for every longer name.
void WriteGoals(std::vector<HeardGoal>& heard, HeadlessMatchResult& result) {
    result.goals.reserve(result.goals.size() + heard.size());
    for (const HeardGoal& g : heard) {
        result.goals.push_back(HeadlessMatchGoal{g.minute, g.away, ScorerName(g.scorer)});
    }
    heard.clear();
}

/// Hears the goals and the final whistle of the match.
class Reporter : public Engine::Component {
public:
    HeadlessMatchResult* result = nullptr;
    std::vector<HeardGoal>* goals = nullptr;
    const std::function<void(const std::string&)>* onLine = nullptr;
    bool finalWhistle = false;

protected:
    void OnEnable() override {
        EventManager::Subscribe(this, &Reporter::OnGoal);
        EventManager::Subscribe(this, &Reporter::OnFinalWhistle);
    }
    void OnDisable() override {
        EventManager::UnSubscribe(this, &Reporter::OnGoal);
        EventManager::UnSubscribe(this, &Reporter::OnFinalWhistle);
    }

private:
    void OnGoal(const MatchEngine::Events::GoalScoredEvent* e) {
        if (e == nullptr) {
            return;
        }
        goals->push_back(HeardGoal{e->Minute, e->Side, e->Scorer});
        if (*onLine) {
            (*onLine)(Engine::Format("GOAL {0}' {1}: {2}", e->Minute, e->Side ? result->away : result->home,
                                     ScorerName(e->Scorer)));
        }
    }
    void OnFinalWhistle(const MatchEngine::Events::FinalWhistleEvent*) { finalWhistle = true; }
};

/// Whether every player's and the ball's position and velocity are numbers: one bad value
/// anywhere spreads through the predictions to everybody within a few frames.
bool EverythingIsFinite(const MatchManager& manager) {
    if (const MatchEngine::Balls::Ball* ball = manager.ball.Get()) {
        if (!Engine::IsFinite(ball->Position()) || !Engine::IsFinite(ball->Velocity())) {
            return false;
        }
    }
    for (const MatchEngine::Players::PlayerBase* player : MatchManager::AllPlayers) {
        if (player != nullptr &&
            (!Engine::IsFinite(player->Position()) || !Engine::IsFinite(player->Velocity()))) {
            return false;
        }
    }
    return true;
}

void CopyStatistics(const MatchEngine::Statistics::StatisticsManager& s, HeadlessMatchResult& result) {
    for (std::size_t t = 0; t < result.statistics.size(); ++t) {
        HeadlessMatchSideStatistics& side = result.statistics[t];
        side.possession = s.possesioning.TeamPositioning[t];
        side.shots = s.shooting.Attempts[t];
        side.shotsOnTarget = s.shooting.AttemptsOnTarget[t];
        side.passes = s.passing.Passes[t];
        side.successfulPasses = s.passing.SuccesfulPasses[t];
        side.passAccuracy = s.passing.PassingPercentage[t];
        side.corners = s.corners.CornerCount[t];
        side.throwIns = s.setPieces.ThrowIns[t];
        side.goalKicks = s.setPieces.GoalKicks[t];
        side.saves = s.saves.BallSaves[t];
        side.tackles = s.tackling.Tackles[t];
    }
    result.statisticsLines = MatchEngine::Statistics::FormatMatchStatistics(s, result.home, result.away);
}

/// Counts each kick as it leaves the foot: the ball calls this after every launch, with the
/// launch velocity already on its body.
void CountKick(const MatchEngine::Balls::Ball& ball, HeadlessMatchPlay& play) {
    const MatchEngine::Players::PlayerBase* hitter = ball.LastHolder;
    if (hitter == nullptr) {
        return;
    }
    using Kick = MatchEngine::Players::BallHitAnimationEvent;
    if (hitter->ballHitAnimationEvent == Kick::Shoot) {
        ++play.shotKicks;
        return;
    }
    ++play.passKicks;
    const float rise = std::max(0.0f, ball.Velocity().y);
    const float g = Engine::Magnitude(Engine::Physics::Active().Gravity());
    if (g > 0.0f && rise * rise / (2.0f * g) < HeadlessMatchPlay::GROUND_KICK_PEAK) {
        ++play.groundPassKicks;
    }
}

void CountFlight(const MatchManager& manager, HeadlessMatchPlay& play) {
    if ((manager.MatchFlags & static_cast<std::uint32_t>(MatchEngine::MatchStatus::Playing)) == 0) {
        return;
    }
    ++play.playingFrames;
    const MatchEngine::Balls::Ball* ball = manager.ball.Get();
    if (ball != nullptr && ball->HolderPlayer == nullptr && ball->Position().y > HeadlessMatchPlay::FLIGHT_HEIGHT) {
        ++play.flightFrames;
    }
}

/// Puts one side at its own level, once the match has built the side.
bool ApplySideLevel(MatchEngine::GameTeam* side, const std::optional<Data::AILevel>& level) {
    if (!level) {
        return true;
    }
    if (side == nullptr || !side->Team) {
        return false;
    }
    side->Team->AILevel = *level;
    return true;
}

} // namespace

// A match loads its two teams alone: the names come from a glance at each team file.
std::vector<std::string> HeadlessMatch::TeamNames() {
    std::vector<std::string> names;
    for (const auto& team : Database::DatabaseService::ListTeams()) {
        names.push_back(team.name);
    }
    return names;
}

std::shared_ptr<Database::TeamEntry> HeadlessMatch::FindTeam(std::string_view name) {
    const auto& teams = Database::DatabaseService::ListTeams();
    const Database::DatabaseService::TeamListing* found = nullptr;
    for (const auto& team : teams) {
        if (team.name == name) {
            found = &team;
            break;
        }
    }
    if (found == nullptr) {
        for (const auto& team : teams) {
            if (SameIgnoringCase(team.name, name)) {
                if (found != nullptr) {
                    return nullptr;
                }
                found = &team;
            }
        }
    }
    return found != nullptr ? Engine::ResourceStore::Get<Database::TeamEntry>(found->path) : nullptr;
}

std::string HeadlessMatch::FinalLine(const HeadlessMatchResult& result) {
    return Engine::Format("FINAL {0} {1}-{2} {3}", result.home, result.homeGoals, result.awayGoals,
                          result.away);
}

HeadlessMatchResult HeadlessMatch::Play(const HeadlessMatchOptions& options,
                                        const std::function<void(const std::string&)>& onLine) {
    const WallClock::time_point started = WallClock::now();
    HeadlessMatchResult result;
    std::vector<HeardGoal> heardGoals;
    heardGoals.reserve(GOAL_ROOM);
    auto fail = [&](std::string why) {
        WriteGoals(heardGoals, result);
        result.failed = true;
        result.note = std::move(why);
        result.wallSeconds = Seconds(WallClock::now() - started);
        return result;
    };
    // A match played on a file the game could not read is not the match the content describes:
    // its result is not reported. The file's own fault was logged when it was read.
    auto damaged = [] {
        std::string files;
        for (const std::string& path : Engine::ResourceStore::BrokenAssets()) {
            files += (files.empty() ? "" : ", ") + path + ".json";
        }
        return files.empty() ? files : "the game's content is damaged (" + files + ")";
    };

    const std::shared_ptr<Database::TeamEntry> home = FindTeam(options.home);
    const std::shared_ptr<Database::TeamEntry> away = FindTeam(options.away);
    if (!home || !away) {
        // A team whose file is listed but does not load is damaged content, not a wrong name.
        if (std::string why = damaged(); !why.empty()) {
            return fail(why);
        }
        return fail(Engine::Format("no team called \"{0}\"", home ? options.away : options.home));
    }
    result.home = home->TeamName;
    result.away = away->TeamName;

    std::shared_ptr<Shared::Responses::MatchCreateRequest> request;
    try {
        request = std::make_shared<Shared::Responses::MatchCreateRequest>(home, away);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    using UserTeam = Shared::Responses::MatchCreateRequest::UserTeam;
    request->userTeam = options.userSide == HeadlessMatchOptions::UserSide::Home   ? UserTeam::Home
                        : options.userSide == HeadlessMatchOptions::UserSide::Away ? UserTeam::Away
                                                                                   : UserTeam::None;
    request->aiLevel = options.level;
    MatchEngine::UserInput::InstallUserControlHooks();

    // As the match loader does at the end of a match, on every way out of this run: the sides
    // loaded their tactics by reference.
    struct TacticsRelease {
        ~TacticsRelease() { MatchEngine::Tactics::PlayableFormations::ReleaseMatchTactics(); }
    } tacticsRelease;
    Engine::World::Options worldOptions;
    worldOptions.virtualClock = true;
    Engine::World world(worldOptions);
    // The user's controls: player 0 with scripted devices, made before the scene loads.
    std::unique_ptr<Engine::InputSystem> input;
    std::unique_ptr<Engine::ScriptedInput> devices;
    if (options.userSide != HeadlessMatchOptions::UserSide::None) {
        input = std::make_unique<Engine::InputSystem>(world);
        devices = std::make_unique<Engine::ScriptedInput>(*input);
    }
    Engine::Random::Seed(options.seed);
    world.GetClock().SetTimeScale(MATCH_TIME_SCALE);
    std::string renderError;
    std::unique_ptr<Engine::RenderSystem> render =
        Engine::RenderSystem::Create(world, Engine::RenderSystemOptions{}, &renderError);
    if (!render) {
        return fail("the null renderer did not start: " + renderError);
    }
    // Nothing reads the canvases of a headless match: they lay out, but draw no lists.
    Engine::Gui::Canvas::SetDrawListsRead(world, false);
    struct ListsReadAgain {
        Engine::World& world;
        ~ListsReadAgain() { Engine::Gui::Canvas::SetDrawListsRead(world, true); }
    } listsReadAgain{world};
    // The null mixer: silent, but every play is journalled on the virtual clock.
    std::unique_ptr<Engine::Audio::AudioSystem> audio = Engine::Audio::AudioSystem::Create(world);
    audio->ReserveRecords(SOUND_ROOM);

    RegisterContentScenes();
    auto load = world.LoadSceneAsync(StadiumSceneName(options.dayTime));
    for (int i = 0; i < SCENE_LOAD_FRAME_LIMIT && !load->IsDone(); ++i) {
        world.StepFrame();
        ++result.frames;
    }
    if (load->Succeeded()) {
        InstantiateMatchTemplate();
    }
    MatchManager* manager = MatchManager::Current();
    if (std::string why = damaged(); !why.empty()) {
        return fail(why);
    }
    if (!load->Succeeded() || manager == nullptr) {
        return fail("the stadium scene did not load with its match");
    }
    const Engine::Ref<MatchManager> managerRef(manager);

    if (MatchEngine::Balls::Ball* ball = manager->ball.Get()) {
        ball->OnBallHit = [ball, &result](MatchEngine::GameTeam*) { CountKick(*ball, result.play); };
    }

    auto& reporter = Engine::Object::Create("HeadlessMatchReporter").AddComponent<Reporter>();
    reporter.result = &result;
    reporter.goals = &heardGoals;
    reporter.onLine = &onLine;

    // The home side in its home kit; the away side in its away kit unless the two would clash.
    MatchEngine::MatchDetails details(
        request, false, Graphics::AwaySideWearsAwayKit(request->homeTeam.get(), false, request->awayTeam.get()));
    MatchManager::SetMatchDetailsEarly(details);
    Engine::Task<void> build = MatchManager::CreateMatch(details);

    const Engine::Clock& clock = world.GetClock();
    double lastProgressRealTime = clock.RealTime();
    float lastMinutes = -1.0f;
    std::uint64_t matchFrames = 0;
    WallClock::duration matchWall{};
    bool levelsApplied = !options.homeLevel && !options.awayLevel;
    while (true) {
        if (!levelsApplied && build.IsDone() && managerRef) {
            levelsApplied = ApplySideLevel(manager->GameTeam1.Get(), options.homeLevel) &&
                            ApplySideLevel(manager->GameTeam2.Get(), options.awayLevel);
        }
        if (build.IsFaulted()) {
            try {
                build.Result();
            } catch (const std::exception& e) {
                return fail(std::string("the match could not be built: ") + e.what());
            }
        }
        if (std::string why = damaged(); !why.empty()) {
            return fail(why);
        }
        if (reporter.finalWhistle) {
            result.finalWhistle = true;
            break;
        }
        if (!managerRef) {
            return fail("the match manager went away");
        }
        if (options.maxFrames != 0 && result.frames >= options.maxFrames) {
            result.note = Engine::Format("stopped after {0} frames at minute {1}", result.frames,
                                         static_cast<int>(manager->minutes()));
            break;
        }
        const float minutes = manager->minutes();
        if (minutes > lastMinutes) {
            lastMinutes = minutes;
            lastProgressRealTime = clock.RealTime();
        } else if (clock.RealTime() - lastProgressRealTime > STALL_REAL_SECONDS) {
            result.note = minutes >= MatchManager::FULL_TIME_MINUTES
                              ? std::string("ended after 90 minutes without the final whistle")
                              : Engine::Format("stopped: the game clock stood at minute {0}",
                                               static_cast<int>(minutes));
            break;
        }
        if (devices && options.script) {
            options.script(*devices, clock.FrameCount());
        }
        const WallClock::time_point frameStart = WallClock::now();
        world.StepFrame();
        matchWall += WallClock::now() - frameStart;
        ++matchFrames;
        ++result.frames;
        if (managerRef) {
            if (!EverythingIsFinite(*manager)) {
                ++result.nonFiniteFrames;
            }
            CountFlight(*manager, result.play);
        }
    }

    WriteGoals(heardGoals, result);
    result.minutes = manager->minutes();
    result.homeGoals = manager->homeTeamScore;
    result.awayGoals = manager->awayTeamScore;
    result.meanFrameSeconds = matchFrames > 0 ? Seconds(matchWall) / static_cast<double>(matchFrames) : 0.0;
    if (MatchManager::Statistics) {
        CopyStatistics(*MatchManager::Statistics, result);
    }
    if (MatchEngine::Balls::Ball* ball = manager->ball.Get()) {
        ball->OnBallHit = nullptr;
    }
    manager->ClearMatch();
    world.StepFrame();
    devices.reset();
    // As the match loader does after clearing: the match template goes, and its sounds with it.
    if (managerRef) {
        Engine::Destroy(&managerRef->GetObject());
    }
    world.StepFrame();
    for (const Engine::Audio::AudioRecord& r : audio->Records()) {
        if (r.kind == Engine::Audio::AudioRecordKind::OneShot || r.kind == Engine::Audio::AudioRecordKind::Play ||
            r.kind == Engine::Audio::AudioRecordKind::PlayAt) {
            result.sounds.push_back(HeadlessMatchSound{r.time, r.clip, r.gain});
        }
    }
    result.soundClipsLoadedAfterClear = Engine::Audio::AudioClipFiles::LoadedCount();
    result.wallSeconds = Seconds(WallClock::now() - started);
    if (onLine) {
        if (!result.note.empty()) {
            onLine("NOTE " + result.note);
        }
        onLine(FinalLine(result));
        if (result.nonFiniteFrames > 0) {
            onLine(Engine::Format("NOTE {0} frames had a position or velocity that was not a number",
                                  result.nonFiniteFrames));
        }
        for (const std::string& line : result.statisticsLines) {
            onLine(line);
        }
    }
    return result;
}

} // namespace Halvex::Content
