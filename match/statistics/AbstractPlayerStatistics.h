#pragma once
/// Shared lookups of the collectors that keep per-player tables. Players are known by their
/// match number (the card's `PlayerEntry.id`, 0..21), sides by `GameTeam::TeamId` (0 or 1).

#include <array>
#include <map>
#include <optional>
#include <span>

namespace Halvex::MatchEngine::Players {
class PlayerBase;
}

namespace Halvex::MatchEngine::Statistics {

/// Every per-team array has one entry per side, indexed by the side's team id.
constexpr int TEAM_COUNT = 2;
template <class T> using TeamValues = std::array<T, TEAM_COUNT>;

class AbstractPlayerStatistics {
public:
    virtual ~AbstractPlayerStatistics() = default;

    /// The first player of `MatchManager::AllPlayers` whose card carries `id`; none when absent.
    static Players::PlayerBase* GetPlayer(int id);
    /// The match number on the player's card; none without a card.
    static std::optional<int> IdOf(const Players::PlayerBase* player);
    /// The player's side as an index into the per-team arrays; none without a side or for an id
    /// outside them.
    static std::optional<int> TeamOf(const Players::PlayerBase* player);

    /// A new table holding a zero for every id.
    template <class T> static void InitList(std::map<int, T>& table, std::span<const int> ids) {
        table.clear();
        for (int id : ids) {
            table.emplace(id, T{});
        }
    }

    /// Adds `amount` to the entry of `id`; false, with nothing changed, for an unlisted id.
    template <class T> static bool AddTo(std::map<int, T>& table, int id, T amount) {
        auto it = table.find(id);
        if (it == table.end()) {
            return false;
        }
        it->second += amount;
        return true;
    }

    /// AddTo for a walk over the ids in the table's own (ascending) order, as a sample of every
    /// player makes: each add first tries the entry after the last one it added, so such a walk
    /// finds every entry without searching the table. Any other id is searched for. The table
    /// must not gain or lose entries while the cursor is in use.
    template <class T> class Cursor {
    public:
        explicit Cursor(std::map<int, T>& table) : table_(table), next_(table.begin()) {}
        bool Add(int id, T amount) {
            if (next_ == table_.end() || next_->first != id) {
                next_ = table_.find(id);
                if (next_ == table_.end()) {
                    return false;
                }
            }
            next_->second += amount;
            ++next_;
            return true;
        }

    private:
        std::map<int, T>& table_;
        typename std::map<int, T>::iterator next_;
    };

    /// The entry of `id`, or zero for an unlisted id.
    template <class T> static T ValueOf(const std::map<int, T>& table, int id) {
        auto it = table.find(id);
        return it != table.end() ? it->second : T{};
    }
};

} // namespace Halvex::MatchEngine::Statistics
