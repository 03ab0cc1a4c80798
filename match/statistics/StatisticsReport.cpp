/*
 * Renders the collected figures as aligned text, reading them from the manager without changing
 * it. `FormatMatchStatistics` sends each statistic through `pair`, which asks a small callback for
 * the text of team 0 and team 1 and hands both to `Line`. The closing line about the best player
 * is built separately because it has its own layout.
 */
#include "match/statistics/StatisticsReport.h"

#include "framework/database/PlayerEntry.h"
#include "match/GameTeam.h"
#include "match/MatchPlayer.h"
#include "match/statistics/StatisticsManager.h"
#include "match/statistics/StatisticsRounding.h"
#include "players/PlayerBase.h"

#include <cmath>
#include <fmt/format.h>

namespace Halvex::MatchEngine::Statistics {

namespace {

// The label is left-aligned in 18 columns and the values right-aligned in 12. These are minimum
// widths: a longer team name is not cut, it pushes the rest of its line to the right.
std::string Line(std::string_view label, const std::string& home, const std::string& away) {
    return fmt::format("STATS {:<18} {:>12} {:>12}", label, home, away);
}

std::string Count(int value) {
    return std::to_string(value);
}

} // namespace

std::string FormatDistance(float worldUnits) {
    // The unit is chosen before rounding: 42 units give "420 m", and 99.96 units give "1000 m".
    if (worldUnits < 100.0f) {
        return fmt::format("{} m", RoundToWhole(worldUnits * 1000.0f / 100.0f));
    }
    // Rounding to whole units first is what limits the result to two decimals: 253.7 becomes 254,
    // then 2.54 km.
    const double km = std::nearbyint(static_cast<double>(worldUnits)) / 100.0;
    return fmt::format("{} km", km);
}

std::vector<std::string> FormatMatchStatistics(const StatisticsManager& s, std::string_view homeName,
                                               std::string_view awayName) {
    std::vector<std::string> lines;
    lines.push_back(Line("", std::string(homeName), std::string(awayName)));
    auto pair = [&](std::string_view label, auto text) { lines.push_back(Line(label, text(0), text(1))); };

    pair("Possession", [&](int t) { return fmt::format("{}%", s.possesioning.TeamPositioning[t]); });
    pair("Shots (on target)", [&](int t) {
        return fmt::format("{} ({})", s.shooting.Attempts[t], s.shooting.AttemptsOnTarget[t]);
    });
    pair("Passes (accuracy)",
         [&](int t) { return fmt::format("{} ({}%)", s.passing.Passes[t], s.passing.PassingPercentage[t]); });
    pair("Corners", [&](int t) { return Count(s.corners.CornerCount[t]); });
    pair("Throw-ins", [&](int t) { return Count(s.setPieces.ThrowIns[t]); });
    pair("Goal kicks", [&](int t) { return Count(s.setPieces.GoalKicks[t]); });
    pair("Saves", [&](int t) { return Count(s.saves.BallSaves[t]); });
    pair("Tackles", [&](int t) { return Count(s.tackling.Tackles[t]); });
    pair("Balls won", [&](int t) { return Count(s.ballWinning.Winnings[t]); });
    pair("Distance run", [&](int t) { return FormatDistance(s.runningDistance.TeamDistances[t]); });

    if (std::optional<int> best = s.BestRatedPlayer()) {
        const Players::PlayerBase* player = AbstractPlayerStatistics::GetPlayer(*best);
        // The match number, such as "#7", stands in when any link from the player to his database
        // entry is null.
        std::string name = fmt::format("#{}", *best);
        if (player != nullptr && player->matchPlayer != nullptr && player->matchPlayer->Player != nullptr) {
            name = player->matchPlayer->Player->Name;
        }
        // Without the player on the pitch, the side is read off the numbering (0..10 home).
        std::optional<int> team = AbstractPlayerStatistics::TeamOf(player);
        // A side found through the player takes precedence over the numbering; without one, number
        // 14 counts as away.
        const int side = team ? *team : (*best < 11 ? 0 : 1);
        lines.push_back(
            fmt::format("BEST {} ({}) {:.1f}", name, side == 0 ? homeName : awayName, s.PlayerRating(*best)));
    }
    return lines;
}

} // namespace Halvex::MatchEngine::Statistics
