#pragma once

#include "engine/core/EnumNames.h"
#include "framework/data/AILevel.h"
#include "framework/data/DayTimes.h"
#include "framework/database/TeamEntry.h"

#include <array>
#include <memory>
#include <string_view>
#include <utility>

namespace Shared::Responses {

/// The set-up of one match, built by the menus and handed to the match loader. The two teams
/// are the match's own clones, so nothing a match does reaches the database.
struct MatchCreateRequest {
    enum class UserTeam : int {
        None = 0,
        Home = 1,
        Away = 2,
    };

    std::shared_ptr<Halvex::Database::TeamEntry> homeTeam;
    std::shared_ptr<Halvex::Database::TeamEntry> awayTeam;
    Halvex::Data::AILevel aiLevel = Halvex::Data::AILevel::Amateur;
    UserTeam userTeam = UserTeam::Home;
    Halvex::Data::DayTimes dayTime = Halvex::Data::DayTimes::Afternoon;

    /// No teams; the defaults above.
    MatchCreateRequest() = default;
    /// Clones both teams and numbers the players: the home clone's players 0 to 10 get ids 0 to
    /// 10, the away clone's 11 to 21. Throws std::invalid_argument for a missing team, or one
    /// without exactly eleven players, since a match numbers and places exactly eleven a side.
    MatchCreateRequest(const std::shared_ptr<Halvex::Database::TeamEntry>& home,
                       const std::shared_ptr<Halvex::Database::TeamEntry>& away);

    /// The away team when `homeOrAway` is true, else the home team.
    const std::shared_ptr<Halvex::Database::TeamEntry>& GetTeam(bool homeOrAway) const {
        return homeOrAway ? awayTeam : homeTeam;
    }
};

} // namespace Shared::Responses

template <> struct Engine::EnumInfo<Shared::Responses::MatchCreateRequest::UserTeam> {
    using E = Shared::Responses::MatchCreateRequest::UserTeam;
    static constexpr std::array MEMBERS{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Home, std::string_view("Home")},
        std::pair{E::Away, std::string_view("Away")},
    };
};
