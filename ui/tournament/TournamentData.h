#pragma once
/// The eight-team knockout bracket: four first-round matches, two semi-finals and a final.
/// First-round match m is slot 2m (side A) against slot 2m+1 (side B); semi-final 0 pairs the
/// winners of matches 0 and 1, semi-final 1 those of matches 2 and 3. A result of 0 means side A
/// won, 1 side B; -1 is unplayed. The queries derive the later rounds and store nothing.

#include "framework/database/TeamEntry.h"

#include <array>
#include <memory>

namespace Halvex::UI::Tournament {

enum class TournamentStage : int {
    Round1 = 0,
    SemiFinal = 1,
    Final = 2,
    Complete = 3,
};

class TournamentData {
public:
    using Team = std::shared_ptr<Database::TeamEntry>;

    std::array<Team, 8> slots{};
    int fakeTeamSlotIndex = -1;
    int playerSlotIndex = -1;
    std::array<int, 4> r1Results{-1, -1, -1, -1};
    std::array<int, 2> semiResults{-1, -1};
    /// -1 unplayed, 0 the winner of semi-final 0 won, 1 that of semi-final 1, -2 the user's
    /// team is out and no final is recorded.
    int finalResult = -1;
    TournamentStage stage = TournamentStage::Round1;
    /// The user's next match: 0-3 a first-round match, 10 semi-final 0, 11 semi-final 1, 20 the
    /// final.
    int playerNextMatchEncoded = -1;

    /// Slot 2m / 2m+1; none for a match index outside 0-3.
    Team GetR1MatchTeamA(int m) const;
    Team GetR1MatchTeamB(int m) const;
    Team GetR1Winner(int m) const;
    Team GetSemi0TeamA() const { return GetR1Winner(0); }
    Team GetSemi0TeamB() const { return GetR1Winner(1); }
    Team GetSemi1TeamA() const { return GetR1Winner(2); }
    Team GetSemi1TeamB() const { return GetR1Winner(3); }
    Team GetSemi0Winner() const;
    Team GetSemi1Winner() const;
    Team GetFinalTeamA() const { return GetSemi0Winner(); }
    Team GetFinalTeamB() const { return GetSemi1Winner(); }
    Team GetTournamentWinner() const;
    bool IsComplete() const { return stage == TournamentStage::Complete; }
    /// Whether `team` is the very record in the filler's slot (identity, not name).
    bool IsFakeTeam(const Team& team) const;
    bool IsFakeTeam(const Database::TeamEntry* team) const;
};

} // namespace Halvex::UI::Tournament
