/*
 * Switches the menu's screens on and off in answer to button clicks. The way to a match leads from
 * the quick panel or the tournament screen through ball, stadium and weather selection to
 * `PlayGame`, with a back handler at each step. `MainMenuPanel::istournament` is the shared state
 * that decides which screen the ball selection returns to and who starts the match. Adverts, coins
 * and links go out through the static `Hooks`.
 */
#include "shell/MainManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/RewardedAds.h"
#include "match/tournament/TournamentManager.h"
#include "shell/NewAudioManager.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/MatchSettingsPanel.h"

namespace Halvex::Shell {

// Static, so the hooks can be filled in before a controller exists and outlast the one that is
// destroyed.
MainManager::ShellHooks MainManager::Hooks;
Engine::Ref<MainManager> MainManager::instance_;

namespace {

// An unset or destroyed reference is skipped, so a menu without one of the screens still switches
// the others.
void SetActive(const Engine::Ref<Engine::Object>& object, bool active) {
    if (Engine::Object* o = object.Get()) {
        o->SetActive(active);
    }
}

// Calling an empty `std::function` throws `std::bad_function_call`; this test is what lets a hook
// stay unset.
template <class F, class... A> void Call(const F& hook, A&&... args) {
    if (hook) {
        hook(std::forward<A>(args)...);
    }
}

bool RemoteFlag(const char* key) {
    return MainManager::Hooks.remoteFlag && MainManager::Hooks.remoteFlag(key);
}

/// The tournament's screens as the tournament manager holds them; empty without one.
Engine::Ref<Engine::Object> TournamentScreen(bool setup) {
    MatchEngine::TournamentManager* tournament = MatchEngine::TournamentManager::Current();
    // `SetActive` does nothing with the empty handle, so the click handlers need no check of their
    // own for a tournament.
    if (tournament == nullptr) {
        return {};
    }
    return setup ? tournament->tournamentSetupPanel : tournament->tournamentPanel;
}

bool InTournament() {
    return UI::Panels::MainMenuPanel::istournament;
}

} // namespace

void MainManager::OnCreate() {
    // The screens' pickers ask for the live controller as they start, which may be before
    // this start hook runs.
    instance_ = Self<MainManager>();
}

void MainManager::OnStart() {
    Engine::Time::SetTimeScale(MENU_TIME_SCALE);
    // Claimed again at start: if two controllers overlap, the handle ends on the one whose hook
    // ran last.
    instance_ = Self<MainManager>();
    // The audio player is persistent, so sounds begun during a match can still be running when the
    // menu starts.
    if (NewAudioManager* audio = NewAudioManager::instance()) {
        audio->StopSFX("GoalChant");
        audio->StopBG("GamePlay");
        audio->StopBG("MainBg");
        audio->PlayBG("MainBg");
    }
    Call(Hooks.setIsMainMenu, true);
    Engine::Time::SetTargetFrameRate(MENU_FRAME_RATE);
    // A due reward takes the place of the main screen and the quick panel; `backbuttonatdaiily`
    // brings both back.
    if (Hooks.isDailyRewardAvailable && Hooks.isDailyRewardAvailable()) {
        SetActive(DailyRewardPanel, true);
        SetActive(MainScreen, false);
        SetActive(Gameobjquickpanel, false);
    }
}

void MainManager::Click() {
    if (NewAudioManager* audio = NewAudioManager::instance()) {
        audio->PlaySFX("BtnClick");
    }
}

void MainManager::ShowQuickPanel() {
    if (Engine::Gui::CanvasGroup* group = quickpanel.Get()) {
        group->SetAlpha(1.0f);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
}

void MainManager::HideQuickPanel() {
    if (Engine::Gui::CanvasGroup* group = quickpanel.Get()) {
        // Alpha alone would only make the panel invisible; with raycasts still blocked it would go
        // on catching clicks meant for what lies beneath it.
        group->SetAlpha(0.0f);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
}

void MainManager::ShowBallScreen(bool on) {
    SetActive(BallCamera, on);
    SetActive(BallSelectionBall, on);
    SetActive(BallSelection, on);
}

void MainManager::ShowMenuShowcase(bool on) {
    SetActive(Player, on);
    SetActive(PlayerBall, on);
    SetActive(MainPanelCamera, on);
}

void MainManager::opendailyreward() {
    Click();
    SetActive(MainScreen, false);
    SetActive(Gameobjquickpanel, false);
    SetActive(DailyRewardPanel, true);
}

void MainManager::backbuttonatdaiily() {
    Click();
    SetActive(DailyRewardPanel, false);
    SetActive(MainScreen, true);
    SetActive(Gameobjquickpanel, true);
}

void MainManager::QuickPlayFn() {
    Click();
    // Two separate switches are involved: this one activates an object, while `ShowQuickPanel`
    // changes the canvas group's alpha and input. `BackBtnAtQuickPlay` undoes only the second, and
    // the object stays active.
    SetActive(Gameobjquickpanel, true);
    SetActive(MainScreen, false);
    ShowQuickPanel();
}

void MainManager::BackBtnAtQuickPlay() {
    Click();
    SetActive(MainScreen, true);
    HideQuickPanel();
}

void MainManager::BackBtnAtTournamentTeamSelection() {
    Click();
    SetActive(MainScreen, true);
    // Cleared so that a later visit to the ball screen, or `PlayGame`, takes the quick-match
    // branch.
    UI::Panels::MainMenuPanel::istournament = false;
    SetActive(TournamentScreen(true), false);
    HideQuickPanel();
}

void MainManager::BackBtnAtTournamentScreenTeamSelection() {
    Click();
    UI::Panels::MainMenuPanel::istournament = false;
    SetActive(MainScreen, true);
    // `false` picks the tournament's own panel; the handler above passes `true` to close the team
    // setup instead.
    SetActive(TournamentScreen(false), false);
    HideQuickPanel();
}

void MainManager::turnonsettingpanel() {
    Call(Hooks.showMediumBanner);
    Call(Hooks.setIsMainMenuBigBanner, true);
    Click();
    SetActive(MainScreen, false);
    SetActive(Gameobjquickpanel, false);
    SetActive(SettingPanel, true);
}

void MainManager::backsettingbutton() {
    Call(Hooks.setIsMainMenuBigBanner, false);
    Call(Hooks.hideMediumBanner);
    Click();
    SetActive(MainScreen, true);
    SetActive(Gameobjquickpanel, true);
    SetActive(SettingPanel, false);
}

void MainManager::backspin() {
    Click();
    Call(Hooks.hideSpinPanel);
    // Goes through the live controller and not `this`, so a button still bound to an earlier
    // controller shows the current menu's screens.
    if (MainManager* live = instance()) {
        SetActive(live->MainScreen, true);
        SetActive(live->Gameobjquickpanel, true);
    }
}

void MainManager::ShowBallSelectionScreen() {
    Click();
    if (RemoteFlag("AdmobIntertital1")) {
        Call(Hooks.showInterstitial);
    }
    // The ball screen is entered from two places and hides only the one in use.
    // `BackBallSelectionScreen` repeats this test to bring it back, so the flag must not change in
    // between.
    if (InTournament()) {
        SetActive(TournamentScreen(false), false);
    } else {
        HideQuickPanel();
    }
    ShowBallScreen(true);
    ShowMenuShowcase(false);
}

void MainManager::BackBallSelectionScreen() {
    Click();
    ShowBallScreen(false);
    ShowMenuShowcase(true);
    if (InTournament()) {
        SetActive(TournamentScreen(false), true);
    } else {
        ShowQuickPanel();
    }
}

void MainManager::ShowStadiumPanel() {
    Call(Hooks.setIsMainMenuBigBanner, true);
    Call(Hooks.showMediumBanner);
    if (RemoteFlag("AdmobIntertital2")) {
        Call(Hooks.showInterstitial);
    }
    Click();
    // The menu's showcase stays off from here on; it returns only when the ball screen is left
    // through `BackBallSelectionScreen`.
    ShowBallScreen(false);
    SetActive(StadiumPanel, true);
}

void MainManager::BackatStadiumPanel() {
    Call(Hooks.setIsMainMenuBigBanner, false);
    Call(Hooks.hideMediumBanner);
    Click();
    ShowBallScreen(true);
    SetActive(StadiumPanel, false);
}

void MainManager::ShowWeatherSelection() {
    Call(Hooks.setIsMainMenuBigBanner, true);
    Call(Hooks.showMediumBanner);
    Click();
    SetActive(StadiumPanel, false);
    SetActive(WeatherPanel, true);
}

void MainManager::BackAtWeatherSelection() {
    // The flag stays true because the stadium screen shown next carries the banner too;
    // `BackatStadiumPanel` or `PlayGame` takes it down.
    Call(Hooks.setIsMainMenuBigBanner, true);
    Call(Hooks.showMediumBanner);
    Click();
    SetActive(StadiumPanel, true);
    SetActive(WeatherPanel, false);
}

void MainManager::PlayGame() {
    Call(Hooks.setIsMainMenuBigBanner, false);
    Call(Hooks.showInterstitial);
    Call(Hooks.hideMediumBanner);
    Click();
    // A quick match is started by the main menu panel, a tournament match by the tournament
    // manager, which picks the next fixture itself.
    if (!InTournament()) {
        if (UI::Panels::MainMenuPanel* panel = mainMenuPanel.Get()) {
            panel->Play();
        } else {
            Engine::Log::Warning("[MainManager] No main menu panel to start the match.");
        }
    } else if (MatchEngine::TournamentManager* tournament = MatchEngine::TournamentManager::Current()) {
        tournament->PlayNextMatch();
    }
}

void MainManager::Doublereward() {
    Engine::Services::RewardedAds::Show([self = Self<MainManager>()](bool rewarded) {
        if (MainManager* manager = self.Get(); manager != nullptr && rewarded) {
            manager->doublecoin();
        }
    });
}

void MainManager::doublecoin() {
    // The amount is a fixed 2000 coins, not a multiple of an earlier reward.
    Call(Hooks.addCoins, DOUBLE_REWARD_COINS);
}

void MainManager::MoreGames() {
    Click();
    Call(Hooks.moreGames);
}

void MainManager::RateUs() {
    Click();
    Call(Hooks.openUrl, rateUsUrl);
}

void MainManager::PrivacyPolicy() {
    Click();
    Call(Hooks.privacyPolicy);
}

void MainManager::SetEasy() {
    Click();
    // The three difficulty buttons store Amateur, Professional and Legendary in turn; they start
    // nothing themselves.
    UI::Panels::MatchSettingsPanel::StoreAILevel(Data::AILevel::Amateur);
}

void MainManager::SetMedium() {
    Click();
    UI::Panels::MatchSettingsPanel::StoreAILevel(Data::AILevel::Professional);
}

void MainManager::SetHard() {
    Click();
    UI::Panels::MatchSettingsPanel::StoreAILevel(Data::AILevel::Legendary);
}

} // namespace Halvex::Shell
