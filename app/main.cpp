// The game's executable: opens the window and runs frames until closed, or plays a whole
// computer match headless and prints it.

#include "app/CommandLine.h"
#include "content/match/HeadlessMatch.h"
#include "content/scenes/ContentScenes.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/ShowcaseScene.h"
#include "content/scenes/StadiumScene.h"
#include "content/ui/UITemplates.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Callback.h"
#include "engine/assets/ResourceStore.h"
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
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "framework/database/TeamEntry.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "framework/shared/responses/MatchCreateRequest.h"
#include "match/MatchEngineLoader.h"
#include "match/MatchManager.h"
#include "presentation/graphics/KitColors.h"
#include "ui/matchui/MatchPausePanel.h"
#include "presentation/UserControlHooks.h"
#include "ui/matchthemes/UpcomingMatchPanel.h"
#include "ui/matchthemes/matchevents/UpcomingMatchEvent.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

using Halvex::App::Options;
using Halvex::App::USAGE_ERROR;

/// The stored quality level (the game's settings keep it under this key).
constexpr const char* QUALITY_KEY = "Quality";
constexpr int DEFAULT_QUALITY = 2;

/// Frames drawn before a screenshot when --frames is not given.
constexpr std::uint64_t SCREENSHOT_DEFAULT_FRAMES = 3;
/// Exit status of a run that failed for another reason than its command line.
constexpr int RUN_ERROR = 1;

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
std::string ResolveTeam(const std::optional<std::string>& given, const char* option, const std::string& other) {
    if (!given) {
        for (const std::string& name : Halvex::Content::HeadlessMatch::TeamNames()) {
            if (name != other) {
                return name;
            }
        }
        return {};
    }
    if (auto team = Halvex::Content::HeadlessMatch::FindTeam(*given)) {
        return team->TeamName;
    }
    std::fprintf(stderr, "halvex: %s \"%s\": no team has that name.\n", option, given->c_str());
    PrintTeamsHint();
    return {};
}

/// Both teams of the match, or false after saying why they cannot play.
bool ResolveTeams(const Options& options, std::string& home, std::string& away) {
    home = ResolveTeam(options.home, "--home", options.away.value_or(""));
    if (home.empty()) {
        return false;
    }
    away = ResolveTeam(options.away, "--away", home);
    if (away.empty()) {
        return false;
    }
    if (home == away) {
        std::fprintf(stderr, "halvex: \"%s\" cannot play itself; choose two teams.\n", home.c_str());
        PrintTeamsHint();
        return false;
    }
    return true;
}

/// Whether the game's content is there; says where it was looked for otherwise.
bool CheckContent() {
    if (Halvex::Content::HeadlessMatch::TeamNames().empty()) {
        std::fprintf(stderr,
                     "halvex: the game's content was not found: %s holds no team database. Set "
                     "HALVEX_RESOURCE_ROOT to the folder of the game's resources.\n",
                     Engine::ResourceStore::Root().string().c_str());
        return false;
    }
    return true;
}

/// Installs the preference file of `options`; the game saves it at every Save and at a normal
/// quit. A file that cannot be read is kept aside (with a warning) and the game starts afresh.
void InstallPreferences(const Options& options) {
    const std::filesystem::path file = options.prefsFile.empty() ? Engine::FilePreferenceStore::DefaultPath()
                                                                 : std::filesystem::path(options.prefsFile);
    Engine::Prefs::Install(std::make_unique<Engine::FilePreferenceStore>(file));
}

void PrintPreferences() {
    for (const auto& [key, value] : Engine::Prefs::Store().AllValues()) {
        std::visit(
            [&key](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) {
                    std::printf("%s = \"%s\"\n", key.c_str(), v.c_str());
                } else if constexpr (std::is_same_v<V, float>) {
                    std::printf("%s = %g\n", key.c_str(), static_cast<double>(v));
                } else {
                    std::printf("%s = %d\n", key.c_str(), static_cast<int>(v));
                }
            },
            value);
    }
}

/// The quality level to draw at: the one given (stored from now on: the quit saves it), else
/// the stored one when it is a level, else the default.
int ChooseQuality(const Options& options) {
    if (options.quality) {
        Engine::Prefs::SetInt(QUALITY_KEY, *options.quality);
        // A match's pause menu applies its own stored level when the match wakes; without this the
        // level given here would last only until the kick-off of a watched or played match.
        Engine::Prefs::SetInt(Halvex::MatchEngine::UI::MatchPausePanel::SETTING_QUALITY, *options.quality);
        return *options.quality;
    }
    const int stored = Engine::Prefs::GetInt(QUALITY_KEY, DEFAULT_QUALITY);
    return stored >= 0 && stored <= Halvex::App::MAX_QUALITY ? stored : DEFAULT_QUALITY;
}

/// Plays the headless match of `options`; the process's exit status.
int PlayHeadlessMatch(const Options& options) {
    std::string home;
    std::string away;
    if (!ResolveTeams(options, home, away)) {
        return USAGE_ERROR;
    }
    Halvex::Content::HeadlessMatchOptions match;
    match.home = home;
    match.away = away;
    match.seed = options.seed;
    match.level = options.level;
    match.maxFrames = options.frames;
    match.dayTime = options.dayTime;
    // The heading comes with the match's first line, so a match that could not be played
    // prints nothing on stdout.
    bool headed = false;
    const Halvex::Content::HeadlessMatchResult result =
        Halvex::Content::HeadlessMatch::Play(match, [&](const std::string& line) {
            if (!headed) {
                headed = true;
                std::printf("MATCH %s v %s (seed %llu)\n", home.c_str(), away.c_str(),
                            static_cast<unsigned long long>(options.seed));
            }
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
    if (result.failed) {
        std::fprintf(stderr, "halvex: the match was not played: %s\n", result.note.c_str());
        return RUN_ERROR;
    }
    std::fprintf(stderr, "Headless match: %llu frames in %.2f s of wall time (%.3f ms a frame).\n",
                 static_cast<unsigned long long>(result.frames), result.wallSeconds,
                 result.meanFrameSeconds * 1000.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const Halvex::App::CommandLine commandLine =
        Halvex::App::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (commandLine.exitStatus) {
        if (*commandLine.exitStatus == 0) {
            std::fputs(commandLine.help.c_str(), stdout);
        } else {
            std::fprintf(stderr, "halvex: %s\nRun 'halvex --help' for the options.\n", commandLine.error.c_str());
        }
        return *commandLine.exitStatus;
    }
    const Options& options = commandLine.options;
    // The game's own log only when asked for (its match lines would flood the terminal);
    // warnings and errors always reach stderr.
    Engine::Log::SetConsoleLevel(options.verbose ? Engine::LogLevel::Info : Engine::LogLevel::Warning);
    InstallPreferences(options);
    if (options.showPrefs) {
        PrintPreferences();
        return 0;
    }
    if (!CheckContent()) {
        return RUN_ERROR;
    }
    if (options.listTeams) {
        PrintTeams(stdout);
        return 0;
    }
    const int quality = ChooseQuality(options);
    const bool play = options.side != Shared::Responses::MatchCreateRequest::UserTeam::None;
    // With teams named (or a side to play), the window shows their match; without, the menu.
    const bool watch = options.watch || play || options.home || options.away;
    if (options.headless) {
        const int status = PlayHeadlessMatch(options);
        Engine::Prefs::Save();
        return status;
    }
    // Everything that can be checked is checked before a window opens.
    std::string home;
    std::string away;
    if (watch && !ResolveTeams(options, home, away)) {
        return USAGE_ERROR;
    }
    if (!options.screenshot.empty()) {
        if (std::string error = Halvex::App::CheckScreenshotPath(options.screenshot); !error.empty()) {
            std::fprintf(stderr, "halvex: %s\n", error.c_str());
            return USAGE_ERROR;
        }
    }

    const bool screenshot = !options.screenshot.empty();
    Engine::Platform::RunOptions run;
    run.maxFrames = options.frames;
    if (screenshot && run.maxFrames == 0) {
        run.maxFrames = SCREENSHOT_DEFAULT_FRAMES;
    }
    Engine::Platform::AppRunner runner;
    if (!runner.Open(run)) {
        if (screenshot) {
            std::fprintf(stderr,
                         "halvex: --screenshot needs a display, and no window could be opened (%s).\n",
                         runner.Error().c_str());
            return RUN_ERROR;
        }
        std::fprintf(stderr, "halvex: no window could be opened (%s): playing a match headless.\n",
                     runner.Error().c_str());
        const int status = PlayHeadlessMatch(options);
        Engine::Prefs::Save();
        return status;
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
        return RUN_ERROR;
    }
    render->Quality().Set(quality);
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

    Halvex::Content::RegisterContentScenes();
    Halvex::MatchEngine::UserInput::InstallUserControlHooks();
    // A match goes the game's own road: the framework root starts up (the general interface,
    // the empty scene), then its match loader swaps in the match interface and loads the
    // stadium and the match. The command line presses Start itself as soon as the pre-match
    // screen shows and skips the 17 s entrance, so the kick-off comes within seconds (and a
    // screenshot's frame N is the match itself).
    std::shared_ptr<Halvex::UI::MatchThemes::MatchEvents::UpcomingMatchEvent> matchEvent;
    bool bootDone = false;
    if (watch) {
        Shared::Responses::MatchCreateRequest request(Halvex::Content::HeadlessMatch::FindTeam(home),
                                                      Halvex::Content::HeadlessMatch::FindTeam(away));
        request.userTeam = options.side;
        request.aiLevel = options.level;
        request.dayTime = static_cast<Halvex::Data::DayTimes>(static_cast<int>(options.dayTime));
        matchEvent = std::make_shared<Halvex::UI::MatchThemes::MatchEvents::UpcomingMatchEvent>(std::move(request));
        Halvex::Events::EventManager::Subscribe<Halvex::UI::Events::MainMenuEvent>(
            Engine::Callback<void(const Halvex::UI::Events::MainMenuEvent*)>::FromCallable(
                [&bootDone](const Halvex::UI::Events::MainMenuEvent*) { bootDone = true; }));
        if (Engine::Instantiate(Halvex::Content::FRAMEWORK_ROOT_TEMPLATE) == nullptr) {
            std::fprintf(stderr, "halvex: the game's framework could not be built.\n");
            return RUN_ERROR;
        }
    } else {
        world.LoadSceneAsync(Halvex::Content::MENU_SCENE_NAME);
    }
    // The command line's request goes to the pre-match screen as a menu's would (the match
    // interface's boards learn of the match there), and is started as soon as that screen shows,
    // with the command line's settings and kits.
    Engine::Task<void> request;
    bool requested = false;
    bool started = false;
    runner.SetAfterFrame([&] {
        followWindow();
        // In the menu Escape is the player's, not the window's.
        if (watch && !play && EscapeHeld(input)) {
            runner.RequestStop();
        }
        if (!watch) {
            return;
        }
        Halvex::MatchEngine::MatchEngineLoader* loader = Halvex::MatchEngine::MatchEngineLoader::Current();
        if (!requested && bootDone && loader != nullptr) {
            requested = true;
            loader->playEntrance = false;
            request = Halvex::MatchEngine::MatchEngineLoader::CreateMatch(matchEvent->details);
        }
        const auto* preMatch = Engine::FindFirstOfType<Halvex::UI::MatchThemes::UpcomingMatchPanel>();
        if (requested && !started && loader != nullptr && request.IsDone() && preMatch != nullptr &&
            preMatch->IsActive()) {
            started = true;
            const bool awayKit = options.awayKitGiven
                                     ? options.awayAwayKit
                                     : Halvex::Graphics::AwaySideWearsAwayKit(matchEvent->details.homeTeam.get(),
                                                                              options.homeAwayKit,
                                                                              matchEvent->details.awayTeam.get());
            Engine::Spawn(loader->StartMatchEngine(matchEvent, options.homeAwayKit, awayKit));
        }
    });

    std::uint64_t frames = runner.Run(world);
    Engine::Prefs::Save();
    if (screenshot) {
        std::string error;
        if (!render->SaveScreenshot(options.screenshot, &error)) {
            std::fprintf(stderr, "halvex: the screenshot was not saved: %s\n", error.c_str());
            return RUN_ERROR;
        }
        std::printf("Screenshot of frame %llu saved to %s.\n", static_cast<unsigned long long>(frames),
                    options.screenshot.c_str());
    }
    return 0;
}
