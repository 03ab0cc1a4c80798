/*
 * Turns the match's running statistics into a pop-up comparing the two sides. The first whistle
 * fills and shows a fixed statistic, and later the frame update does the same with a drawn one.
 * OpenStatistics picks the figures and leading players, EnableStatistics writes them, and the
 * caller shows the panel only once that has succeeded. The flag isBusy and the time nextCheck hold
 * back the frame update; the appearing and disappearing callbacks maintain them, so a new draw
 * waits for the previous pop-up to close and for the pause after it.
 */
#include "ui/matchthemes/LiveStatistics.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/data/PositionRules.h"
#include "framework/database/PlayerEntry.h"
#include "framework/events/EventManager.h"
#include "framework/shared/Dropper.h"
#include "match/GameTeam.h"
#include "match/MatchManager.h"
#include "match/MatchPlayer.h"
#include "match/MatchStatus.h"
#include "match/statistics/StatisticsManager.h"
#include "players/PlayerBase.h"
#include "ui/matchui/MatchStatistics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace Halvex::UI::MatchThemes {

namespace {

using Halvex::Events::EventManager;
using MatchEngine::MatchManager;
using MatchEngine::Players::PlayerBase;
using MatchEngine::Statistics::StatisticsManager;
namespace Ev = MatchEngine::Events;

// HOME and AWAY index the per-side arrays here, the statistics' own and the panel's sides alike,
// so their order must match that of SidesOfMatch: GameTeam1 first, then GameTeam2.
constexpr int HOME = 0;
constexpr int AWAY = 1;
// Doubles as "no leader found" in BestOf and "show no face" in EnableStatistics, so no database id
// may be -1.
constexpr int NO_PLAYER = -1;

/// Both sides' players in squad order.
std::array<std::vector<PlayerBase*>, 2> SidesOfMatch() {
    MatchManager* manager = MatchManager::Current();
    if (manager == nullptr || !manager->GameTeam1 || !manager->GameTeam2) {
        throw std::runtime_error("no match to read");
    }
    return {manager->GameTeam1->GamePlayers(), manager->GameTeam2->GamePlayers()};
}

// Throws instead of returning a null, so one player without a record ends the whole attempt;
// FirstWhistle and OnUpdate catch it.
const Database::PlayerEntry& EntryOf(const PlayerBase* player) {
    if (player == nullptr || !player->matchPlayer || !player->matchPlayer->Player) {
        throw std::runtime_error("a player of the match has no database record");
    }
    return *player->matchPlayer->Player;
}

std::vector<int> IdsOf(const std::vector<PlayerBase*>& players) {
    std::vector<int> ids;
    ids.reserve(players.size());
    for (const PlayerBase* p : players) {
        ids.push_back(EntryOf(p).id);
    }
    return ids;
}

/// The first id (in squad order) that no later one beats.
template <class Better> int BestOf(const std::vector<int>& ids, Better better) {
    int best = NO_PLAYER;
    for (int id : ids) {
        // The comparison must be strict for ties to keep the earlier player. With ids 7, 9, 4 and
        // values 3, 5, 5, 9 replaces 7 and 4 does not replace 9. An empty list returns NO_PLAYER.
        if (best == NO_PLAYER || better(id, best)) {
            best = id;
        }
    }
    return best;
}

// A player missing from the table counts as zero, and so does NO_PLAYER, which lets callers reject
// an empty side with their ordinary minimum check.
template <class T> T ValueIn(const std::map<int, T>& table, int id) {
    auto it = table.find(id);
    return it != table.end() ? it->second : T{};
}

// If nobody has an entry, all values tie at zero and the first player of the squad is returned, so
// a result does not prove that there is anything to show.
template <class T> int HighestIn(const std::vector<int>& ids, const std::map<int, T>& table) {
    return BestOf(ids, [&table](int a, int b) { return ValueIn(table, a) > ValueIn(table, b); });
}

/// One of the side's four highest rated players (squad order on ties), each as likely.
int PlayerToWatchOf(const std::vector<PlayerBase*>& players) {
    if (players.empty()) {
        throw std::runtime_error("a side has no players");
    }
    std::vector<const PlayerBase*> ranked(players.begin(), players.end());
    // The stable sort keeps squad order among equal ratings, which decides who takes the fourth
    // place when several players tie for it.
    std::stable_sort(ranked.begin(), ranked.end(), [](const PlayerBase* a, const PlayerBase* b) {
        return EntryOf(a).Overall() > EntryOf(b).Overall();
    });
    // The minimum keeps a side of fewer than four from being padded with null pointers, on which
    // EntryOf would throw.
    ranked.resize(std::min<std::size_t>(ranked.size(), 4));
    Engine::Random::OrderByFreshIds(ranked);
    return EntryOf(ranked.front()).id;
}

std::string Distance(float value) {
    return MatchEngine::UI::MatchStatistics::DistanceText(value);
}

} // namespace

void LiveStatistics::OnEnable() {
    Panel::OnEnable();
    EventManager::Subscribe<Ev::FirstWhistleEvent>(this, &LiveStatistics::FirstWhistle);
    EventManager::Subscribe<Ev::FinalWhistleEvent>(this, &LiveStatistics::FinalWhistle);
}

void LiveStatistics::OnDisable() {
    Panel::OnDisable();
    EventManager::UnSubscribe<Ev::FirstWhistleEvent>(this, &LiveStatistics::FirstWhistle);
    EventManager::UnSubscribe<Ev::FinalWhistleEvent>(this, &LiveStatistics::FinalWhistle);
}

void LiveStatistics::FirstWhistle(const Ev::FirstWhistleEvent* /*e*/) {
    try {
        // Filled before it appears: if the match data is incomplete, the exception skips Appear
        // and the panel does not open with stale texts.
        OpenStatistics(StatisticsType::PlayerToWatch);
        Appear();
    } catch (const std::exception& e) {
        Engine::Log::Info("[LiveStatistics] Could not run: {0}", std::string(e.what()));
    }
}

void LiveStatistics::FinalWhistle(const Ev::FinalWhistleEvent* /*e*/) {
    Disappear();
}

void LiveStatistics::OnAppearing() {
    Panel::OnAppearing();
    // Set as the opening begins, not when it ends, so that OnUpdate does not draw another
    // statistic during the transition.
    isBusy = true;
}

void LiveStatistics::OnAppeared() {
    Panel::OnAppeared();
    // A fresh source for each opening, because Deactivated cancels the old one and a cancelled
    // source cannot be used again for the new wait.
    lifeTime_ = Engine::CancellationSource();
    Engine::Spawn(CloseAfterLifeTime(lifeTime_.Token()));
}

Engine::Task<> LiveStatistics::CloseAfterLifeTime(Engine::CancellationToken token) {
    // The lifetime is in seconds and the delay in milliseconds: 5.5 becomes 5500, rounded so that
    // a float just under a whole number does not lose a millisecond.
    co_await Engine::Delay(static_cast<int>(std::lround(statisticsLifeTime * 1000.0f)), token);
    Disappear();
}

void LiveStatistics::Deactivated() {
    Panel::Deactivated();
    lifeTime_.Cancel();
}

void LiveStatistics::OnDisappeared() {
    Panel::OnDisappeared();
    isBusy = false;
    // The pause counts from the end of the closing, not from the opening: a pop-up gone at game
    // time 300 allows the next roll from 312.
    nextCheck = Engine::Time::GameTime() + timeOffsetBetweenStatisticsAsSeconds;
}

void LiveStatistics::OnUpdate() {
    Panel::OnUpdate();
    // isBusy starts true and only OnDisappeared clears it, so no roll takes place before a first
    // pop-up has come and gone.
    if (isBusy || Engine::Time::GameTime() < nextCheck) {
        return;
    }
    try {
        if (CheckStatistics()) {
            Appear();
        }
    } catch (const std::exception&) {
        // This frame's attempt ends here; the next frame tries again.
    }
}

bool LiveStatistics::CheckStatistics() {
    MatchManager* manager = MatchManager::Current();
    if (manager == nullptr || !MatchEngine::HasFlag(manager->MatchFlags, MatchEngine::MatchStatus::Playing)) {
        return false;
    }
    // The comparison lets the limit itself through, so the values 0 to 20 pass, 21 out of 100. The
    // roll is repeated each frame, so it spreads the openings over a few frames more than it makes
    // them rare.
    if (Engine::Random::Range(0, 100) > rollChancePercentage) {
        return false;
    }
    std::vector<StatisticsOption*> items;
    items.reserve(options.size());
    for (StatisticsOption& option : options) {
        // The dropper works on the addresses of the panel's own options, so that list must not
        // grow or shrink while the dropper is in use.
        items.push_back(&option);
    }
    const Shared::Dropper<StatisticsOption> dropper(std::move(items));
    const std::vector<StatisticsType> recent = showedStatistics.Members();
    const StatisticsOption* drawn = nullptr;
    for (int draw = 0; draw < MAX_DRAWS && drawn == nullptr; ++draw) {
        const StatisticsOption* option = dropper.Select();
        if (option == nullptr) {
            return false;
        }
        // Recent types stay in the draw and are rejected afterwards, which is why the loop needs
        // its bound: with only recent types on offer, every draw would be rejected.
        if (std::find(recent.begin(), recent.end(), option->SType) == recent.end()) {
            drawn = option;
        }
    }
    if (drawn == nullptr) {
        return false;
    }
    // Recorded before opening, so a type with nothing to show still takes one of the five recent
    // places and the following attempts try other types.
    showedStatistics.Add(drawn->SType);
    return OpenStatistics(drawn->SType);
}

bool LiveStatistics::OpenStatistics(StatisticsType type) {
    for (const Engine::Ref<Engine::Object>& object : regularStatistics) {
        if (Engine::Object* o = object.Get()) {
            o->SetActive(true);
        }
    }
    const StatisticsManager* stats = MatchManager::Statistics.get();
    if (stats == nullptr) {
        throw std::runtime_error("Statistics is null");
    }
    const std::array<std::vector<PlayerBase*>, 2> players = SidesOfMatch();
    const std::array<std::vector<int>, 2> ids = {IdsOf(players[HOME]), IdsOf(players[AWAY])};

    switch (type) {
    case StatisticsType::PlayerToWatch: {
        const int home = PlayerToWatchOf(players[HOME]);
        const int away = PlayerToWatchOf(players[AWAY]);
        Engine::Log::Info("[PlayerToWatch] HomeTeam : {0}", home);
        Engine::Log::Info("[PlayerToWatch] AwayTeam : {0}", away);
        // Finds the chosen player again by id within his own side, as PlayerToWatchOf returns only
        // the id. The empty text merely covers an id not in the list.
        auto height = [&players](int side, int id) {
            for (const PlayerBase* p : players[static_cast<std::size_t>(side)]) {
                if (EntryOf(p).id == id) {
                    return Engine::Format("{0} cm", EntryOf(p).height);
                }
            }
            return std::string();
        };
        EnableStatistics("Player to Watch", height(HOME, home), height(AWAY, away), home, away);
        return true;
    }
    case StatisticsType::TeamPossession: {
        const auto& p = stats->possesioning.TeamPositioning;
        // The percent sign comes first, so a value of 55 reads "%55". There is no minimum, so
        // possession can be shown at any moment of play.
        EnableStatistics("Possession", Engine::Format("%{0}", p[HOME]), Engine::Format("%{0}", p[AWAY]), NO_PLAYER,
                         NO_PLAYER);
        return true;
    }
    case StatisticsType::TeamAttempts: {
        const auto& s = stats->shooting;
        // Both sides need an attempt: 7 against 0 shows nothing. The text puts all attempts first
        // and those on target second, so 7 with 3 on target reads "7 / 3".
        if (s.Attempts[HOME] < 1 || s.Attempts[AWAY] < 1) {
            return false;
        }
        EnableStatistics("Attempts", Engine::Format("{0} / {1}", s.Attempts[HOME], s.AttemptsOnTarget[HOME]),
                         Engine::Format("{0} / {1}", s.Attempts[AWAY], s.AttemptsOnTarget[AWAY]), NO_PLAYER, NO_PLAYER);
        return true;
    }
    case StatisticsType::TeamPassing: {
        const auto& p = stats->passing;
        if (p.Passes[HOME] < 1 || p.Passes[AWAY] < 1) {
            return false;
        }
        EnableStatistics("Passes", Engine::Format("{0}/{1}", p.SuccesfulPasses[HOME], p.Passes[HOME]),
                         Engine::Format("{0}/{1}", p.SuccesfulPasses[AWAY], p.Passes[AWAY]), NO_PLAYER, NO_PLAYER);
        return true;
    }
    case StatisticsType::TeamRunDistance: {
        const auto& d = stats->runningDistance.TeamDistances;
        EnableStatistics("Dribbling", Distance(d[HOME]), Distance(d[AWAY]), NO_PLAYER, NO_PLAYER);
        return true;
    }
    case StatisticsType::PlayerBestRunDistance:
    case StatisticsType::PlayerBestDribblingDistance: {
        const bool running = type == StatisticsType::PlayerBestRunDistance;
        const std::map<int, float>& table =
            running ? stats->runningDistance.PlayerDistances : stats->dribbling.PlayerDribbling;
        // Both leaders must reach the minimum, and reaching it exactly is enough: for running, 340
        // against 100 is shown and 340 against 95 is not.
        const float least = running ? 100.0f : 10.0f;
        const int home = HighestIn(ids[HOME], table);
        const int away = HighestIn(ids[AWAY], table);
        const float h = ValueIn(table, home);
        const float a = ValueIn(table, away);
        if (h < least || a < least) {
            return false;
        }
        EnableStatistics(running ? "Distance" : "Best Dribblers", Distance(h), Distance(a), home, away);
        return true;
    }
    case StatisticsType::PlayerAttemps: {
        const auto& s = stats->shooting;
        // Ranks by attempts plus attempts on target, then by those on target. Five attempts with 2
        // on target and four with 3 both sum to 7, and the second player wins the tie. The text
        // below puts those on target first, unlike the team version.
        auto better = [&s](int a, int b) {
            const int onA = ValueIn(s.PlayerAttemptOnTarget, a);
            const int onB = ValueIn(s.PlayerAttemptOnTarget, b);
            const int sumA = ValueIn(s.PlayerAttempt, a) + onA;
            const int sumB = ValueIn(s.PlayerAttempt, b) + onB;
            return sumA > sumB || (sumA == sumB && onA > onB);
        };
        const int home = BestOf(ids[HOME], better);
        const int away = BestOf(ids[AWAY], better);
        if (ValueIn(s.PlayerAttempt, home) < 1 || ValueIn(s.PlayerAttempt, away) < 1) {
            return false;
        }
        auto text = [&s](int id) {
            return Engine::Format("{0}/{1}", ValueIn(s.PlayerAttemptOnTarget, id), ValueIn(s.PlayerAttempt, id));
        };
        EnableStatistics("Player Attemps", text(home), text(away), home, away);
        return true;
    }
    case StatisticsType::PlayerPassing: {
        const auto& p = stats->passing;
        // Ranks by passes plus successful passes. On equal sums fewer passes means more of them
        // succeeded, so 18 passes with 17 successful beats 20 with 15, both summing to 35.
        auto better = [&p](int a, int b) {
            const int passesA = ValueIn(p.PlayerPassing, a);
            const int passesB = ValueIn(p.PlayerPassing, b);
            const int sumA = passesA + ValueIn(p.PlayerSuccesfulPasses, a);
            const int sumB = passesB + ValueIn(p.PlayerSuccesfulPasses, b);
            return sumA > sumB || (sumA == sumB && passesA < passesB);
        };
        const int home = BestOf(ids[HOME], better);
        const int away = BestOf(ids[AWAY], better);
        if (ValueIn(p.PlayerPassing, home) < 1 || ValueIn(p.PlayerPassing, away) < 1) {
            return false;
        }
        auto text = [&p](int id) {
            return Engine::Format("{0}/{1}", ValueIn(p.PlayerSuccesfulPasses, id), ValueIn(p.PlayerPassing, id));
        };
        EnableStatistics("Best Passers", text(home), text(away), home, away);
        return true;
    }
    case StatisticsType::PlayerRating: {
        // Ratings come from a method, not a table, so BestOf is called directly. No minimum
        // applies, and equal ratings leave the earlier player of the squad in front.
        auto better = [stats](int a, int b) { return stats->PlayerRating(a) > stats->PlayerRating(b); };
        const int home = BestOf(ids[HOME], better);
        const int away = BestOf(ids[AWAY], better);
        EnableStatistics("Rating", Engine::Format("{0}", stats->PlayerRating(home)),
                         Engine::Format("{0}", stats->PlayerRating(away)), home, away);
        return true;
    }
    case StatisticsType::PlayerBallWinning: {
        const auto& table = stats->ballWinning.PlayerBallWinning;
        const int home = HighestIn(ids[HOME], table);
        const int away = HighestIn(ids[AWAY], table);
        if (ValueIn(table, home) < 1 || ValueIn(table, away) < 1) {
            return false;
        }
        EnableStatistics("Best Ball Winners", Engine::Format("{0}", ValueIn(table, home)),
                         Engine::Format("{0}", ValueIn(table, away)), home, away);
        return true;
    }
    case StatisticsType::TeamBallWinning:
    case StatisticsType::TeamBallLosing: {
        const bool winning = type == StatisticsType::TeamBallWinning;
        const auto& counts = winning ? stats->ballWinning.Winnings : stats->ballLosing.Losing;
        // One side's count is enough here, unlike for attempts and passes: 3 against 0 is shown,
        // and only 0 against 0 is refused.
        if (counts[HOME] == 0 && counts[AWAY] == 0) {
            return false;
        }
        EnableStatistics(winning ? "Ball Winning" : "Ball Loss", Engine::Format("{0}", counts[HOME]),
                         Engine::Format("{0}", counts[AWAY]), NO_PLAYER, NO_PLAYER);
        return true;
    }
    }
    // Reached only by a value that no case names, for example a number cast to the type; it counts
    // as having nothing to show.
    return false;
}

void LiveStatistics::EnableStatistics(const std::string& label, const std::string& homeText,
                                      const std::string& awayText, int homeId, int awayId) {
    Engine::Log::Info("Enable Statistics {0}", label);
    if (Engine::Gui::Text* text = infoText.Get()) {
        text->SetText(label);
    }
    // Holds pointers to the caller's texts to avoid copying them; they stay valid because the
    // arguments outlive the loop.
    const std::array<std::pair<int, const std::string*>, 2> values = {std::pair{homeId, &homeText},
                                                                       std::pair{awayId, &awayText}};
    for (std::size_t side = 0; side < sides.size(); ++side) {
        Team& team = sides[side];
        const int id = values[side].first;
        if (id != NO_PLAYER) {
            const auto& all = MatchManager::AllPlayers;
            // The list covers the whole match, so entries that are null or have no record are
            // skipped here, where EntryOf would throw.
            auto it = std::find_if(all.begin(), all.end(), [id](const PlayerBase* p) {
                return p != nullptr && p->matchPlayer && p->matchPlayer->Player && p->matchPlayer->Player->id == id;
            });
            if (it == all.end()) {
                throw std::runtime_error(Engine::Format("no player of the match has the id {0}", id));
            }
            // The face is filled before its holder is switched on, so a failed lookup does not
            // reveal the previous player's details under a new label.
            SetPlayer(team.generalFace, *(*it)->matchPlayer);
        }
        if (Engine::Object* holder = team.faceHolder.Get()) {
            // Also switches the holder off for team statistics, which would otherwise keep the
            // face from an earlier player statistic.
            holder->SetActive(id != NO_PLAYER);
        }
        if (Engine::Gui::Text* stats = team.stats.Get()) {
            stats->SetText(*values[side].second);
        }
    }
}

void LiveStatistics::SetPlayer(PlayerFace& face, const MatchEngine::MatchPlayer& matchPlayer) {
    // Checked before anything is written, so a card without a player leaves the face unchanged.
    if (!matchPlayer.Player) {
        throw std::runtime_error("a match card without its player");
    }
    if (Engine::Gui::Text* overall = face.overallText.Get()) {
        overall->SetText(std::to_string(matchPlayer.Player->Overall()));
    }
    if (Engine::Gui::Text* name = face.playerName.Get()) {
        name->SetText(Engine::Format("{0} {1}", matchPlayer.Number, matchPlayer.Player->Name));
    }
    for (const Engine::Ref<Engine::Object>& holder : face.playerHolders) {
        if (Engine::Object* o = holder.Get()) {
            o->SetActive(true);
        }
    }
    if (SquadPosition* position = face.squadPosition.Get()) {
        // The match position is first reduced to its base position, so the badge shows the general
        // role rather than the exact variant.
        position->SetPosition(Data::PositionRules::GetBasePosition(matchPlayer.Position));
    }
}

} // namespace Halvex::UI::MatchThemes
