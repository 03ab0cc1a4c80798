#pragma once
/// The menu's controller: when the menu starts it sets the frame rate, the time scale and the
/// music and offers the daily reward when one is due; its public methods are the click
/// handlers of the menu's buttons, which switch the menu's screens and hand the final Play
/// over to the quick match or to the tournament.
///
/// The advert placements, the daily reward, the spin wheel, the coin store and the outside
/// links belong to parts of the shell that plug in through `Hooks`; a hook left unset does
/// nothing, so its button is harmless until then.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/gui/CanvasGroup.h"

#include <functional>
#include <string>

namespace Halvex::UI::Panels {
class MainMenuPanel;
}

namespace Halvex::Shell {

class MainManager : public Engine::Component {
public:
    /// What the rest of the shell supplies: adverts, rewards, coins, remote switches, links.
    struct ShellHooks {
        /// The menu is running (true at its start) / the medium rectangle may stay up.
        std::function<void(bool)> setIsMainMenu;
        std::function<void(bool)> setIsMainMenuBigBanner;
        std::function<void()> showMediumBanner;
        std::function<void()> hideMediumBanner;
        /// A plain interstitial with the menu's arguments.
        std::function<void()> showInterstitial;
        /// A remote switch by key ("AdmobIntertital1"); unset reads false.
        std::function<bool(const std::string&)> remoteFlag;
        /// Whether a daily reward is due.
        std::function<bool()> isDailyRewardAvailable;
        /// Adds coins to the stored balance.
        std::function<void(int)> addCoins;
        /// Hides the spin wheel's own panel.
        std::function<void()> hideSpinPanel;
        /// Open the spin wheel, the coin store and the ball shop (their own screens).
        std::function<void()> openSpinWheel;
        std::function<void()> openCoinStore;
        std::function<void()> openBallShop;
        /// Opens a link in the platform's browser.
        std::function<void(const std::string&)> openUrl;
        /// The configured more-games and privacy links.
        std::function<void()> moreGames;
        std::function<void()> privacyPolicy;
    };
    static ShellHooks Hooks;

    static constexpr float MENU_TIME_SCALE = 1.5f;
    static constexpr int MENU_FRAME_RATE = 60;
    static constexpr int DOUBLE_REWARD_COINS = 2000;

    /// The live controller; null when no menu runs.
    static MainManager* instance() { return instance_.Get(); }

    Engine::Ref<Engine::Object> MainScreen;
    Engine::Ref<Engine::Object> BallSelection;
    Engine::Ref<Engine::Object> StadiumPanel;
    Engine::Ref<Engine::Object> WeatherPanel;
    Engine::Ref<Engine::Object> MainPanelCamera;
    Engine::Ref<Engine::Object> BallCamera;
    Engine::Ref<Engine::Object> Player;
    Engine::Ref<Engine::Object> PlayerBall;
    Engine::Ref<Engine::Object> BallSelectionBall;
    Engine::Ref<Engine::Gui::CanvasGroup> quickpanel;
    Engine::Ref<Engine::Object> Gameobjquickpanel;
    Engine::Ref<UI::Panels::MainMenuPanel> mainMenuPanel;
    Engine::Ref<Engine::Object> PlayButtonAtQuickPlay;
    Engine::Ref<Engine::Object> PlayButtonAtTournament;
    Engine::Ref<Engine::Object> SettingPanel;
    Engine::Ref<Engine::Object> DailyRewardPanel;
    /// This app's store page (configuration).
    std::string rateUsUrl;

    void ShowQuickPanel();
    void HideQuickPanel();

    void opendailyreward();
    void backbuttonatdaiily();
    void QuickPlayFn();
    void BackBtnAtQuickPlay();
    void BackBtnAtTournamentTeamSelection();
    void BackBtnAtTournamentScreenTeamSelection();
    void turnonsettingpanel();
    void backsettingbutton();
    void backspin();
    void ShowBallSelectionScreen();
    void BackBallSelectionScreen();
    void ShowStadiumPanel();
    void BackatStadiumPanel();
    void ShowWeatherSelection();
    void BackAtWeatherSelection();
    void PlayGame();
    void Doublereward();
    void doublecoin();
    void MoreGames();
    void RateUs();
    void PrivacyPolicy();
    void SetEasy();
    void SetMedium();
    void SetHard();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    static void Click();
    void ShowBallScreen(bool on);
    void ShowMenuShowcase(bool on);

    static Engine::Ref<MainManager> instance_;
};

} // namespace Halvex::Shell
