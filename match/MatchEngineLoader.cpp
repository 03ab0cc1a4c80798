/*
 * Carries a match from the menu request to a running game and back, as a chain of tasks that wait
 * on loads, fades and timers. Three flags keep starts and unloads from overlapping, and one
 * take-down routine serves the normal unload, the restart over a loaded match and the failed
 * start. Because objects can vanish during a wait, the steps look up the shared loaders again or
 * hold weak references across it. Failures travel as exceptions up to the public tasks, which log
 * them and show the error panel.
 */
#include "match/MatchEngineLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "framework/CameraTransition.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "framework/input/GameInput.h"
#include "framework/loaders/SceneLoader.h"
#include "match/MatchDetails.h"
#include "match/MatchManager.h"
#include "match/tactics/PlayableFormations.h"
#include "match/tournament/TournamentManager.h"
#include "presentation/camera/MainCamera.h"
#include "presentation/graphics/GraphicLoaders.h"
#include "presentation/graphics/StadiumType.h"
#include "presentation/graphics/timeofday/TimeOfDaySystem.h"
#include "shell/NewAudioManager.h"
#include "ui/UILoader.h"
#include "ui/gamepadinput/SnapManager.h"
#include "ui/matchthemes/entrance/DynamicTeamApplier.h"
#include "ui/matchthemes/entrance/StadiumEntraceCo.h"
#include "ui/matchthemes/matchevents/UpcomingMatchEvent.h"

#include <exception>
#include <stdexcept>

namespace Halvex::MatchEngine {

namespace {

using Halvex::Events::EventManager;
using UI::MatchThemes::StadiumEntraceCo;

// Throws instead of returning null, so a missing loader takes the same error path as a failed
// template load in both callers of the swap.
UI::UILoader& RequireUILoader() {
    UI::UILoader* ui = UI::UILoader::Current();
    if (ui == nullptr) {
        throw std::runtime_error("no interface loader to swap the interface templates");
    }
    return *ui;
}

// True only once the match interface is instantiated; one that is still loading does not count
// here.
bool MatchUIHeld() {
    const UI::UILoader* ui = UI::UILoader::Current();
    return ui != nullptr && ui->MatchUILoader.CurrentInstantiated() != nullptr;
}

Engine::Camera* MainCameraOfScene() {
    Cameras::MainCamera* main = Cameras::MainCamera::Current();
    return main != nullptr ? main->Camera() : nullptr;
}

// Takes a reference that may have died, since callers use it after long waits; a destroyed
// entrance is skipped.
void SetEntranceActive(const Engine::Ref<StadiumEntraceCo>& entrance, bool on) {
    if (StadiumEntraceCo* e = entrance.Get()) {
        e->GetObject().SetActive(on);
    }
}

// Rethrowing is the only way to reach the message inside an exception_ptr. The pointer must not be
// null, so callers check for a failure first.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

// Checks both loaders together, so a missing ball loader stops a start before the stadium is
// loaded rather than at its last step.
Graphics::GraphicLoaders& RequireGraphics() {
    Graphics::GraphicLoaders* loaders = Graphics::GraphicLoaders::Current();
    if (loaders == nullptr || loaders->stadiumLoader == nullptr || loaders->ballLoader == nullptr) {
        throw std::runtime_error("the graphic loaders are missing");
    }
    return *loaders;
}

} // namespace

Engine::Task<void> MatchEngineLoader::SwapToMatchUI() {
    UI::UILoader& ui = RequireUILoader();
    // The load comes before the release below: if it throws, the general interface is still up and
    // can show the error.
    co_await ui.MatchUILoader.Load();
    // The loader may have gone while the template loaded.
    if (UI::UILoader* still = UI::UILoader::Current()) {
        still->GeneralUILoader.Unload();
    }
}

// The request is taken by value because the task outlives the caller's expression and still needs
// it after the swap.
Engine::Task<void> MatchEngineLoader::CreateMatch(Shared::Responses::MatchCreateRequest request) {
    const UI::UILoader* ui = UI::UILoader::Current();
    const MatchEngineLoader* self = Current();
    if ((ui != nullptr && (ui->MatchUILoader.CurrentInstantiated() != nullptr || ui->MatchUILoader.IsLoading())) ||
        (self != nullptr && (self->isLoading || self->isLoaded))) {
        Engine::Log::Warning("[MatchEngineLoader] A match is already on its way; the request is ignored");
        co_return;
    }
    EventManager::Trigger(UI::Events::CloseAllPanelsEvent{});
    UI::GamepadInput::SnapManager::Clear();
    std::exception_ptr failure;
    try {
        co_await SwapToMatchUI();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The general interface is still there to say so.
        const std::string what = Describe(failure);
        Engine::Log::Error("[MatchEngineLoader] The match interface could not be loaded: {0}", what);
        EventManager::Trigger(UI::Events::ErrorEvent(what));
        co_return;
    }
    EventManager::Trigger(UI::MatchThemes::MatchEvents::UpcomingMatchEvent(std::move(request)));
}

Engine::Task<void> MatchEngineLoader::StartMatchEngine(std::shared_ptr<UpcomingMatchEvent> matchEvent, bool homeKit,
                                                       bool awayKit) {
    if (isLoading) {
        co_return;
    }
    isLoading = true;
    // The error is carried out of the handler because co_await is not allowed inside a catch
    // block, and the failure path has to wait for the take-down.
    std::exception_ptr failure;
    try {
        if (isLoaded) {
            // The take-down clears isLoaded and brings the general interface back, but isLoading
            // stays set, so other starts are still turned away.
            co_await TearDown();
        }
        // After an unload (or when the pre-match screen was skipped) the general interface is
        // back: the match runs on the match interface only.
        if (!MatchUIHeld()) {
            co_await SwapToMatchUI();
        }
        co_await LoadMatch(std::move(matchEvent), homeKit, awayKit);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        // Both flags change before the event goes out, so its listeners already see a loaded
        // match.
        isLoading = false;
        isLoaded = true;
        EventManager::TriggerEmpty<UI::Events::BigLoadingEvent>();
        co_return;
    }
    const std::string what = Describe(failure);
    Engine::Log::Error("[MatchEngineLoader] The match could not be loaded: {0}", what);
    // Whatever part was made goes again; the general interface comes back to show the error.
    EventManager::TriggerEmpty<UI::Events::BigLoadingEvent>();
    TournamentManager::CancelPendingMatch();
    // A standard exception from the take-down is only logged, so that the first failure, which is
    // the cause, still reaches the error panel and the caller.
    try {
        co_await TearDown();
    } catch (const std::exception& e) {
        Engine::Log::Error("[MatchEngineLoader] Taking the failed match down failed too: {0}", e.what());
    }
    // Cleared only after the take-down, so neither a new start nor UnloadMatch can cut in while
    // the half-made match is being removed.
    isLoading = false;
    isLoaded = false;
    EventManager::Trigger(UI::Events::ErrorEvent(what));
    std::rethrow_exception(failure);
}

Engine::Task<void> MatchEngineLoader::LoadMatch(std::shared_ptr<UpcomingMatchEvent> matchEvent, bool homeKit,
                                                bool awayKit) {
    if (matchEvent == nullptr) {
        throw std::invalid_argument("no match to start");
    }
    EventManager::Trigger(UI::Events::CloseAllPanelsEvent{});
    EventManager::Trigger(UI::Events::BigLoadingEvent{});
    Graphics::GraphicLoaders& graphics = RequireGraphics();
    co_await graphics.stadiumLoader->LoadStadium(Graphics::StadiumType::SmallStadium);
    co_await loader.Load();
    if (Graphics::TimeOfDay::TimeOfDaySystem* timeOfDay = Graphics::TimeOfDay::TimeOfDaySystem::Current()) {
        co_await timeOfDay->LoadTemplate(matchEvent->details.dayTime);
    }
    if (Engine::Camera* camera = MainCameraOfScene()) {
        // The loaders are looked up afresh here and for the ball, because the reference taken
        // above may not have outlived the waits in between.
        camera->SetCullingMask(RequireGraphics().renderLayer);
        camera->SetClearMode(Engine::CameraClear::Sky);
    }
    // The details hold the record's request without copying it, as the record lives on.
    std::shared_ptr<const Shared::Responses::MatchCreateRequest> request(matchEvent, &matchEvent->details);
    // The match is built only after the entrance, so the teams and kit choices are handed over now
    // and are in place while the entrance runs.
    MatchManager::SetMatchDetailsEarly(MatchDetails(request, homeKit, awayKit));

    // The manager is expected to arrive with the template loaded above, so this check has to come
    // after that load.
    MatchManager* manager = MatchManager::Current();
    if (manager == nullptr) {
        throw std::runtime_error("the match template has no match manager");
    }
    Engine::Log::Info("Playing Entrance...");
    const Engine::Ref<StadiumEntraceCo> entrance = manager->Entrance;
    if (entrance && playEntrance) {
        SetEntranceActive(entrance, true);
        // The walk-in is there to be watched: the loading screen makes way for it once the
        // stadium stands (its closing at the end of the load then finds it closed).
        EventManager::TriggerEmpty<UI::Events::BigLoadingEvent>();
        co_await PlayEntranceSequence(entrance);
    }
    Engine::Log::Info("Entrance Finished → Creating Match");
    co_await MatchManager::CreateMatch(MatchDetails(request, homeKit, awayKit));
    // Runs whether or not the entrance was played, and only after the match is built, so the
    // line-up stays in view during the build.
    SetEntranceActive(entrance, false);
    Engine::Log::Info("Loading Ball...");
    co_await RequireGraphics().ballLoader->LoadRandomBall();
}

Engine::Task<void> MatchEngineLoader::PlayEntranceSequence(Engine::Ref<StadiumEntraceCo> entrance) {
    Engine::World* world = Engine::World::Active();
    if (world != nullptr) {
        for (UI::MatchThemes::DynamicTeamApplier* applier :
             world->FindAll<UI::MatchThemes::DynamicTeamApplier>(true)) {
            applier->ApplyKitNow();
        }
    }
    if (Shell::NewAudioManager* sounds = Shell::NewAudioManager::instance()) {
        sounds->PlayRandomIntro();
    }
    if (StadiumEntraceCo* e = entrance.Get()) {
        e->ShowWalkIntro();
    }
    co_await Engine::Delay(WALK_INTRO_MS);
    co_await RunFade();
    if (Shell::NewAudioManager* sounds = Shell::NewAudioManager::instance()) {
        sounds->stoprandom1();
        sounds->PlayRandomIntro2();
    }
    // Looked up again because seconds have passed since the walk-in and the entrance may be gone;
    // the timing then runs on without it.
    if (StadiumEntraceCo* e = entrance.Get()) {
        e->ShowStandingIntro();
        e->ApplyFlags();
    }
    co_await Engine::Delay(STANDING_INTRO_MS);
}

Engine::Task<void> MatchEngineLoader::RunFade() {
    CameraTransition* transition = CameraTransition::Current();
    if (transition == nullptr) {
        co_return;
    }
    const Engine::Ref<CameraTransition> alive(transition);
    // The flag is shared with the callback, so a callback that fires after this task has ended
    // still writes to live memory. If it fires at once, the loop below never waits.
    auto done = std::make_shared<bool>(false);
    transition->StartTransition([done] { *done = true; });
    // A transition destroyed mid-fade never calls back; its end is the fade's end then.
    while (!*done && alive) {
        co_await Engine::NextFrame();
    }
}

Engine::Task<void> MatchEngineLoader::UnloadMatch() {
    if (isUnloading) {
        co_return;
    }
    if (isLoading) {
        Engine::Log::Warning("[MatchEngineLoader] A match is loading; it cannot be unloaded now");
        co_return;
    }
    // Goes by the manager's presence rather than isLoaded, so a manager that is there without a
    // completed start can be taken down too.
    if (MatchManager::Current() == nullptr) {
        Engine::Log::Warning("Match is not loaded to unload.");
        co_return;
    }
    TournamentManager::CancelPendingMatch();
    co_await TearDown();
}

// Everything up to the general interface's load runs without a wait. Errors are held until the
// flags are reset, then passed on to the caller.
Engine::Task<void> MatchEngineLoader::TearDown() {
    isUnloading = true;
    std::exception_ptr failure;
    try {
        if (Engine::Camera* camera = MainCameraOfScene()) {
            camera->SetClearMode(Engine::CameraClear::SolidColor);
        }
        EventManager::Trigger(UI::Events::CloseAllPanelsEvent{});
        // Both are safe without a ball or a stadium, so a half-made load goes the same way.
        if (Graphics::GraphicLoaders* graphics = Graphics::GraphicLoaders::Current()) {
            if (graphics->ballLoader != nullptr) {
                graphics->ballLoader->UnloadBall();
            }
            if (graphics->stadiumLoader != nullptr) {
                graphics->stadiumLoader->Unload();
            } else {
                // Spawned rather than awaited: the default scene loads on its own while the
                // take-down goes on, so its completion is not guaranteed when this task ends.
                Engine::Spawn(Loaders::SceneLoader::LoadDefaultScene());
            }
        } else {
            Engine::Spawn(Loaders::SceneLoader::LoadDefaultScene());
        }
        UI::GamepadInput::SnapManager::Clear();
        UI::UILoader* ui = UI::UILoader::Current();
        if (ui != nullptr) {
            ui->MatchUILoader.Unload();
        }
        // Has to come before loader.Unload() below, which releases the template instance the
        // manager belongs to.
        if (MatchManager* manager = MatchManager::Current()) {
            manager->ClearMatch();
        }
        // The sides loaded their formations' tactics by reference for this match.
        Tactics::PlayableFormations::ReleaseMatchTactics();
        loader.Unload();
        // Loads only when absent: after a start that failed during the interface swap, the general
        // interface was never released and is kept as it is.
        if (ui != nullptr && ui->GeneralUILoader.CurrentInstantiated() == nullptr) {
            co_await ui->GeneralUILoader.Load();
        }
        Input::GameInput::SwitchToUI();
    } catch (...) {
        failure = std::current_exception();
    }
    // Reset on failure as well; a flag left set would make each later UnloadMatch return at once.
    isUnloading = false;
    isLoaded = false;
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace Halvex::MatchEngine
