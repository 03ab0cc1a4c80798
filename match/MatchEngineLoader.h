#pragma once
/// Brings one match into memory and takes it out again. It lives on the framework root, which
/// survives scene loads, since its steps wait across them.
///
/// `CreateMatch` swaps the general interface for the match interface and opens the pre-match
/// screen. `StartMatchEngine` (the pre-match start) shows the big loading screen and loads the
/// stadium, an instance of the match object template and the time of day, plays the stadium
/// entrance (17 s of real time plus a screen fade) and builds the match, then loads a ball
/// model and hides the loading screen. `UnloadMatch` takes it all down again and brings the
/// general interface back.
///
/// Guards: a start while a start is running returns at once (the flag is set before the first
/// wait, so a tap during the unload of an older match counts too); a start while a match is
/// loaded unloads it first and swaps the interface back to the match one; an unload while a
/// start runs or while another unload runs does nothing. A start that fails in any step is
/// taken down again: the loading screen goes, the general interface comes back and the error
/// panel shows what failed, so the app never stays behind a loading screen.

#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "framework/loaders/SingleAddressableLoader.h"
#include "framework/shared/responses/MatchCreateRequest.h"
#include "framework/utilities/SceneObjectSingleton.h"

#include <memory>
#include <string>

namespace Halvex::UI::MatchThemes {
class StadiumEntraceCo;
namespace MatchEvents {
struct UpcomingMatchEvent;
}
} // namespace Halvex::UI::MatchThemes

namespace Halvex::MatchEngine {

class MatchEngineLoader : public Utilities::SceneObjectSingleton<MatchEngineLoader> {
public:
    using UpcomingMatchEvent = Halvex::UI::MatchThemes::MatchEvents::UpcomingMatchEvent;

    /// Real-time waits of the entrance: the walk-in, then the standing line-up after the fade.
    static constexpr int WALK_INTRO_MS = 7000;
    static constexpr int STANDING_INTRO_MS = 10000;

    /// The match object template (editor data): the match manager, both sides, the ball, the
    /// markers and the entrance.
    Loaders::SingleAddressableLoader loader;
    /// Plays the stadium entrance before the match is built. A development run that wants the
    /// kick-off at once switches it off.
    bool playEntrance = true;

    /// Closes every panel, clears the focus layers, loads the match interface, releases the
    /// general one and opens the pre-match screen for a copy of `request`. Does nothing (with a
    /// warning) while the match interface is held or loading, or a match is loading or loaded.
    /// A match interface that cannot be made leaves the general one and shows the error.
    static Engine::Task<void> CreateMatch(Shared::Responses::MatchCreateRequest request);

    /// Loads and starts the match of `matchEvent`; `homeKit` / `awayKit` true: that side wears
    /// its away kit. See the file comment for the guards and the failure path; a failure still
    /// fails the task once the app is back on the general interface.
    Engine::Task<void> StartMatchEngine(std::shared_ptr<UpcomingMatchEvent> matchEvent, bool homeKit,
                                        bool awayKit);
    /// Dresses the showcase players, then the walk-in with an intro track for 7 s, a fade, and
    /// the line-up with both flags and the second intro track for 10 s.
    Engine::Task<void> PlayEntranceSequence(Engine::Ref<Halvex::UI::MatchThemes::StadiumEntraceCo> entrance);
    /// Starts the screen transition and completes once it has ended (at once without one).
    Engine::Task<void> RunFade();
    /// Takes the loaded match down: panels, ball, stadium, focus layers, match interface, the
    /// match itself, its template instance; then the general interface and the "UI" input map.
    /// A bracket match left this way is no longer pending. Without a match manager it only
    /// warns "Match is not loaded to unload.".
    Engine::Task<void> UnloadMatch();

    bool IsLoading() const { return isLoading; }
    bool IsLoaded() const { return isLoaded; }
    bool IsUnloading() const { return isUnloading; }

private:
    /// The steps of a start after its guards; throws on failure.
    Engine::Task<void> LoadMatch(std::shared_ptr<UpcomingMatchEvent> matchEvent, bool homeKit, bool awayKit);
    /// The unload's steps. Tolerates missing parts, so it also takes down a half-made load.
    Engine::Task<void> TearDown();
    /// CreateMatch's interface swap: the match interface in, the general one out.
    static Engine::Task<void> SwapToMatchUI();

    bool isLoading = false;
    bool isLoaded = false;
    bool isUnloading = false;
};

} // namespace Halvex::MatchEngine
