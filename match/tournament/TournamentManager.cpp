/*
 * Runs a knockout tournament of eight slots in which the user plays and the other results are
 * drawn at random. StartNewTournament builds the bracket or LoadFromSave restores it,
 * PlayNextMatch hands the user's match to a hook, and ReportMatchResult records the score, settles
 * the other matches and moves the stage on. The bracket, the user's team, the filler team and the
 * pending match are static, so they are shared by the whole process. Each draw and each reported
 * result is written to the preferences, which HasActiveTournament consults before the bracket in
 * memory.
 */
#include "match/tournament/TournamentManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "framework/database/DatabaseService.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"

#include <charconv>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Halvex::MatchEngine {

using UI::Tournament::TournamentStage;
using EventManager = Halvex::Events::EventManager;

TournamentManager::MatchHooks TournamentManager::Hooks;
Engine::Ref<TournamentManager> TournamentManager::current_;
// Changes together with the two teams below. The code compares teams by pointer, so playerTeam_
// has to be the very record held in the user's slot.
std::shared_ptr<TournamentManager::Data> TournamentManager::activeTournament_;
TournamentManager::Team TournamentManager::playerTeam_;
// Null when a restored save has no filler slot.
TournamentManager::Team TournamentManager::fakeTeam_;
// The names of the match last handed to the hook. A reported result or a new draw empties it.
TournamentManager::PendingMatch TournamentManager::pending_;

namespace {

// Written to the save in place of the filler team's name. Changing it makes saves that hold the
// old marker fail the slot check in LoadFromSave.
constexpr const char* FAKE_SLOT_TEXT = "FAKE";

// Keeps empty parts, so an empty slot still counts: "A,,B" gives three parts and an empty text
// gives one. The parts are views into the caller's text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

/// The whole part as a decimal integer within [lo, hi], or false.
bool ParseInt(std::string_view part, int lo, int hi, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The end check rejects trailing characters, so "1x" fails although its start parses. An empty
    // part fails through the error code, and out is left untouched on failure.
    if (ec != std::errc{} || end != part.data() + part.size() || value < lo || value > hi) {
        return false;
    }
    out = value;
    return true;
}

// Each result is -1 for not played, 0 when side A won and 1 when side B won. A failure can leave
// the array partly filled, so the caller must discard it.
template <size_t N> bool ParseResults(std::string_view text, std::array<int, N>& results) {
    const std::vector<std::string_view> parts = Split(text);
    if (parts.size() != N) {
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        if (!ParseInt(parts[i], -1, 1, results[i])) {
            return false;
        }
    }
    return true;
}

// The inverse of ParseResults: {0, 1, -1, -1} becomes "0,1,-1,-1".
template <size_t N> std::string JoinResults(const std::array<int, N>& results) {
    std::string text;
    for (size_t i = 0; i < N; ++i) {
        if (i > 0) {
            text += ',';
        }
        text += std::to_string(results[i]);
    }
    return text;
}

/// A name that a save can carry and bring back to the same record.
const char* NameProblem(const std::string& name) {
    // An empty entry in the saved slots means "no team", so a nameless team would be lost on
    // restore.
    if (name.empty()) {
        return "is empty";
    }
    // The slots are joined with commas, so a name such as "A,B" would turn eight parts into nine
    // and make the save unreadable.
    if (name.find(',') != std::string::npos) {
        return "contains \",\"";
    }
    if (name == FAKE_SLOT_TEXT) {
        return "is the filler team's save marker";
    }
    return nullptr;
}

/// The database teams a bracket can hold: names that survive the save, the first of any
/// repeated name (a restore finds the first). Each offender is logged once per process.
std::vector<TournamentManager::Team> SaveableTeams() {
    // Lives as long as the process and is keyed by record, so two bad records with the same name
    // are each reported.
    static std::set<const Database::TeamEntry*> reported;
    std::vector<TournamentManager::Team> teams;
    std::set<std::string> seen;
    for (const TournamentManager::Team& team : Database::DatabaseService::LoadTeams()) {
        if (team == nullptr) {
            continue;
        }
        const char* problem = NameProblem(team->TeamName);
        // Only a name without another problem enters the set; the insert fails for a repeat, which
        // keeps the first record.
        if (problem == nullptr && !seen.insert(team->TeamName).second) {
            problem = "repeats an earlier team's name";
        }
        if (problem != nullptr) {
            if (reported.insert(team.get()).second) {
                Engine::Log::Error("[Tournament] Team name \"{0}\" {1}; the team is left out of tournaments.",
                                   team->TeamName, problem);
            }
            continue;
        }
        teams.push_back(team);
    }
    return teams;
}

// Returns the first record with the name, the same one SaveableTeams keeps, so a saved opponent
// comes back as the same team. Null when there is no match.
TournamentManager::Team FindTeam(std::string_view name) {
    for (const TournamentManager::Team& team : Database::DatabaseService::LoadTeams()) {
        if (team != nullptr && team->TeamName == name) {
            return team;
        }
    }
    return nullptr;
}

// The upper bound is excluded, so this gives 0 (side A wins) or 1 (side B wins).
int RandomSide() { return Engine::Random::Range(0, 2); }

} // namespace

// Life cycle ---------------------------------------------------------------------------------

void TournamentManager::OnCreate() {
    TournamentManager* live = current_.Get();
    // The first live manager stays in charge: a later one destroys its own object and returns
    // before it can replace current_.
    if (live != nullptr && live != this) {
        Engine::Destroy(&GetObject());
        return;
    }
    current_ = Engine::Ref<TournamentManager>(this);
    if (Engine::World* world = Engine::World::Active()) {
        world->MarkPersistent(GetObject());
    }
}

// Clears the memory but not the save, so the next HasActiveTournament can restore the bracket from
// the preferences. The hooks and the current manager stay as well.
void TournamentManager::ForgetForTests() {
    activeTournament_.reset();
    playerTeam_.reset();
    fakeTeam_.reset();
    pending_ = {};
}

// Screen flow --------------------------------------------------------------------------------

void TournamentManager::OpenTournament() {
    if (TournamentManager* manager = Current()) {
        manager->OnTournamentButtonClicked();
    }
}

void TournamentManager::OnTournamentButtonClicked() {
    if (HasActiveTournament()) {
        ShowTournamentScreen();
        return;
    }
    // Reached with no tournament, a finished one or a save that failed to load. The save and the
    // memory are cleared together, so nothing of the old bracket remains while the user picks a
    // team.
    ClearSave();
    activeTournament_.reset();
    playerTeam_.reset();
    fakeTeam_.reset();
    pending_ = {};
    ShowTeamSelectionScreen();
}

bool TournamentManager::HasActiveTournament() {
    if (Engine::Prefs::GetInt(SAVE_KEY_ACTIVE, 0) == 0) {
        return false;
    }
    // A lost final does not set the eliminated flag, so the Complete stage is checked as well.
    if (Engine::Prefs::GetInt(SAVE_KEY_ELIMINATED, 0) == 1 ||
        Engine::Prefs::GetInt(SAVE_KEY_STAGE, 0) == static_cast<int>(TournamentStage::Complete)) {
        return false;
    }
    // The save is read only when memory holds no bracket. A save that cannot be restored leaves
    // the pointer null, and the answer is then false.
    if (activeTournament_ == nullptr) {
        LoadFromSave();
    }
    return activeTournament_ != nullptr;
}

// A panel that is not there is skipped, and the event still goes out with the current bracket.
void TournamentManager::ShowTournamentScreen() {
    if (Engine::Object* setup = tournamentSetupPanel.Get()) {
        setup->SetActive(false);
    }
    if (Engine::Object* panel = tournamentPanel.Get()) {
        panel->SetActive(true);
    }
    EventManager::Trigger(UI::Events::TournamentPanelEvent(activeTournament_));
}

void TournamentManager::ShowTeamSelectionScreen() {
    if (Engine::Object* panel = tournamentPanel.Get()) {
        panel->SetActive(false);
    }
    if (Engine::Object* setup = tournamentSetupPanel.Get()) {
        setup->SetActive(true);
    }
    EventManager::Trigger(UI::Events::TournamentSetupEvent{});
}

// The draw -----------------------------------------------------------------------------------

TournamentManager::Team TournamentManager::CreateFakeTeam() {
    auto team = std::make_shared<Database::TeamEntry>();
    team->TeamName = FAKE_TEAM_NAME;
    return team;
}

bool TournamentManager::StartNewTournament(const Team& playerTeam) {
    // All checks come before the first change to shared state, so a refused draw leaves a running
    // tournament as it was.
    if (playerTeam == nullptr) {
        Engine::Log::Error("[Tournament] No team picked; no draw.");
        return false;
    }
    if (const char* problem = NameProblem(playerTeam->TeamName)) {
        Engine::Log::Error("[Tournament] Team name \"{0}\" {1}; it cannot enter a tournament.",
                           playerTeam->TeamName, problem);
        return false;
    }
    std::vector<Team> opponents = SaveableTeams();
    // The name is compared as well as the pointer, because a restore finds teams by name and could
    // not tell two records with the same name apart.
    std::erase_if(opponents, [&](const Team& t) { return t == playerTeam || t->TeamName == playerTeam->TeamName; });
    if (opponents.size() < 6) {
        Engine::Log::Error("[Tournament] {0} teams besides the user's can enter; a draw needs 6.", opponents.size());
        return false;
    }

    playerTeam_ = playerTeam;
    // Shuffling first and cutting to six afterwards gives a random choice without repeats. Six
    // opponents, the user and the filler fill the eight slots.
    Engine::Random::Shuffle(opponents);
    opponents.resize(6);
    fakeTeam_ = CreateFakeTeam();

    const int p = Engine::Random::Range(0, 8);
    int f = Engine::Random::Range(0, 8);
    // Slots 2k and 2k + 1 meet in the first round, so the filler is redrawn until it is in another
    // pair than the user. With p = 5, slots 4 and 5 are refused. LoadFromSave enforces the same
    // rule.
    while (f == p || f / 2 == p / 2) {
        f = Engine::Random::Range(0, 8);
    }

    auto data = std::make_shared<Data>();
    data->fakeTeamSlotIndex = f;
    data->playerSlotIndex = p;
    size_t next = 0;
    for (int slot = 0; slot < 8; ++slot) {
        Team& entry = data->slots[static_cast<size_t>(slot)];
        // Opponents fill whatever the two special slots leave: with p = 5 and f = 0 they go to
        // slots 1, 2, 3, 4, 6 and 7.
        entry = slot == p ? playerTeam_ : slot == f ? fakeTeam_ : opponents[next++];
    }
    data->stage = TournamentStage::Round1;
    // The code for the user's next match is 0 to 3 in the first round, 10 or 11 in the semi-finals
    // and 20 in the final. Slot 5 starts in match 2.
    data->playerNextMatchEncoded = p / 2;
    activeTournament_ = data;
    pending_ = {};

    SaveTournament(*data);
    if (TournamentManager* manager = Current()) {
        manager->ShowTournamentScreen();
    }
    return true;
}

// The user's next match ----------------------------------------------------------------------

std::pair<TournamentManager::Team, TournamentManager::Team> TournamentManager::GetPlayerNextMatch() {
    const Data* data = activeTournament_.get();
    if (data == nullptr) {
        return {nullptr, nullptr};
    }
    Team opponent;
    switch (data->stage) {
    case TournamentStage::Final:
        // The opponent is whichever side is not the user's record, so this relies on the bracket
        // holding the same pointer as playerTeam_.
        opponent = data->GetFinalTeamA() == playerTeam_ ? data->GetFinalTeamB() : data->GetFinalTeamA();
        break;
    case TournamentStage::SemiFinal:
        if (data->playerNextMatchEncoded == 10) {
            opponent = data->GetSemi0TeamA() == playerTeam_ ? data->GetSemi0TeamB() : data->GetSemi0TeamA();
        } else {
            opponent = data->GetSemi1TeamA() == playerTeam_ ? data->GetSemi1TeamB() : data->GetSemi1TeamA();
        }
        break;
    case TournamentStage::Round1: {
        const int m = data->playerNextMatchEncoded;
        // Side A of match m sits in slot 2m. A user in slot 5 plays match 2, and since 4 is not 5,
        // the opponent is side A.
        opponent = 2 * m == data->playerSlotIndex ? data->GetR1MatchTeamB(m) : data->GetR1MatchTeamA(m);
        break;
    }
    default:
        // A completed tournament has no next match; PlayNextMatch sees the null pair and does
        // nothing.
        return {nullptr, nullptr};
    }
    return {playerTeam_, opponent};
}

void TournamentManager::PlayNextMatch() {
    if (activeTournament_ == nullptr) {
        return;
    }
    auto [user, opponent] = GetPlayerNextMatch();
    if (user == nullptr || opponent == nullptr || !Hooks.createMatch) {
        return;
    }
    Shared::Responses::MatchCreateRequest request;
    try {
        // The request can refuse a pair by throwing. That happens before pending_ is set, so a
        // refused match is not left pending.
        request = Shared::Responses::MatchCreateRequest(user, opponent);
    } catch (const std::invalid_argument& e) {
        Engine::Log::Error("[Tournament] The next match cannot be played: {0}", e.what());
        return;
    }
    // The result is counted for the home side, so the user plays it whatever the side setting.
    request.userTeam = Shared::Responses::MatchCreateRequest::UserTeam::Home;
    // Recorded before the hook runs, so IsPendingBracketMatch already recognises the match during
    // the call.
    pending_ = {true, user->TeamName, opponent->TeamName};
    Hooks.createMatch(std::move(request));
}

bool TournamentManager::IsPendingBracketMatch(const std::string& homeTeamName, const std::string& awayTeamName) {
    // The order counts: the same two teams with home and away swapped do not match.
    return pending_.active && pending_.home == homeTeamName && pending_.away == awayTeamName;
}

// Results ------------------------------------------------------------------------------------

void TournamentManager::ReportMatchResult(int homeScore, int awayScore) {
    Data* data = activeTournament_.get();
    if (data == nullptr) {
        return;
    }
    pending_ = {};
    // The user is the home side, see PlayNextMatch. A level score counts as not won.
    const bool won = homeScore > awayScore;
    switch (data->stage) {
    case TournamentStage::Final:
        // Side A wins when the user is A and won, or is B and lost, so equal truth values give 0.
        // A user on side B who wins gives true against false, hence 1. The semi-final and
        // first-round lines use the same test.
        data->finalResult = won == (data->GetFinalTeamA() == playerTeam_) ? 0 : 1;
        data->stage = TournamentStage::Complete;
        break;
    case TournamentStage::SemiFinal: {
        const size_t s = data->playerNextMatchEncoded == 10 ? 0 : 1;
        const Team sideA = s == 0 ? data->GetSemi0TeamA() : data->GetSemi1TeamA();
        data->semiResults[s] = won == (sideA == playerTeam_) ? 0 : 1;
        // The other semi-final has to be settled now, because its winner is the user's opponent in
        // the final.
        if (data->semiResults[1 - s] < 0) {
            data->semiResults[1 - s] = RandomSide();
        }
        if (won) {
            data->stage = TournamentStage::Final;
            data->playerNextMatchEncoded = 20;
        } else {
            // -2 marks that the user went out before the final; no winner of the final is
            // recorded.
            data->finalResult = -2;
            data->stage = TournamentStage::Complete;
        }
        break;
    }
    case TournamentStage::Round1: {
        const int m = data->playerNextMatchEncoded;
        if (m < 0 || m > 3) {
            break; // a loaded bracket is checked; this only guards the index
        }
        data->r1Results[static_cast<size_t>(m)] = won == (2 * m == data->playerSlotIndex) ? 0 : 1;
        // The other three matches are settled before the stage moves on, so that the semi-finals
        // have all their teams.
        SimulateCPUR1Matches(*data, m);
        AdvanceFromRound1(*data, won);
        break;
    }
    case TournamentStage::Complete:
        break;
    }
    // Every stage ends here, including one that changed nothing, so the save follows the bracket
    // in memory.
    SaveTournament(*data);
}

void TournamentManager::SimulateCPUR1Matches(Data& data, int playerMatchIdx) {
    for (int k = 0; k < 4; ++k) {
        int& result = data.r1Results[static_cast<size_t>(k)];
        // The user's match and results already recorded are kept; only open matches are decided.
        if (k == playerMatchIdx || result >= 0) {
            continue;
        }
        // The filler loses whichever side it is on, and its pair is not the user's, so it goes out
        // in this round.
        if (data.IsFakeTeam(data.GetR1MatchTeamA(k))) {
            result = 1;
        } else if (data.IsFakeTeam(data.GetR1MatchTeamB(k))) {
            result = 0;
        } else {
            result = RandomSide();
        }
    }
}

void TournamentManager::AdvanceFromRound1(Data& data, bool playerWon) {
    if (playerWon) {
        data.stage = TournamentStage::SemiFinal;
        // Matches 0 and 1 feed the first semi-final (10), and matches 2 and 3 feed the second
        // (11).
        data.playerNextMatchEncoded = data.playerNextMatchEncoded < 2 ? 10 : 11;
        return;
    }
    // The user is out, so both open semi-finals are drawn at once and the tournament ends without
    // a final.
    for (int& result : data.semiResults) {
        if (result < 0) {
            result = RandomSide();
        }
    }
    data.finalResult = -2;
    data.stage = TournamentStage::Complete;
}

// The save -----------------------------------------------------------------------------------

void TournamentManager::SaveTournament(const Data& data) {
    std::string slots;
    for (size_t i = 0; i < data.slots.size(); ++i) {
        if (i > 0) {
            slots += ',';
        }
        const Team& team = data.slots[i];
        if (team == nullptr) {
            // The comma is already written, so an empty slot keeps its place and the text still
            // splits into eight parts.
            continue;
        }
        slots += data.IsFakeTeam(team) ? std::string(FAKE_SLOT_TEXT) : team->TeamName;
    }
    Engine::Prefs::SetString(SAVE_KEY_SLOTS, slots);
    Engine::Prefs::SetInt(SAVE_KEY_PLAYER_SLOT, data.playerSlotIndex);
    Engine::Prefs::SetInt(SAVE_KEY_FAKE_SLOT, data.fakeTeamSlotIndex);
    Engine::Prefs::SetString(SAVE_KEY_R1, JoinResults(data.r1Results));
    Engine::Prefs::SetString(SAVE_KEY_SEMI, JoinResults(data.semiResults));
    Engine::Prefs::SetInt(SAVE_KEY_FINAL, data.finalResult);
    Engine::Prefs::SetInt(SAVE_KEY_STAGE, static_cast<int>(data.stage));
    Engine::Prefs::SetInt(SAVE_KEY_ENCODED, data.playerNextMatchEncoded);
    // Derived from the final's result, so it is set only for a user who went out before the final.
    Engine::Prefs::SetInt(SAVE_KEY_ELIMINATED, data.finalResult == -2 ? 1 : 0);
    Engine::Prefs::SetInt(SAVE_KEY_ACTIVE, 1);
    Engine::Prefs::Save();
}

void TournamentManager::ClearSave() {
    // These are the ten keys SaveTournament writes. A key added there has to be added here too, or
    // its old value would outlive the tournament.
    for (const char* key : {SAVE_KEY_ACTIVE, SAVE_KEY_STAGE, SAVE_KEY_PLAYER_SLOT, SAVE_KEY_FAKE_SLOT, SAVE_KEY_SLOTS,
                            SAVE_KEY_R1, SAVE_KEY_SEMI, SAVE_KEY_FINAL, SAVE_KEY_ENCODED, SAVE_KEY_ELIMINATED}) {
        Engine::Prefs::DeleteKey(key);
    }
    Engine::Prefs::Save();
}

// Builds the bracket in local variables and keeps the first problem it finds. Shared state is
// replaced only after all checks pass; on a problem the save and the memory are both cleared and
// the answer is false.
bool TournamentManager::LoadFromSave() {
    auto data = std::make_shared<Data>();
    Team fake;
    Team user;
    std::string problem;

    const int playerSlot = Engine::Prefs::GetInt(SAVE_KEY_PLAYER_SLOT, 0);
    const int fakeSlot = Engine::Prefs::GetInt(SAVE_KEY_FAKE_SLOT, -1);
    // Kept in a named variable because the slot names below are views into it.
    const std::string slotsText = Engine::Prefs::GetString(SAVE_KEY_SLOTS, "");
    const std::vector<std::string_view> slotNames = Split(slotsText);
    const int finalResult = Engine::Prefs::GetInt(SAVE_KEY_FINAL, -1);
    const int stage = Engine::Prefs::GetInt(SAVE_KEY_STAGE, 0);
    const int encoded = Engine::Prefs::GetInt(SAVE_KEY_ENCODED, 0);

    if (playerSlot < 0 || playerSlot > 7) {
        problem = "the user's slot is out of range";
    } else if (fakeSlot < -1 || fakeSlot > 7 || fakeSlot == playerSlot || (fakeSlot >= 0 && fakeSlot / 2 == playerSlot / 2)) {
        problem = "the filler team's slot is out of range";
    } else if (slotNames.size() != 8) {
        problem = "the slots are not eight";
    } else if (!ParseResults(Engine::Prefs::GetString(SAVE_KEY_R1, "-1,-1,-1,-1"), data->r1Results)) {
        problem = "the first-round results are unreadable";
    } else if (!ParseResults(Engine::Prefs::GetString(SAVE_KEY_SEMI, "-1,-1"), data->semiResults)) {
        problem = "the semi-final results are unreadable";
    } else if (finalResult < -2 || finalResult > 1) {
        problem = "the final's result is out of range";
    } else if (stage < 0 || stage > 3) {
        problem = "the stage is out of range";
    }

    if (problem.empty()) {
        data->playerSlotIndex = playerSlot;
        data->fakeTeamSlotIndex = fakeSlot;
        data->finalResult = finalResult;
        data->stage = static_cast<TournamentStage>(stage);
        data->playerNextMatchEncoded = encoded;
        const int userMatch = playerSlot / 2;
        // The expected code follows from the slot and the stage: slot 5 gives 2 in the first
        // round, 11 in the semi-final and 20 in the final. A completed tournament accepts the
        // stored value. The check also ensures that the first-round lookup below gets a match from
        // 0 to 3.
        const int expected = stage == 0 ? userMatch : stage == 1 ? (userMatch < 2 ? 10 : 11) : stage == 2 ? 20 : encoded;
        if (encoded != expected) {
            problem = "the user's next match does not fit the stage";
        }
        if (fakeSlot >= 0) {
            fake = CreateFakeTeam();
        }
        for (size_t i = 0; i < 8 && problem.empty(); ++i) {
            const bool isFakeSlot = static_cast<int>(i) == fakeSlot;
            // Marker and saved index must agree both ways: a marker in another slot fails, and so
            // does a filler slot that holds a name.
            if ((slotNames[i] == FAKE_SLOT_TEXT) != isFakeSlot) {
                problem = "the filler team is not in its slot";
            } else if (isFakeSlot) {
                data->slots[i] = fake;
            } else if (!slotNames[i].empty()) {
                // A team no longer in the database stays empty; the bracket shows it as unknown.
                data->slots[i] = FindTeam(slotNames[i]);
            }
        }
        user = data->slots[static_cast<size_t>(playerSlot)];
    }

    if (problem.empty() && user == nullptr) {
        problem = "the user's team is not in the database";
    }
    if (problem.empty() && data->stage != TournamentStage::Complete) {
        // The user must still be in the round the stage names, against a known opponent.
        const Data& d = *data;
        Team a;
        Team b;
        switch (d.stage) {
        case TournamentStage::Round1:
            a = d.GetR1MatchTeamA(encoded);
            b = d.GetR1MatchTeamB(encoded);
            break;
        case TournamentStage::SemiFinal:
            a = encoded == 10 ? d.GetSemi0TeamA() : d.GetSemi1TeamA();
            b = encoded == 10 ? d.GetSemi0TeamB() : d.GetSemi1TeamB();
            break;
        default:
            a = d.GetFinalTeamA();
            b = d.GetFinalTeamB();
            break;
        }
        // Catches results that contradict the stage, such as a semi-final stage whose first-round
        // result has the user losing.
        if (a != user && b != user) {
            problem = "the user's team is not in its next match";
        } else if (a == nullptr || b == nullptr) {
            problem = "the user's next opponent is not in the database";
        }
    }

    if (!problem.empty()) {
        Engine::Log::Warning("[Tournament] The saved tournament cannot be resumed ({0}); a new one starts.", problem);
        ClearSave();
        activeTournament_.reset();
        playerTeam_.reset();
        fakeTeam_.reset();
        return false;
    }
    // Nothing can fail from here on, so the two teams and the bracket are replaced together.
    fakeTeam_ = fake;
    playerTeam_ = user;
    activeTournament_ = data;
    return true;
}

} // namespace Halvex::MatchEngine
