/*
 * Answers who plays and who won by walking back through the bracket: the champion through the
 * final, the finalists through the semi-finals, and those through the first round down to the
 * slots. A lookup gives null while its own result is negative and passes on a null from an earlier
 * round, so callers must expect null.
 */
#include "ui/tournament/TournamentData.h"

namespace Halvex::UI::Tournament {

namespace {
bool IsMatchIndex(int m) { return m >= 0 && m < 4; }
} // namespace

TournamentData::Team TournamentData::GetR1MatchTeamA(int m) const {
    return IsMatchIndex(m) ? slots[static_cast<size_t>(2 * m)] : nullptr;
}

TournamentData::Team TournamentData::GetR1MatchTeamB(int m) const {
    return IsMatchIndex(m) ? slots[static_cast<size_t>(2 * m + 1)] : nullptr;
}

TournamentData::Team TournamentData::GetR1Winner(int m) const {
    if (!IsMatchIndex(m) || r1Results[static_cast<size_t>(m)] < 0) {
        return nullptr;
    }
    // With r1Results[2] at 1, side B won match 2, so this gives slots[5].
    return r1Results[static_cast<size_t>(m)] == 0 ? GetR1MatchTeamA(m) : GetR1MatchTeamB(m);
}

TournamentData::Team TournamentData::GetSemi0Winner() const {
    if (semiResults[0] < 0) {
        return nullptr;
    }
    return semiResults[0] == 0 ? GetR1Winner(0) : GetR1Winner(1);
}

TournamentData::Team TournamentData::GetSemi1Winner() const {
    if (semiResults[1] < 0) {
        return nullptr;
    }
    return semiResults[1] == 0 ? GetR1Winner(2) : GetR1Winner(3);
}

TournamentData::Team TournamentData::GetTournamentWinner() const {
    // Both -1 and -2 are negative, so a bracket the user dropped out of yields no champion.
    if (finalResult < 0) {
        return nullptr;
    }
    return finalResult == 0 ? GetSemi0Winner() : GetSemi1Winner();
}

bool TournamentData::IsFakeTeam(const Team& team) const { return IsFakeTeam(team.get()); }

bool TournamentData::IsFakeTeam(const Database::TeamEntry* team) const {
    if (team == nullptr || fakeTeamSlotIndex < 0 || fakeTeamSlotIndex >= 8) {
        return false;
    }
    return slots[static_cast<size_t>(fakeTeamSlotIndex)].get() == team;
}

} // namespace Halvex::UI::Tournament
