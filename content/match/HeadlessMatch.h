#pragma once
/// A whole computer-against-computer match without a window: a world on the virtual clock, the
/// stadium scene with its match template, and the match built through
/// `MatchManager::CreateMatch` exactly as the game builds it. The same seed gives the same match.
///
/// The match ends at the final whistle. It also ends when the game clock has stood at 90 minutes
/// (or has not moved at all) for `STALL_REAL_SECONDS` of real time, or at the options' frame
/// cap; the result says which.

#include "content/media/TimeOfDay.h"
#include "framework/data/AILevel.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ScriptedInput;
}
namespace Halvex::Database {
class TeamEntry;
}

namespace Halvex::Content {

struct HeadlessMatchOptions {
    /// Team names as the database spells them (see `HeadlessMatch::FindTeam`).
    std::string home;
    std::string away;
    std::uint64_t seed = 1;
    /// The level both computer sides play at.
    Data::AILevel level = Data::AILevel::Professional;
    /// A level for one side only, in place of `level`.
    std::optional<Data::AILevel> homeLevel;
    std::optional<Data::AILevel> awayLevel;
    /// Frames at most; 0: as long as the match lasts.
    std::uint64_t maxFrames = 0;
    DayTime dayTime = DayTime::Afternoon;
    /// The side the user plays (none: both are computer-run). With a user side the run joins
    /// player 0 with scripted devices, and `script` (when set) plays them: it is called before
    /// every frame with the devices and the frame about to run.
    enum class UserSide { None, Home, Away } userSide = UserSide::None;
    std::function<void(Engine::ScriptedInput& input, std::uint64_t frame)> script;
};

struct HeadlessMatchGoal {
    /// The game minute the goal was scored in.
    int minute = 0;
    /// True when the away side scored.
    bool away = false;
    std::string scorer;
};

/// One side's match statistics, as the statistics screen counts them.
struct HeadlessMatchSideStatistics {
    /// Share of the ball (%), the two sides' shares adding up to 100 once anybody held it.
    int possession = 0;
    int shots = 0;
    int shotsOnTarget = 0;
    int passes = 0;
    /// Passes that reached a teammate, and their share (%).
    int successfulPasses = 0;
    int passAccuracy = 0;
    int corners = 0;
    int throwIns = 0;
    int goalKicks = 0;
    int saves = 0;
    int tackles = 0;
};

/// How the ball travelled, counted while the match was played.
struct HeadlessMatchPlay {
    /// A ball whose centre is higher than this, with nobody holding it, is in flight (m).
    static constexpr float FLIGHT_HEIGHT = 0.3f;
    /// A kick whose drag-free peak stays below this leaves the foot along the ground (m).
    static constexpr float GROUND_KICK_PEAK = 0.5f;

    /// Passes and crosses that left the foot (set pieces and the keepers' kicks included), and
    /// those of them along the ground.
    int passKicks = 0;
    int groundPassKicks = 0;
    /// Shots that left the foot.
    int shotKicks = 0;
    /// Frames with the match playing, and those of them with the ball in flight.
    std::uint64_t playingFrames = 0;
    std::uint64_t flightFrames = 0;
};

/// One sound the match played, from the null mixer's journal.
struct HeadlessMatchSound {
    /// Real time of the virtual clock (s).
    double time = 0.0;
    std::string clip;
    /// The gain asked for (unclamped).
    float gain = 0.0f;
};

struct HeadlessMatchResult {
    std::string home;
    std::string away;
    int homeGoals = 0;
    int awayGoals = 0;
    std::vector<HeadlessMatchGoal> goals;
    /// The match ended with the referee's final whistle.
    bool finalWhistle = false;
    /// The game clock when the match ended (the final whistle sets it back to 0).
    float minutes = 0.0f;
    std::uint64_t frames = 0;
    /// Wall time of the whole run (s), and of one frame of the match on average (s).
    double wallSeconds = 0.0;
    double meanFrameSeconds = 0.0;
    /// Both sides' statistics (home first) and their printed lines, ending with the best-rated
    /// player; empty when the match could not be built.
    std::array<HeadlessMatchSideStatistics, 2> statistics{};
    std::vector<std::string> statisticsLines;
    HeadlessMatchPlay play;
    /// Frames in which a player's or the ball's position or velocity was not a finite number.
    std::uint64_t nonFiniteFrames = 0;
    /// Every clip played, in order (the match is silent headless, but its sounds are recorded).
    std::vector<HeadlessMatchSound> sounds;
    /// Sound clips still loaded after the match was cleared and its template let go.
    int soundClipsLoadedAfterClear = 0;
    /// Why the match was cut short, or why it could not be played; empty otherwise.
    std::string note;
    /// The match could not be built, or a file of the content it needed could not be read (see
    /// `note`); no result is reported then.
    bool failed = false;
};

class HeadlessMatch {
public:
    /// Real seconds the clock may stand still before the run gives up on the match.
    static constexpr double STALL_REAL_SECONDS = 60.0;

    /// The database's team names in its order.
    static std::vector<std::string> TeamNames();
    /// The team of that name: the exact spelling first, else the only team whose name matches
    /// ignoring case. None when nothing (or more than one team) matches.
    static std::shared_ptr<Database::TeamEntry> FindTeam(std::string_view name);
    /// Plays the match of `options`. `onLine` receives each line a reader would want, as it
    /// happens: every goal ("GOAL 23' Home Side: Scorer Name"), a note when the match is cut
    /// short, "FINAL <home> <h>-<a> <away>", then the statistics lines ("STATS ...", "BEST ..."). Owns its
    /// world for the call, so no other world may be live.
    static HeadlessMatchResult Play(const HeadlessMatchOptions& options,
                                    const std::function<void(const std::string&)>& onLine = {});
    /// The last line of a played match.
    static std::string FinalLine(const HeadlessMatchResult& result);
};

} // namespace Halvex::Content
