// Plays a series of seeded computer matches between different teams and checks that they play
// like football: every match reaches the final whistle; goals, corners, throw-ins and goal kicks
// all occur; goals and shots per match lie in their ranges; possession between equal teams is
// never more lopsided than 75-25; the stronger side wins more often than the weaker.
//
//   bench_MatchSeries [--matches N] [--seed S] [--level 0..4]
//
// Exit status 0 when every check holds, 1 when one fails, 2 for a bad option.

#include "content/match/HeadlessMatch.h"
#include "engine/core/Log.h"
#include "framework/database/TeamEntry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Halvex::Content::HeadlessMatch;
using Halvex::Content::HeadlessMatchOptions;
using Halvex::Content::HeadlessMatchResult;

struct Range {
    double low;
    double high;
};
constexpr Range GOALS_PER_MATCH{1.5, 5.0};
constexpr Range SHOTS_PER_MATCH{10.0, 40.0};
/// The largest share of the ball one of two equal sides may have (%).
constexpr int MAX_EQUAL_POSSESSION = 75;
/// Overall ratings at most this far apart count as equal sides.
constexpr int EQUAL_OVERALL_GAP = 3;

struct Options {
    int matches = 20;
    unsigned long long seed = 1;
    int level = 2;
};

bool ParseInt(const char* text, long long low, long long high, long long& out) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        long long value = 0;
        if (i + 1 >= argc) {
            return false;
        }
        if (arg == "--matches" && ParseInt(argv[i + 1], 1, 1000, value)) {
            options.matches = static_cast<int>(value);
        } else if (arg == "--seed" && ParseInt(argv[i + 1], 0, 1LL << 62, value)) {
            options.seed = static_cast<unsigned long long>(value);
        } else if (arg == "--level" && ParseInt(argv[i + 1], 0, 4, value)) {
            options.level = static_cast<int>(value);
        } else {
            return false;
        }
        ++i;
    }
    return true;
}

struct Check {
    std::string what;
    bool holds;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--matches N (1..1000)] [--seed S] [--level 0..4]\n", argv[0]);
        return 2;
    }
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    const std::vector<std::string> teams = HeadlessMatch::TeamNames();
    if (teams.size() < 2) {
        std::fprintf(stderr, "the team database has fewer than two teams\n");
        return 1;
    }

    int finished = 0;
    int goals = 0;
    int shots = 0;
    int corners = 0;
    int throwIns = 0;
    int goalKicks = 0;
    int worstEqualPossession = 50;
    int strongerWins = 0;
    int weakerWins = 0;
    int draws = 0;
    double wallSeconds = 0.0;
    const int n = static_cast<int>(teams.size());
    for (int m = 0; m < options.matches; ++m) {
        // Every team meets a different opponent each round: home i, away i + 1 + round.
        const int home = m % n;
        const int away = (home + 1 + (m / n) % (n - 1)) % n;
        HeadlessMatchOptions match;
        match.home = teams[static_cast<std::size_t>(home)];
        match.away = teams[static_cast<std::size_t>(away)];
        match.seed = options.seed + static_cast<unsigned long long>(m);
        match.level = static_cast<Halvex::Data::AILevel>(options.level);
        const HeadlessMatchResult r = HeadlessMatch::Play(match);
        if (r.failed) {
            std::printf("%2d  %s v %s: not played (%s)\n", m + 1, match.home.c_str(), match.away.c_str(),
                        r.note.c_str());
            continue;
        }
        wallSeconds += r.wallSeconds;
        finished += r.finalWhistle ? 1 : 0;
        const auto& h = r.statistics[0];
        const auto& a = r.statistics[1];
        goals += r.homeGoals + r.awayGoals;
        shots += h.shots + a.shots;
        corners += h.corners + a.corners;
        throwIns += h.throwIns + a.throwIns;
        goalKicks += h.goalKicks + a.goalKicks;
        const int homeOverall = HeadlessMatch::FindTeam(match.home)->Overall();
        const int awayOverall = HeadlessMatch::FindTeam(match.away)->Overall();
        if (std::abs(homeOverall - awayOverall) <= EQUAL_OVERALL_GAP) {
            worstEqualPossession = std::max({worstEqualPossession, h.possession, a.possession});
        } else {
            const bool homeStronger = homeOverall > awayOverall;
            if (r.homeGoals == r.awayGoals) {
                ++draws;
            } else if ((r.homeGoals > r.awayGoals) == homeStronger) {
                ++strongerWins;
            } else {
                ++weakerWins;
            }
        }
        std::printf("%2d  %-22s (%2d) %d-%d (%2d) %-22s  shots %2d-%-2d  poss %2d-%-2d  passes %3d-%-3d  "
                    "corners %d-%d  throw-ins %2d-%-2d  goal kicks %d-%d%s%s\n",
                    m + 1, r.home.c_str(), homeOverall, r.homeGoals, r.awayGoals, awayOverall, r.away.c_str(),
                    h.shots, a.shots, h.possession, a.possession, h.passes, a.passes, h.corners, a.corners,
                    h.throwIns, a.throwIns, h.goalKicks, a.goalKicks,
                    r.finalWhistle ? "" : "  NO FINAL WHISTLE",
                    r.nonFiniteFrames > 0 ? "  NON-FINITE VALUES" : "");
        std::fflush(stdout);
    }

    const double played = std::max(1, options.matches);
    const double goalsPerMatch = goals / played;
    const double shotsPerMatch = shots / played;
    std::printf("\n%d matches in %.1f s: %.2f goals and %.1f shots a match; %d corners, %d throw-ins, "
                "%d goal kicks in all; stronger side %d wins, %d draws, %d losses; most possession between "
                "equal sides %d%%\n",
                options.matches, wallSeconds, goalsPerMatch, shotsPerMatch, corners, throwIns, goalKicks,
                strongerWins, draws, weakerWins, worstEqualPossession);
    const std::vector<Check> checks{
        {"every match reaches the final whistle", finished == options.matches},
        {"goals a match within 1.5..5",
         goalsPerMatch >= GOALS_PER_MATCH.low && goalsPerMatch <= GOALS_PER_MATCH.high},
        {"shots a match within 10..40",
         shotsPerMatch >= SHOTS_PER_MATCH.low && shotsPerMatch <= SHOTS_PER_MATCH.high},
        {"goals, corners, throw-ins and goal kicks all occur",
         goals > 0 && corners > 0 && throwIns > 0 && goalKicks > 0},
        {"possession between equal sides at most 75-25", worstEqualPossession <= MAX_EQUAL_POSSESSION},
        {"the stronger side wins more often than the weaker", strongerWins > weakerWins},
    };
    bool all = true;
    for (const Check& c : checks) {
        std::printf("%s  %s\n", c.holds ? "PASS" : "FAIL", c.what.c_str());
        all = all && c.holds;
    }
    return all ? 0 : 1;
}
