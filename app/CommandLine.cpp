/*
 * Reads the arguments in two stages: CLI11 splits them into flags and one raw text per option,
 * then the helpers here turn each text into its typed field of `Options`. The helpers share one
 * pattern: on success they write the value and return true, otherwise they fill the error and
 * leave the value alone, so defaults survive. Parsing stops at the first error and looks at no
 * files; the screenshot path has its own check, which asks the file system and is called
 * separately.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <unistd.h>
#include <utility>

namespace Halvex::App {

namespace {

using UserTeam = Shared::Responses::MatchCreateRequest::UserTeam;

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char holds for bytes of a non-ASCII name where char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// "a, b or c".
template <class T> std::string ChoiceList(const std::vector<std::pair<std::string, T>>& choices) {
    std::string out;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) {
            // With two choices the first separator is already the last one, so KITS reads "home or
            // away"; DAY_TIMES reads "morning, afternoon or night".
            out += i + 1 == choices.size() ? " or " : ", ";
        }
        out += choices[i].first;
    }
    return out;
}

/// The value an option's text names, ignoring case; an error naming both otherwise.
template <class T>
bool Choose(const char* option, const std::string& text, const std::vector<std::pair<std::string, T>>& choices,
            T& value, std::string& error) {
    for (const auto& [name, choice] : choices) {
        // Only the typed text is lowered, so the names in the tables must be lower case; an entry
        // with a capital could never match.
        if (Lower(text) == name) {
            value = choice;
            return true;
        }
    }
    error = fmt::format("{} \"{}\": choose {}.", option, text, ChoiceList(choices));
    return false;
}

/// A plain decimal count from 0 to `max`: digits only, no sign, no leading zero. "010" is refused
/// rather than read as ten or as eight.
bool Count(const char* option, const std::string& text, std::uint64_t max, std::uint64_t& value, std::string& error) {
    // The test for empty text is needed because std::all_of is true for an empty range.
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isdigit(c) != 0;
    });
    std::uint64_t parsed = 0;
    // "0" passes as a single digit, while "00" and "07" fail here.
    bool ok = digits && (text.size() == 1 || text[0] != '0');
    if (ok) {
        // std::from_chars reports overflow instead of wrapping, so 18446744073709551616 is refused
        // even when `max` is the largest 64-bit value and the comparison with it cannot fail.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        ok = ec == std::errc{} && end == text.data() + text.size() && parsed <= max;
    }
    if (!ok) {
        error = fmt::format("{} \"{}\": give a whole number from 0 to {}, written without sign or leading zeros.",
                            option, text, max);
        return false;
    }
    value = parsed;
    return true;
}

/// The option an error of the parser is about: its messages start with the option's name.
std::string OptionOf(const std::string& message) {
    const auto colon = message.find(':');
    return colon == std::string::npos ? std::string() : message.substr(0, colon);
}

const std::vector<std::pair<std::string, bool>> KITS{{"home", false}, {"away", true}};
// UserTeam::None is left out, so it cannot be typed and keeps meaning that --side was not given.
const std::vector<std::pair<std::string, UserTeam>> SIDES{{"home", UserTeam::Home}, {"away", UserTeam::Away}};
// Levels are matched as text, so "2" is accepted but "02" and "professional" are not.
const std::vector<std::pair<std::string, Data::AILevel>> LEVELS{
    {"0", Data::AILevel::Amateur},    {"1", Data::AILevel::SemiPro},   {"2", Data::AILevel::Professional},
    {"3", Data::AILevel::WorldClass}, {"4", Data::AILevel::Legendary}};
const std::vector<std::pair<std::string, Content::DayTime>> DAY_TIMES{{"morning", Content::DayTime::Morning},
                                                                      {"afternoon", Content::DayTime::Afternoon},
                                                                      {"night", Content::DayTime::Night}};
// Keep the highest entry equal to MAX_QUALITY. A level above it would be accepted and stored here,
// but main falls back to its default when it reads such a level back on a later run.
const std::vector<std::pair<std::string, int>> QUALITIES{{"0", 0}, {"1", 1}, {"2", 2},
                                                         {"3", 3}, {"4", 4}, {"5", 5}};

} // namespace

// The caller must look at `exitStatus` first: unset means the options can be used, while after an
// error they may be only partly filled.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    Options& options = result.options;
    // Every value is read as text and checked here, so each message names the option and the
    // value in the game's words.
    std::map<std::string, std::string> text;
    CLI::App cli{"Halvex Football: eleven-a-side matches against computer-run teams.", "halvex"};
    // Unknown arguments are collected in remaining() instead of being thrown as an error, so the
    // message for them can be worded below.
    cli.allow_extras();
    auto value = [&](const char* name, const char* description) {
        // CLI11 keeps a reference to the map's element and writes to it during parse. A std::map
        // does not move its elements when others are inserted, so these references stay valid; a
        // growing vector would break them.
        return cli.add_option(name, text[name], description);
    };
    cli.add_flag("--headless", options.headless,
                 "Play a whole computer match without a window (the virtual clock, 1/60 s frames) and print "
                 "its goals and the final score");
    cli.add_flag("--watch", options.watch,
                 "Watch a computer match in the window: both sides in their kits, the broadcast camera "
                 "following the ball, the score and the clock in the corner (default teams: the first two); "
                 "Escape quits");
    value("--home", "Home team of the match (headless default: the first team); in a window, naming a team "
                    "shows its match instead of the showcase, as --watch does");
    value("--away", "Away team of the match (default: the next team)");
    value("--home-kit", "Kit of the home side: home (default) or away");
    value("--away-kit", "Kit of the away side: home or away (default: away, or home when the away shirt "
                        "looks like the home side's from afar)");
    value("--side", "Play the match yourself in the window: the side you control, home or away (the other is "
                    "computer-run at --level); keyboard, gamepad or the on-screen controls (see the README)");
    cli.add_flag("--list-teams", options.listTeams, "Print the database's team names, one a line");
    value("--level", "Computer level of both sides of the match, 0 (Amateur) to 4 (Legendary); default 2");
    cli.add_flag("--verbose", options.verbose, "Headless or watched match: also print the game's log");
    value("--frames", "Stop after N frames (headless: the whole match)");
    value("--seed", "Seed of the random source, 0 to 18446744073709551615 (default 1)");
    value("--screenshot", "Draw the frames, then save the last one as this PNG file");
    value("--daytime", "Lighting of the stadium: morning, afternoon or night");
    value("--quality", "Quality level, 0 (Very Low) to 5 (Ultra); it is stored and used from then on "
                       "(default: the stored level, else 2)");
    value("--prefs", "The preference file (default: $XDG_DATA_HOME/halvex/prefs.json, else "
                     "~/.local/share/halvex/prefs.json)");
    cli.add_flag("--show-prefs", options.showPrefs,
                 "Print the stored preferences, one \"key = value\" a line, and exit");

    // This overload of CLI11's parse expects the arguments last to first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // CLI11 throws for --help as well as for errors. Both specific exceptions derive from
        // ParseError, so their handlers must stand before the general one.
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // Values are checked only after parsing, so "--level 9 --help" still prints the help and
        // exits with 0.
        result.help = cli.help();
        result.exitStatus = 0;
        return result;
    } catch (const CLI::ArgumentMismatch& e) {
        result.error = fmt::format("{} needs a value.", OptionOf(e.what()));
        result.exitStatus = USAGE_ERROR;
        return result;
    } catch (const CLI::ParseError& e) {
        // What remains is the parser's own wording for an option used twice or given a value
        // it takes none.
        result.error = std::string(e.what()) + ".";
        result.exitStatus = USAGE_ERROR;
        return result;
    }
    if (!cli.remaining().empty()) {
        const std::string extra = cli.remaining().front();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // leading dash.
        result.error = extra.rfind("-", 0) == 0 ? fmt::format("{} is not an option.", extra)
                                                : fmt::format("\"{}\" is not an option; options start with --.", extra);
        result.exitStatus = USAGE_ERROR;
        return result;
    }

    // An absent option and one given as empty both leave an empty text; only the count tells them
    // apart.
    auto given = [&](const char* name) { return cli.count(name) > 0; };
    std::string& error = result.error;
    bool ok = true;
    if (given("--home")) {
        options.home = text["--home"];
    }
    if (given("--away")) {
        options.away = text["--away"];
    }
    // Just the free-text options need this check: an empty text already fails in Choose and Count.
    for (const char* name : {"--home", "--away", "--screenshot", "--prefs"}) {
        if (ok && given(name) && text[name].empty()) {
            error = fmt::format("{} was given an empty value.", name);
            ok = false;
        }
    }
    // Once `ok` is false the remaining checks are skipped, so the first message is not
    // overwritten. The order here, not the order typed, decides which is shown: "--level 9 --side
    // up" complains about --side.
    ok = ok && (!given("--home-kit") || Choose("--home-kit", text["--home-kit"], KITS, options.homeAwayKit, error));
    ok = ok && (!given("--away-kit") || Choose("--away-kit", text["--away-kit"], KITS, options.awayAwayKit, error));
    // Recorded separately because `awayAwayKit` is true by default, so its value cannot show
    // whether the kit was asked for.
    options.awayKitGiven = given("--away-kit");
    ok = ok && (!given("--side") || Choose("--side", text["--side"], SIDES, options.side, error));
    ok = ok && (!given("--level") || Choose("--level", text["--level"], LEVELS, options.level, error));
    ok = ok && (!given("--daytime") || Choose("--daytime", text["--daytime"], DAY_TIMES, options.dayTime, error));
    // "--frames 0" is accepted and equals leaving the option out, since 0 is also the default.
    ok = ok && (!given("--frames") || Count("--frames", text["--frames"], MAX_FRAMES, options.frames, error));
    ok = ok && (!given("--seed") ||
                Count("--seed", text["--seed"], std::numeric_limits<std::uint64_t>::max(), options.seed, error));
    // Choose fills a plain int, so the level passes through a local. Without --quality the
    // optional stays empty, which lets the stored level apply.
    if (ok && given("--quality")) {
        int quality = 0;
        ok = Choose("--quality", text["--quality"], QUALITIES, quality, error);
        options.quality = quality;
    }
    options.screenshot = text["--screenshot"];
    options.prefsFile = text["--prefs"];

    const bool play = options.side != UserTeam::None;
    // A headless run ends in main before a window opens, so these options would be silently
    // ignored. Only the first conflict is named: --side, then --watch, then --screenshot.
    if (ok && options.headless) {
        const char* windowOnly = play                          ? "--side plays the match in a window"
                                 : options.watch               ? "--watch shows the match in a window"
                                 : !options.screenshot.empty() ? "--screenshot draws in a window"
                                                               : nullptr;
        if (windowOnly != nullptr) {
            error = fmt::format("{}; it cannot be combined with --headless.", windowOnly);
            ok = false;
        }
    }
    if (!ok) {
        result.exitStatus = USAGE_ERROR;
    }
    return result;
}

// The checks run from the name to the file system and the first failure is returned. The extension
// is compared ignoring case, so "Shot.PNG" passes, and a file already there is no objection.
std::string CheckScreenshotPath(const std::string& file) {
    const std::filesystem::path path(file);
    if (Lower(path.extension().string()) != ".png") {
        return fmt::format("--screenshot \"{}\": the picture is saved as PNG; give a file name ending in .png.",
                           file);
    }
    // With an error code the file system queries return false instead of throwing when a path
    // cannot be examined.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        return fmt::format("--screenshot \"{}\" is a folder; give a file name ending in .png.", file);
    }
    // A bare "shot.png" has an empty parent path, which is not a directory, so the current folder
    // stands in for it; "out/shot.png" gives "out".
    const std::filesystem::path dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    if (!std::filesystem::is_directory(dir, ec)) {
        return fmt::format("--screenshot \"{}\": the folder {} does not exist.", file, dir.string());
    }
    // Asks the system about write permission without creating a file, so a refused run leaves
    // nothing behind.
    if (::access(dir.c_str(), W_OK) != 0) {
        return fmt::format("--screenshot \"{}\": the folder {} cannot be written to.", file, dir.string());
    }
    return {};
}

} // namespace Halvex::App
