// Plays a series of seeded computer matches and checks that they play like football. Each figure
// is printed beside the range it must lie in:
//   - goals, shots, the share of shots on target and the goals per shot;
//   - passes a match, the share of them along the ground and the share that find a team-mate;
//   - corners, throw-ins and goal kicks a match, and the matches without a corner or a throw-in;
//   - for a side rated 10 or more above its opponent, its share of the ball and of the wins;
//   - the share of draws;
//   - from a second series of sides against an equal side, how often level 4 beats level 0.
// The pairs are drawn at random (from the seed) from every team of the database.
//
//   bench_MatchSeries [--matches N] [--seed S] [--level 0..4] [--level-matches N]
//
// Match i of the series uses seed S + i; the level series uses seeds after those. Exit status 0
// when every check holds, 1 when one fails, 2 for a bad option.

#include "content/match/HeadlessMatch.h"
#include "engine/core/Log.h"
#include "framework/database/TeamEntry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Halvex::Content::HeadlessMatch;
using Halvex::Content::HeadlessMatchOptions;
using Halvex::Content::HeadlessMatchResult;
using Halvex::Data::AILevel;

/// Overall ratings at least this far apart make one side the stronger.
constexpr int STRONGER_OVERALL_GAP = 10;

struct Options {
    int matches = 50;
    unsigned long long seed = 1;
    int level = 2;
    /// -1: half of `matches`.
    int levelMatches = -1;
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
        } else if (arg == "--level-matches" && ParseInt(argv[i + 1], 0, 1000, value)) {
            options.levelMatches = static_cast<int>(value);
        } else {
            return false;
        }
        ++i;
    }
    return true;
}

/// A figure and the range it must lie in; an open end is infinite.
struct Check {
    std::string what;
    double value;
    double low;
    double high;
    /// Printed after the value ("%", " a match", ...).
    std::string unit;
    /// False when the series gave no sample for this figure (it then fails).
    bool measured = true;

    bool Holds() const { return measured && value >= low && value <= high; }
    std::string Range() const {
        char text[64];
        if (high >= 1e9) {
            std::snprintf(text, sizeof text, "at least %g", low);
        } else if (low <= -1e9) {
            std::snprintf(text, sizeof text, "at most %g", high);
        } else {
            std::snprintf(text, sizeof text, "%g..%g", low, high);
        }
        return text;
    }
};
constexpr double OPEN = 1e18;

double Share(double part, double whole) {
    return whole > 0.0 ? 100.0 * part / whole : 0.0;
}

struct Totals {
    int played = 0;
    /// Matches that reached the final whistle with every value finite.
    int whole = 0;
    int goals = 0;
    int shots = 0;
    int shotsOnTarget = 0;
    int passes = 0;
    int successfulPasses = 0;
    int passKicks = 0;
    int groundPassKicks = 0;
    int corners = 0;
    int throwIns = 0;
    int goalKicks = 0;
    int withoutCornerOrThrowIn = 0;
    int draws = 0;
    int strongerMatches = 0;
    int strongerWins = 0;
    int strongerPossession = 0;
    unsigned long long playingFrames = 0;
    unsigned long long flightFrames = 0;
    double wallSeconds = 0.0;

    void Add(const HeadlessMatchResult& r) {
        ++played;
        whole += r.finalWhistle && r.nonFiniteFrames == 0 ? 1 : 0;
        wallSeconds += r.wallSeconds;
        goals += r.homeGoals + r.awayGoals;
        draws += r.homeGoals == r.awayGoals ? 1 : 0;
        int matchCorners = 0;
        int matchThrowIns = 0;
        for (const auto& side : r.statistics) {
            shots += side.shots;
            shotsOnTarget += side.shotsOnTarget;
            passes += side.passes;
            successfulPasses += side.successfulPasses;
            matchCorners += side.corners;
            matchThrowIns += side.throwIns;
            goalKicks += side.goalKicks;
        }
        corners += matchCorners;
        throwIns += matchThrowIns;
        withoutCornerOrThrowIn += matchCorners == 0 || matchThrowIns == 0 ? 1 : 0;
        passKicks += r.play.passKicks;
        groundPassKicks += r.play.groundPassKicks;
        playingFrames += r.play.playingFrames;
        flightFrames += r.play.flightFrames;
    }
};

HeadlessMatchResult PlayOne(const std::string& home, const std::string& away, unsigned long long seed,
                            AILevel level, std::optional<AILevel> homeLevel = {},
                            std::optional<AILevel> awayLevel = {}) {
    HeadlessMatchOptions match;
    match.home = home;
    match.away = away;
    match.seed = seed;
    match.level = level;
    match.homeLevel = homeLevel;
    match.awayLevel = awayLevel;
    return HeadlessMatch::Play(match);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--matches N (1..1000)] [--seed S] [--level 0..4] [--level-matches N (0..1000)]\n",
                     argv[0]);
        return 2;
    }
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    const std::vector<std::string> teams = HeadlessMatch::TeamNames();
    if (teams.size() < 2) {
        std::fprintf(stderr, "the team database has fewer than two teams\n");
        return 1;
    }
    const int levelMatches = options.levelMatches >= 0 ? options.levelMatches : options.matches / 2;
    std::mt19937_64 draw(options.seed);
    std::uniform_int_distribution<std::size_t> anyTeam(0, teams.size() - 1);
    auto overallOf = [](const std::string& name) { return HeadlessMatch::FindTeam(name)->Overall(); };

    Totals t;
    int failedToPlay = 0;
    for (int m = 0; m < options.matches; ++m) {
        const std::size_t home = anyTeam(draw);
        std::size_t away = anyTeam(draw);
        while (away == home) {
            away = anyTeam(draw);
        }
        const HeadlessMatchResult r = PlayOne(teams[home], teams[away], options.seed + static_cast<unsigned>(m),
                                              static_cast<AILevel>(options.level));
        if (r.failed) {
            ++failedToPlay;
            std::printf("%2d  %s v %s: not played (%s)\n", m + 1, teams[home].c_str(), teams[away].c_str(),
                        r.note.c_str());
            continue;
        }
        t.Add(r);
        const int homeOverall = overallOf(r.home);
        const int awayOverall = overallOf(r.away);
        const auto& h = r.statistics[0];
        const auto& a = r.statistics[1];
        if (std::abs(homeOverall - awayOverall) >= STRONGER_OVERALL_GAP) {
            const bool homeStronger = homeOverall > awayOverall;
            ++t.strongerMatches;
            t.strongerPossession += homeStronger ? h.possession : a.possession;
            t.strongerWins += (homeStronger ? r.homeGoals > r.awayGoals : r.awayGoals > r.homeGoals) ? 1 : 0;
        }
        std::printf("%2d  %-20s (%2d) %d-%d (%2d) %-20s  shots %2d-%-2d (on %d-%d)  poss %2d-%-2d  passes %3d-%-3d "
                    "(%2d%%-%2d%%)  corners %d-%d  throw-ins %d-%d  goal kicks %d-%d  ground %2.0f%%  flight %2.0f%%%s%s\n",
                    m + 1, r.home.c_str(), homeOverall, r.homeGoals, r.awayGoals, awayOverall, r.away.c_str(),
                    h.shots, a.shots, h.shotsOnTarget, a.shotsOnTarget, h.possession, a.possession, h.passes,
                    a.passes, h.passAccuracy, a.passAccuracy, h.corners, a.corners, h.throwIns, a.throwIns,
                    h.goalKicks, a.goalKicks, Share(r.play.groundPassKicks, r.play.passKicks),
                    Share(static_cast<double>(r.play.flightFrames), static_cast<double>(r.play.playingFrames)),
                    r.finalWhistle ? "" : "  NO FINAL WHISTLE", r.nonFiniteFrames > 0 ? "  NON-FINITE VALUES" : "");
        std::fflush(stdout);
    }

    // Level 4 against level 0 with nothing else between them: a team against itself, the better
    // level at home in one match and away in the next.
    int levelPlayed = 0;
    int levelWins = 0;
    int levelFinished = 0;
    for (int m = 0; m < levelMatches; ++m) {
        const std::string& team = teams[anyTeam(draw)];
        const bool betterAtHome = m % 2 == 0;
        const HeadlessMatchResult r =
            PlayOne(team, team, options.seed + static_cast<unsigned>(options.matches + m),
                    static_cast<AILevel>(options.level), betterAtHome ? AILevel::Legendary : AILevel::Amateur,
                    betterAtHome ? AILevel::Amateur : AILevel::Legendary);
        if (r.failed) {
            ++failedToPlay;
            std::printf("L%-2d %s: not played (%s)\n", m + 1, team.c_str(), r.note.c_str());
            continue;
        }
        ++levelPlayed;
        levelFinished += r.finalWhistle && r.nonFiniteFrames == 0 ? 1 : 0;
        const int better = betterAtHome ? r.homeGoals : r.awayGoals;
        const int worse = betterAtHome ? r.awayGoals : r.homeGoals;
        levelWins += better > worse ? 1 : 0;
        std::printf("L%-2d %-20s level 4 %d-%d level 0 (level 4 %s)\n", m + 1, team.c_str(), better, worse,
                    betterAtHome ? "at home" : "away");
        std::fflush(stdout);
    }

    const double n = std::max(1, t.played);
    std::printf("\n%d matches (seeds %llu..%llu, level %d) and %d level matches in %.1f s; ball in flight %.0f%% of "
                "the playing time; %d shots, %d passes\n",
                t.played, options.seed, options.seed + static_cast<unsigned long long>(options.matches) - 1,
                options.level, levelPlayed, t.wallSeconds, Share(static_cast<double>(t.flightFrames),
                                                                static_cast<double>(t.playingFrames)),
                t.shots, t.passes);
    const std::vector<Check> checks{
        {"matches played to the final whistle, all values finite", Share(t.whole, t.played + failedToPlay), 100, 100, "%"},
        {"goals a match", t.goals / n, 2.0, 3.5, ""},
        {"shots a match", t.shots / n, 12, 24, ""},
        {"shots on target", Share(t.shotsOnTarget, t.shots), 30, 50, "%", t.shots > 0},
        {"goals per shot", t.shots > 0 ? static_cast<double>(t.goals) / t.shots : 0.0, 0.12, 0.25, "", t.shots > 0},
        {"passes a match", t.passes / n, 45, OPEN, ""},
        {"passes along the ground", Share(t.groundPassKicks, t.passKicks), 50, OPEN, "%", t.passKicks > 0},
        {"passes that find a team-mate", Share(t.successfulPasses, t.passes), 65, 85, "%", t.passes > 0},
        {"corners a match", t.corners / n, 1.5, OPEN, ""},
        {"throw-ins a match", t.throwIns / n, 3, OPEN, ""},
        {"goal kicks a match", t.goalKicks / n, 2, OPEN, ""},
        {"matches without a corner or a throw-in", Share(t.withoutCornerOrThrowIn, n), -OPEN, 10, "%"},
        {"ball share of the side rated 10+ higher", t.strongerMatches > 0 ? static_cast<double>(t.strongerPossession) / t.strongerMatches : 0.0, 55, 65, "%", t.strongerMatches > 0},
        {"wins of the side rated 10+ higher", Share(t.strongerWins, t.strongerMatches), 65, OPEN, "%", t.strongerMatches > 0},
        {"draws", Share(t.draws, n), 15, 30, "%"},
        {"level 4 beats level 0 (equal sides)", Share(levelWins, levelPlayed), 80, OPEN, "%", levelPlayed > 0 && levelFinished == levelPlayed},
    };
    bool all = true;
    for (const Check& c : checks) {
        const bool holds = c.Holds();
        std::printf("%s  %-48s %7.2f%-2s  (%s)\n", holds ? "PASS" : "FAIL", c.what.c_str(), c.value, c.unit.c_str(),
                    c.Range().c_str());
        all = all && holds;
    }
    std::printf("(%d of the matches had a side rated 10+ higher)\n", t.strongerMatches);
    return all ? 0 : 1;
}
