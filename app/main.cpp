// The game's executable: opens the window and runs frames until closed, or plays a whole
// computer match headless and prints it.

#include "content/match/HeadlessMatch.h"
#include "content/match/MatchDress.h"
#include "content/match/MatchScoreboard.h"
#include "content/scenes/ContentScenes.h"
#include "content/scenes/ShowcaseScene.h"
#include "content/scenes/StadiumScene.h"
#include "engine/async/Task.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/gui/EventSystem.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/AppRunner.h"
#include "engine/render/RenderSystem.h"
#include "framework/database/TeamEntry.h"
#include "framework/shared/responses/MatchCreateRequest.h"
#include "match/MatchDetails.h"
#include "match/MatchManager.h"
#include "presentation/UserControlHooks.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Options {
    bool headless = false;
    bool watch = false;
    bool homeAwayKit = false;
    bool awayAwayKit = true;
    long long frames = 0;
    std::uint64_t seed = 1;
    std::string screenshot;
    Halvex::Content::DayTime dayTime = Halvex::Content::DayTime::Afternoon;
    int quality = -1;
    bool listTeams = false;
    std::string home;
    std::string away;
    Halvex::Data::AILevel level = Halvex::Data::AILevel::Professional;
    bool verbose = false;
    /// The side the person plays in the window; none: both sides are computer-run.
    Shared::Responses::MatchCreateRequest::UserTeam side = Shared::Responses::MatchCreateRequest::UserTeam::None;
};

/// Frames drawn before a screenshot when --frames is not given.
constexpr std::uint64_t SCREENSHOT_DEFAULT_FRAMES = 3;
/// Exit status of a bad command line.
constexpr int USAGE_ERROR = 2;

void PrintTeams(std::FILE* out) {
    for (const std::string& name : Halvex::Content::HeadlessMatch::TeamNames()) {
        std::fprintf(out, "%s\n", name.c_str());
    }
}

void PrintTeamsHint() {
    std::fprintf(stderr, "The teams (halvex --list-teams):\n");
    PrintTeams(stderr);
}

/// Whether Escape is held on any keyboard of `input`.
bool EscapeHeld(const Engine::InputSystem& input) {
    for (Engine::InputDevice* device : input.Devices()) {
        if (device->IsLayout("Keyboard")) {
            if (const Engine::InputControl* escape = device->FindControl("escape");
                escape && escape->IsPressed()) {
                return true;
            }
        }
    }
    return false;
}

/// The database name of `given`, or of the first team other than `other` when nothing is given;
/// empty (with an error listing the teams) when no team has that name.
std::string ResolveTeam(const std::string& given, const char* option, const std::string& other) {
    if (given.empty()) {
        for (const std::string& name : Halvex::Content::HeadlessMatch::TeamNames()) {
            if (name != other) {
                return name;
            }
        }
        return {};
    }
    if (auto team = Halvex::Content::HeadlessMatch::FindTeam(given)) {
        return team->TeamName;
    }
    std::fprintf(stderr, "halvex: %s \"%s\": no team has that name.\n", option, given.c_str());
    PrintTeamsHint();
    return {};
}

/// Plays the headless match of `options`; the process's exit status.
int PlayHeadlessMatch(const Options& options) {
    const std::string home = ResolveTeam(options.home, "--home", options.away);
    if (home.empty()) {
        return USAGE_ERROR;
    }
    const std::string away = ResolveTeam(options.away, "--away", home);
    if (away.empty()) {
        return USAGE_ERROR;
    }
    if (home == away) {
        std::fprintf(stderr, "halvex: \"%s\" cannot play itself; choose two teams.\n", home.c_str());
        PrintTeamsHint();
        return USAGE_ERROR;
    }
    // The match's lines go to stdout; the game's own log only when asked for (warnings and
    // errors always reach stderr).
    Engine::Log::SetConsoleLevel(options.verbose ? Engine::LogLevel::Info : Engine::LogLevel::Warning);
    Halvex::Content::HeadlessMatchOptions match;
    match.home = home;
    match.away = away;
    match.seed = options.seed;
    match.level = options.level;
    match.maxFrames = static_cast<std::uint64_t>(options.frames);
    match.dayTime = options.dayTime;
    std::printf("MATCH %s v %s (seed %llu)\n", home.c_str(), away.c_str(),
                static_cast<unsigned long long>(options.seed));
    const Halvex::Content::HeadlessMatchResult result =
        Halvex::Content::HeadlessMatch::Play(match, [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
    if (result.failed) {
        std::fprintf(stderr, "halvex: the match was not played: %s\n", result.note.c_str());
        return 1;
    }
    std::fprintf(stderr, "Headless match: %llu frames in %.2f s of wall time (%.3f ms a frame).\n",
                 static_cast<unsigned long long>(result.frames), result.wallSeconds,
                 result.meanFrameSeconds * 1000.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"Halvex Football: eleven-a-side matches against computer-run teams."};
    cli.add_flag("--headless", options.headless,
                 "Play a whole computer match without a window (the virtual clock, 1/60 s frames) and print "
                 "its goals and the final score");
    cli.add_flag("--watch", options.watch,
                 "Watch a computer match in the window: both sides in their kits, the broadcast camera "
                 "following the ball, the score and the clock in the corner (default teams: the first two); "
                 "Escape quits");
    cli.add_option("--home", options.home,
                   "Home team of the match (headless default: the first team); in a window, naming a team "
                   "shows its match instead of the showcase, as --watch does");
    cli.add_option("--away", options.away, "Away team of the match (default: the next team)");
    const std::map<std::string, bool> kits{{"home", false}, {"away", true}};
    cli.add_option("--home-kit", options.homeAwayKit, "Kit of the home side: home (default) or away")
        ->transform(CLI::CheckedTransformer(kits, CLI::ignore_case));
    cli.add_option("--away-kit", options.awayAwayKit, "Kit of the away side: home or away (default)")
        ->transform(CLI::CheckedTransformer(kits, CLI::ignore_case));
    const std::map<std::string, Shared::Responses::MatchCreateRequest::UserTeam> sides{
        {"home", Shared::Responses::MatchCreateRequest::UserTeam::Home},
        {"away", Shared::Responses::MatchCreateRequest::UserTeam::Away}};
    cli.add_option("--side", options.side,
                   "Play the match yourself in the window: the side you control, home or away (the other is "
                   "computer-run at --level); keyboard, gamepad or the on-screen controls (see the README)")
        ->transform(CLI::CheckedTransformer(sides, CLI::ignore_case));
    cli.add_flag("--list-teams", options.listTeams, "Print the database's team names, one a line");
    const std::map<std::string, Halvex::Data::AILevel> levels{{"0", Halvex::Data::AILevel::Amateur},
                                                              {"1", Halvex::Data::AILevel::SemiPro},
                                                              {"2", Halvex::Data::AILevel::Professional},
                                                              {"3", Halvex::Data::AILevel::WorldClass},
                                                              {"4", Halvex::Data::AILevel::Legendary}};
    cli.add_option("--level", options.level,
                   "Computer level of both sides of the match, 0 (Amateur) to 4 (Legendary); "
                   "default 2")
        ->transform(CLI::CheckedTransformer(levels));
    cli.add_flag("--verbose", options.verbose, "Headless or watched match: also print the game's log");
    cli.add_option("--frames", options.frames, "Stop after N frames (headless: the whole match)")
        ->check(CLI::Range(0LL, 1LL << 40), "a frame count of 0 or more");
    cli.add_option("--seed", options.seed, "Seed of the random source");
    cli.add_option("--screenshot", options.screenshot,
                   "Draw the frames, then save the last one as this PNG file");
    const std::map<std::string, Halvex::Content::DayTime> dayTimes{
        {"morning", Halvex::Content::DayTime::Morning},
        {"afternoon", Halvex::Content::DayTime::Afternoon},
        {"night", Halvex::Content::DayTime::Night}};
    cli.add_option("--daytime", options.dayTime, "Lighting of the stadium: morning, afternoon or night")
        ->transform(CLI::CheckedTransformer(dayTimes, CLI::ignore_case));
    cli.add_option("--quality", options.quality, "Quality level, 0 (Very Low) to 5 (Ultra); default 2")
        ->check(CLI::Range(0, 5));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "halvex: %s\nRun 'halvex --help' for the options.\n", e.what());
        PrintTeamsHint();
        return USAGE_ERROR;
    }
    if (options.listTeams) {
        PrintTeams(stdout);
        return 0;
    }
    const bool play = options.side != Shared::Responses::MatchCreateRequest::UserTeam::None;
    // With teams named (or a side to play), the window shows their match; without, the showcase.
    const bool watch = options.watch || play || !options.home.empty() || !options.away.empty();
    if (options.headless) {
        if (play) {
            std::fprintf(stderr, "halvex: --side plays the match in a window; it cannot be combined with "
                                 "--headless.\n");
            return USAGE_ERROR;
        }
        if (options.watch) {
            std::fprintf(stderr, "halvex: --watch shows the match in a window; it cannot be combined with "
                                 "--headless.\n");
            return USAGE_ERROR;
        }
        if (!options.screenshot.empty()) {
            std::fprintf(stderr,
                         "halvex: --screenshot draws in a window; it cannot be combined with --headless.\n");
            return USAGE_ERROR;
        }
        return PlayHeadlessMatch(options);
    }

    const bool screenshot = !options.screenshot.empty();
    Engine::Platform::RunOptions run;
    run.maxFrames = static_cast<std::uint64_t>(options.frames);
    if (screenshot && run.maxFrames == 0) {
        run.maxFrames = SCREENSHOT_DEFAULT_FRAMES;
    }
    Engine::Platform::AppRunner runner;
    if (!runner.Open(run)) {
        if (screenshot) {
            std::fprintf(stderr,
                         "halvex: --screenshot needs a display, and no window could be opened (%s).\n",
                         runner.Error().c_str());
            return 1;
        }
        std::fprintf(stderr, "halvex: no window could be opened (%s): playing a match headless.\n",
                     runner.Error().c_str());
        return PlayHeadlessMatch(options);
    }

    if (watch) {
        // The match's own lines (every unanswered event) would flood the terminal of a watched
        // match; warnings and errors still show.
        Engine::Log::SetConsoleLevel(options.verbose ? Engine::LogLevel::Info : Engine::LogLevel::Warning);
    }
    Engine::World::Options worldOptions;
    // A screenshot's frame N is the same moment of the same match on every machine: its frames
    // step the virtual clock, however long each takes to draw.
    worldOptions.virtualClock = screenshot;
    Engine::World world(worldOptions);
    Engine::Random::Seed(options.seed);
    world.GetClock().SetTimeScale(1.5f);
    world.GetClock().SetTargetFrameRate(60);
    // Player 0 joins before any scene loads; the window's devices reach it once the run starts.
    Engine::InputSystem input(world);
    // Pointers reach the UI (and the on-screen match controls) whatever map the players use.
    Engine::Gui::EventSystem uiEvents(world, &input);

    Engine::RenderSystemOptions renderOptions;
    renderOptions.backend = Engine::RenderBackendKind::OpenGL;
    std::string renderError;
    std::unique_ptr<Engine::RenderSystem> render =
        Engine::RenderSystem::Create(world, renderOptions, &renderError);
    if (!render) {
        std::fprintf(stderr, "halvex: the renderer did not start (%s).\n", renderError.c_str());
        return 1;
    }
    if (options.quality >= 0) {
        render->Quality().Set(options.quality);
    }
    // Sound starts with the window; a machine without an audio device plays silent.
    Engine::Audio::AudioSystemOptions audioOptions;
    audioOptions.backend = Engine::Audio::AudioBackendKind::Sdl;
    std::unique_ptr<Engine::Audio::AudioSystem> audio = Engine::Audio::AudioSystem::Create(world, audioOptions);
    auto followWindow = [&runner, &render] {
        int w = 0;
        int h = 0;
        if (runner.DrawableSize(w, h)) {
            render->SetScreenSize(w, h);
        }
    };
    followWindow();

    std::string home;
    std::string away;
    if (watch) {
        home = ResolveTeam(options.home, "--home", options.away);
        away = home.empty() ? std::string() : ResolveTeam(options.away, "--away", home);
        if (home.empty() || away.empty()) {
            return USAGE_ERROR;
        }
    }
    Halvex::Content::RegisterContentScenes();
    Halvex::MatchEngine::UserInput::InstallUserControlHooks();
    world.LoadSceneAsync(watch ? Halvex::Content::StadiumSceneName(options.dayTime)
                               : Halvex::Content::ShowcaseSceneName(options.dayTime));
    // The match is built once the stadium (with its match manager) is there, as the game's
    // loader does: computer against computer, or the person against the computer.
    Engine::Task<void> build;
    bool built = false;
    runner.SetAfterFrame([&] {
        followWindow();
        if (!play && EscapeHeld(input)) {
            runner.RequestStop();
        }
        if (watch && !built && Halvex::MatchEngine::MatchManager::Current() != nullptr) {
            built = true;
            Halvex::MatchEngine::MatchManager& manager = *Halvex::MatchEngine::MatchManager::Current();
            Halvex::Content::DressMatches(manager);
            Halvex::Content::MatchScoreboard::Build(manager);
            auto request = std::make_shared<Shared::Responses::MatchCreateRequest>(
                Halvex::Content::HeadlessMatch::FindTeam(home),
                Halvex::Content::HeadlessMatch::FindTeam(away));
            request->userTeam = options.side;
            request->aiLevel = options.level;
            Halvex::MatchEngine::MatchDetails details(request, options.homeAwayKit, options.awayAwayKit);
            Halvex::MatchEngine::MatchManager::SetMatchDetailsEarly(details);
            build = Halvex::MatchEngine::MatchManager::CreateMatch(details);
        }
    });

    std::uint64_t frames = runner.Run(world);
    if (screenshot) {
        std::string error;
        if (!render->SaveScreenshot(options.screenshot, &error)) {
            std::fprintf(stderr, "halvex: the screenshot was not saved: %s\n", error.c_str());
            return 1;
        }
        std::printf("Screenshot of frame %llu saved to %s.\n", static_cast<unsigned long long>(frames),
                    options.screenshot.c_str());
    }
    return 0;
}
