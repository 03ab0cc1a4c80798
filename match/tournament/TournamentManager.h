#pragma once
/// The running knockout tournament: the draw, the user's results and the computer-decided
/// matches around them, the save in the preference store (written after every change), the
/// flow between the team selection and the bracket screen, and the next bracket match as a
/// match request. The bracket is process-wide state; the component only carries the screens
/// and lives across scene loads once created.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "framework/database/TeamEntry.h"
#include "framework/shared/responses/MatchCreateRequest.h"
#include "ui/tournament/TournamentData.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Halvex::MatchEngine {

class TournamentManager : public Engine::Component {
public:
    using Data = UI::Tournament::TournamentData;
    using Team = std::shared_ptr<Database::TeamEntry>;

    static constexpr const char* FAKE_TEAM_NAME = "Unknown FC";
    static constexpr const char* SAVE_KEY_SLOTS = "Tournament_Slots";
    static constexpr const char* SAVE_KEY_PLAYER_SLOT = "Tournament_PlayerSlot";
    static constexpr const char* SAVE_KEY_FAKE_SLOT = "Tournament_FakeSlot";
    static constexpr const char* SAVE_KEY_R1 = "Tournament_R1";
    static constexpr const char* SAVE_KEY_SEMI = "Tournament_Semi";
    static constexpr const char* SAVE_KEY_FINAL = "Tournament_Final";
    static constexpr const char* SAVE_KEY_STAGE = "Tournament_Stage";
    static constexpr const char* SAVE_KEY_ENCODED = "Tournament_Encoded";
    static constexpr const char* SAVE_KEY_ELIMINATED = "Tournament_Eliminated";
    static constexpr const char* SAVE_KEY_ACTIVE = "Tournament_Active";

    /// How a bracket match is started: the match loader's entry, which shows the pre-match
    /// screen for the request. Unset, no match starts.
    struct MatchHooks {
        std::function<void(Shared::Responses::MatchCreateRequest)> createMatch;
    };
    static MatchHooks Hooks;

    /// The bracket screen and the team-selection screen; the main menu assigns both whenever it
    /// opens the tournament, since the screens are made anew while the manager lives on.
    Engine::Ref<Engine::Object> tournamentPanel;
    Engine::Ref<Engine::Object> tournamentSetupPanel;

    /// The live manager, or null. Once set it is never replaced by another instance.
    static TournamentManager* Current() { return current_.Get(); }
    /// The bracket loaded in memory, or null.
    static const std::shared_ptr<Data>& ActiveTournament() { return activeTournament_; }
    static const Team& PlayerTeam() { return playerTeam_; }
    static const Team& FakeTeam() { return fakeTeam_; }

    /// The main menu's entry: the live manager's tournament button.
    static void OpenTournament();
    /// Resumes the saved bracket, or clears it and opens the team selection.
    void OnTournamentButtonClicked();
    void ShowTournamentScreen();
    /// Starts the user's next bracket match (user at home) through Hooks.createMatch.
    void PlayNextMatch();

    /// The draw for `playerTeam`. Refused (logged, nothing saved, false) when the database has
    /// fewer than six other teams whose names survive the save.
    static bool StartNewTournament(const Team& playerTeam);
    /// The final score of the user's bracket match, the user at home; a draw is a loss.
    static void ReportMatchResult(int homeScore, int awayScore);
    /// (user's team, opponent); both null when there is no next match.
    static std::pair<Team, Team> GetPlayerNextMatch();

    /// Whether the match that ends now is the bracket match PlayNextMatch started, with these
    /// teams. Only that match's result belongs to the bracket.
    static bool IsPendingBracketMatch(const std::string& homeTeamName, const std::string& awayTeamName);
    static bool HasPendingBracketMatch() { return pending_.active; }
    /// Forgets the started bracket match (it was left without a result).
    static void CancelPendingMatch() { pending_ = {}; }

    /// Drops the bracket from memory, as a restart of the app does; the save stays.
    static void ForgetForTests();

protected:
    void OnCreate() override;

private:
    bool HasActiveTournament();
    void ShowTeamSelectionScreen();

    static Team CreateFakeTeam();
    static void SimulateCPUR1Matches(Data& data, int playerMatchIdx);
    static void AdvanceFromRound1(Data& data, bool playerWon);
    static void SaveTournament(const Data& data);
    /// False (with a warning, the save cleared) when the stored bracket is unreadable, out of
    /// range, or its user team or next opponent cannot be restored.
    static bool LoadFromSave();
    static void ClearSave();

    struct PendingMatch {
        bool active = false;
        std::string home;
        std::string away;
    };

    static Engine::Ref<TournamentManager> current_;
    static std::shared_ptr<Data> activeTournament_;
    static Team playerTeam_;
    static Team fakeTeam_;
    static PendingMatch pending_;
};

} // namespace Halvex::MatchEngine
