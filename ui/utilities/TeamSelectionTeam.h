#pragma once
/// One team picker of the menus: it steps through the database's teams, the free ones first,
/// shows the team's name, logo and rating, and never shows the team its opposite picker shows.
/// Three listed teams stay locked until the user has watched a rewarded advert for them; while
/// either picker shows a locked team, the play button of the current path is hidden.
///
/// With a single team (or none different from the opposite picker's) the picker shows that
/// team anyway; with no team at all it shows nothing and the play button stays hidden.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "framework/database/TeamEntry.h"
#include "ui/Selector.h"
#include "ui/utilities/ImageFiller.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Halvex::UI::Utilities {

class TeamSelectionTeam : public Engine::Component {
public:
    using Team = std::shared_ptr<Database::TeamEntry>;

    static inline const std::array<std::string, 3> lockedTeamNames{"Brazil", "Argentina", "Portugal"};
    static constexpr const char* UNLOCK_KEY_PREFIX = "TeamUnlocked_";

    Engine::Ref<Selector> selector;
    Engine::Ref<Engine::Gui::Text> teamNameText;
    Engine::Ref<Engine::Gui::Text> overallText;
    Engine::Ref<Engine::Gui::Image> teamLogoImage;
    Engine::Ref<ImageFiller> overallFiller;
    Engine::Ref<TeamSelectionTeam> otherTeam;
    Engine::Ref<Engine::Object> lockOverlay;
    Engine::Ref<Engine::Gui::Text> lockTeamNameText;
    Engine::Ref<Engine::Object> unlockAdButton;

    /// The team shown; null before the first one (or with no teams).
    const Team& SelectedTeam() const { return selectedTeam_; }
    bool IsCurrentTeamLocked() const { return isCurrentTeamLocked_; }
    const std::vector<Team>& SortedTeams() const { return sortedTeams; }
    int UnlockedCount() const { return unlockedCount; }

    /// Whether `team` is one of the listed teams (names compared ignoring case) that has not
    /// been unlocked.
    static bool IsLocked(const Database::TeamEntry& team);
    /// The bar's share for a rating: 0.21 up to 62, a tenth more every 3 points, 1.01 from 84.
    static float FillOf(int overall);

    /// Selects that index of the order through the selector.
    void SetTeam(int teamIndex);
    /// Shows the play button of the current path exactly when neither picker shows a locked
    /// team (and both show one).
    void UpdatePlayButton();
    /// Asks for the rewarded advert that unlocks the shown team.
    void UnlockTeamAD();
    /// Unlocks the shown team for good, here and on the opposite picker if it shows it too.
    void UnlockCurrentTeamViaAd();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void BuildSortedTeams();
    void OnSelected(int index);
    void ShowTeam(const Team& team, int index);
    void UpdateLockUI(bool isLocked, const std::string& name);
    void ClearLock(const std::string& name);
    bool ShowsLockedOrNothing() const { return !selectedTeam_ || isCurrentTeamLocked_; }

    std::vector<Team> sortedTeams;
    int unlockedCount = 0;
    Team selectedTeam_;
    bool isCurrentTeamLocked_ = false;
    /// The index of the team shown, so a step can tell its direction.
    int shownIndex_ = -1;
};

} // namespace Halvex::UI::Utilities
