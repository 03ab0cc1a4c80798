#pragma once
/// The game's command line: its options, and their reading into `Options` with one clear message
/// for anything it cannot use. Numbers are plain decimal (no sign, no leading zeros, in range),
/// names are matched ignoring case; a value given empty is an error, not the default.

#include "content/media/TimeOfDay.h"
#include "framework/data/AILevel.h"
#include "framework/shared/responses/MatchCreateRequest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Halvex::App {

struct Options {
    bool headless = false;
    bool watch = false;
    bool homeAwayKit = false;
    bool awayAwayKit = true;
    /// --away-kit was given; otherwise the away side's kit follows the clash rule.
    bool awayKitGiven = false;
    std::uint64_t frames = 0;
    std::uint64_t seed = 1;
    std::string screenshot;
    Content::DayTime dayTime = Content::DayTime::Afternoon;
    /// The quality level given on the command line; none: the stored one (or the default).
    std::optional<int> quality;
    bool listTeams = false;
    /// The teams as given; none when not given (an empty name given is refused).
    std::optional<std::string> home;
    std::optional<std::string> away;
    Data::AILevel level = Data::AILevel::Professional;
    bool verbose = false;
    /// The side the person plays in the window; none: both sides are computer-run.
    Shared::Responses::MatchCreateRequest::UserTeam side = Shared::Responses::MatchCreateRequest::UserTeam::None;
    /// The preference file; empty: the default place.
    std::string prefsFile;
    bool showPrefs = false;
};

/// Exit status of a bad command line.
constexpr int USAGE_ERROR = 2;
/// Frames at most that --frames takes.
constexpr std::uint64_t MAX_FRAMES = std::uint64_t(1) << 40;
/// Highest quality level (Ultra).
constexpr int MAX_QUALITY = 5;

struct CommandLine {
    Options options;
    /// Set when the program ends here: 0 after --help (with `help`), USAGE_ERROR with `error`.
    std::optional<int> exitStatus;
    std::string help;
    /// One line saying what is wrong, naming the option and the value ("halvex: ..." is added
    /// by the caller).
    std::string error;
};

/// Reads the arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

/// Why a screenshot cannot be written to `file`, or empty when it can: checked before anything
/// is drawn, so a long run does not end in a lost picture.
std::string CheckScreenshotPath(const std::string& file);

} // namespace Halvex::App
