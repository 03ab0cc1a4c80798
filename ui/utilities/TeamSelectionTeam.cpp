/*
 * Runs a team picker that may be paired with a second one and keeps locked teams out of play. The
 * list holds unlocked teams first; a selector index into it goes to OnSelected, which steps past
 * the team the other picker shows, and then to ShowTeam, which updates the labels, logo, rating
 * bar and lock display. Both pickers affect the same play button, so a change in one refreshes the
 * other too. Unlocking stores a flag in the preferences and rebuilds the list, after which the
 * selector has to follow the team to its new index.
 */
#include "ui/utilities/TeamSelectionTeam.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/RewardedAds.h"
#include "framework/database/DatabaseService.h"
#include "shell/MainManager.h"
#include "ui/graphics/TeamLogoMaterial.h"
#include "ui/panels/MainMenuPanel.h"

#include <algorithm>
#include <cctype>

namespace Halvex::UI::Utilities {

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

void SetText(const Engine::Ref<Engine::Gui::Text>& text, const std::string& value) {
    if (Engine::Gui::Text* t = text.Get()) {
        t->SetText(value);
    }
}

constexpr int FILL_MIN_RATING = 60;
constexpr int FILL_MAX_RATING = 84;
constexpr int FILL_POINTS_PER_STEP = 3;
constexpr float FILL_STEP = 0.1f;
constexpr float FILL_BASE = 0.21f;

} // namespace

// The list match ignores case, but the preference key uses the team's own spelling. Code that
// stores an unlock must therefore build the key from TeamName, as UnlockCurrentTeamViaAd does.
bool TeamSelectionTeam::IsLocked(const Database::TeamEntry& team) {
    const bool listed =
        std::any_of(lockedTeamNames.begin(), lockedTeamNames.end(),
                    [&team](const std::string& name) { return SameNameIgnoringCase(name, team.TeamName); });
    return listed && Engine::Prefs::GetInt(std::string(UNLOCK_KEY_PREFIX) + team.TeamName, 0) != 1;
}

// The integer division moves the bar once per 3 rating points: 75, 76 and 77 all give 5 * 0.1 +
// 0.21 = 0.71. Ratings outside 60 to 84 count as the nearer end.
float TeamSelectionTeam::FillOf(int overall) {
    const int c = std::clamp(overall, FILL_MIN_RATING, FILL_MAX_RATING);
    return static_cast<float>((c - FILL_MIN_RATING) / FILL_POINTS_PER_STEP) * FILL_STEP + FILL_BASE;
}

// Load order is kept within each group, and indices below unlockedCount are the unlocked teams.
// Call it again after a lock changes; indices taken before that may no longer match.
void TeamSelectionTeam::BuildSortedTeams() {
    std::vector<Team> locked;
    sortedTeams.clear();
    for (const Team& team : Database::DatabaseService::LoadTeams()) {
        if (!team) {
            continue;
        }
        (IsLocked(*team) ? locked : sortedTeams).push_back(team);
    }
    unlockedCount = static_cast<int>(sortedTeams.size());
    sortedTeams.insert(sortedTeams.end(), locked.begin(), locked.end());
}

void TeamSelectionTeam::OnCreate() {
    BuildSortedTeams();
    Selector* s = selector.Get();
    if (s == nullptr) {
        Engine::Log::Warning("[TeamSelectionTeam] {0} has no selector.", GetObject().Name());
        return;
    }
    s->Max = static_cast<int>(sortedTeams.size());
    s->OnSelectionUpdate.AddListener(
        Engine::CallbackList<int>::Listener(this, &TeamSelectionTeam::OnSelected));
    if (sortedTeams.empty()) {
        UpdateLockUI(false, {});
        return;
    }
    // Picks among the unlocked front of the list, or the whole list when every team is locked. The
    // empty list has returned above, so the pool is at least 1.
    const int pool = unlockedCount > 0 ? unlockedCount : static_cast<int>(sortedTeams.size());
    s->SetSelected(Engine::Random::Range(0, pool));
}

void TeamSelectionTeam::OnStart() {
    UpdatePlayButton();
}

void TeamSelectionTeam::SetTeam(int teamIndex) {
    if (Selector* s = selector.Get()) {
        s->SetSelected(teamIndex);
    }
}

void TeamSelectionTeam::OnSelected(int index) {
    const int n = static_cast<int>(sortedTeams.size());
    if (index < 0 || index >= n) {
        return;
    }
    const TeamSelectionTeam* other = otherTeam.Get();
    const Team* taken = other != nullptr && other->SelectedTeam() ? &other->SelectedTeam() : nullptr;
    // This compares shared pointers, not names: two pickers clash only when they hold the same
    // record.
    if (taken == nullptr || sortedTeams[index] != *taken) {
        ShowTeam(sortedTeams[index], index);
        return;
    }
    // The opposite picker shows this team: step on past it in the direction of travel, once
    // around the list at most. With no other team the shown one stays.
    const bool backwards = n > 2 && shownIndex_ >= 0 && index == (shownIndex_ - 1 + n) % n;
    // With n = 5, team 0 shown and index 4 requested, travel counts as backwards, since (0 - 1 +
    // 5) % 5 = 4. If 4 is taken, the first candidate is (4 - 1 + 5) % 5 = 3.
    for (int k = 1; k < n; ++k) {
        const int candidate = backwards ? (index - k + n) % n : (index + k) % n;
        if (sortedTeams[candidate] != *taken) {
            selector->SetSelectedSilent(candidate);
            ShowTeam(sortedTeams[candidate], candidate);
            return;
        }
    }
    ShowTeam(sortedTeams[index], index);
}

void TeamSelectionTeam::ShowTeam(const Team& team, int index) {
    selectedTeam_ = team;
    shownIndex_ = index;
    SetText(teamNameText, team->TeamName);
    if (Engine::Gui::Image* logo = teamLogoImage.Get(); logo != nullptr && team->TeamLogo) {
        if (Graphics::TeamLogoMaterial* materials = Graphics::TeamLogoMaterial::Current()) {
            // The image holds the material; the previous team's goes with the replacement.
            logo->SetMaterial(materials->GetColoredMaterial(*team->TeamLogo));
        }
    }
    const int overall = team->Overall();
    if (ImageFiller* filler = overallFiller.Get()) {
        filler->FillTo(FillOf(overall));
    }
    SetText(overallText, std::to_string(overall));
    const bool locked = IsLocked(*team);
    isCurrentTeamLocked_ = locked;
    UpdateLockUI(locked, team->TeamName);
    UpdatePlayButton();
    // Refreshed last, once this picker's team and lock state are set, because the other's check
    // may look back at this one.
    if (TeamSelectionTeam* other = otherTeam.Get()) {
        other->UpdatePlayButton();
    }
}

void TeamSelectionTeam::UpdateLockUI(bool isLocked, const std::string& name) {
    if (Engine::Object* overlay = lockOverlay.Get()) {
        overlay->SetActive(isLocked);
    }
    if (Engine::Object* button = unlockAdButton.Get()) {
        button->SetActive(isLocked);
    }
    SetText(lockTeamNameText, isLocked ? name : std::string());
}

void TeamSelectionTeam::UpdatePlayButton() {
    Shell::MainManager* manager = Shell::MainManager::instance();
    if (manager == nullptr) {
        return;
    }
    // Only the button of the current mode is switched; the other keeps its state.
    Engine::Object* button = Panels::MainMenuPanel::istournament ? manager->PlayButtonAtTournament.Get()
                                                                 : manager->PlayButtonAtQuickPlay.Get();
    if (button == nullptr) {
        return;
    }
    const TeamSelectionTeam* other = otherTeam.Get();
    button->SetActive(!ShowsLockedOrNothing() && (other == nullptr || !other->ShowsLockedOrNothing()));
}

// The ad may end after this picker is gone, so the callback checks a handle first. What gets
// unlocked is the team selected when the reward arrives.
void TeamSelectionTeam::UnlockTeamAD() {
    Engine::Services::RewardedAds::Show([self = Self<TeamSelectionTeam>()](bool rewarded) {
        if (TeamSelectionTeam* picker = self.Get(); picker != nullptr && rewarded) {
            picker->UnlockCurrentTeamViaAd();
        }
    });
}

void TeamSelectionTeam::ClearLock(const std::string& name) {
    isCurrentTeamLocked_ = false;
    UpdateLockUI(false, name);
}

void TeamSelectionTeam::UnlockCurrentTeamViaAd() {
    if (!selectedTeam_) {
        return;
    }
    const std::string name = selectedTeam_->TeamName;
    // The flag has to be stored before BuildSortedTeams runs, because IsLocked reads it there and
    // would otherwise sort the team among the locked ones again.
    Engine::Prefs::SetInt(std::string(UNLOCK_KEY_PREFIX) + name, 1);
    Engine::Prefs::Save();
    ClearLock(name);
    TeamSelectionTeam* other = otherTeam.Get();
    if (other != nullptr && other->selectedTeam_ &&
        SameNameIgnoringCase(other->selectedTeam_->TeamName, name)) {
        other->ClearLock(other->selectedTeam_->TeamName);
    }
    BuildSortedTeams();
    if (Selector* s = selector.Get()) {
        s->Max = static_cast<int>(sortedTeams.size());
        // The shown team moved in the new order; the selector follows it, so the next step
        // starts from the team on screen.
        const auto at = std::find(sortedTeams.begin(), sortedTeams.end(), selectedTeam_);
        // If a team shown at index 12 now sorts to 4, both shownIndex_ and the selector become 4.
        // OnSelected compares against shownIndex_ to tell the direction of travel, so the two must
        // agree.
        if (at != sortedTeams.end()) {
            shownIndex_ = static_cast<int>(at - sortedTeams.begin());
            s->SetSelectedSilent(shownIndex_);
        }
    }
    UpdatePlayButton();
    if (other != nullptr) {
        other->UpdatePlayButton();
    }
}

} // namespace Halvex::UI::Utilities
