#pragma once
/// The pop-up that shows one statistic of the match at a time, home side against away side:
/// a label, two values and, for the players' statistics, the two players. It opens "Player to
/// Watch" at the first whistle; then, 12 s of game time after each pop-up has closed, every
/// frame of play rolls a chance, draws a statistic that is none of the last five drawn and
/// opens it when it has something to show. Each pop-up closes 5.5 s of real time after it has
/// appeared; the final whistle closes it for good.
///
/// The draw gives up after a bounded number of redraws, so an option list offering five types
/// or fewer (or none) costs a frame's attempt, never a hang.

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/gui/Text.h"
#include "framework/events/MatchEvents.h"
#include "framework/matchutilities/LimitedCollection.h"
#include "framework/shared/IDroppable.h"
#include "ui/Panel.h"
#include "ui/SquadPosition.h"

#include <array>
#include <string>
#include <vector>

namespace Halvex::MatchEngine {
class MatchPlayer;
}

namespace Halvex::UI::MatchThemes {

enum class StatisticsType : int {
    PlayerToWatch = 0,
    TeamPossession = 1,
    TeamAttempts = 2,
    TeamPassing = 3,
    TeamRunDistance = 4,
    PlayerBestRunDistance = 5,
    PlayerBestDribblingDistance = 6,
    PlayerAttemps = 7,
    PlayerPassing = 8,
    PlayerRating = 9,
    PlayerBallWinning = 10,
    TeamBallWinning = 11,
    TeamBallLosing = 12,
};

class LiveStatistics : public Panel {
public:
    /// Game seconds from the close of one pop-up to the next chance.
    static constexpr float timeOffsetBetweenStatisticsAsSeconds = 12.0f;
    /// Real seconds a pop-up stays open.
    static constexpr float statisticsLifeTime = 5.5f;
    /// The per-frame roll passes at this value or below (0..99).
    static constexpr int rollChancePercentage = 20;
    /// Draws of one attempt before it gives up.
    static constexpr int MAX_DRAWS = 50;

    struct PlayerFace {
        std::vector<Engine::Ref<Engine::Object>> playerHolders;
        Engine::Ref<Engine::Gui::Text> playerName;
        Engine::Ref<Engine::Gui::Text> overallText;
        Engine::Ref<SquadPosition> squadPosition;
    };
    struct Team {
        Engine::Ref<Engine::Object> faceHolder;
        PlayerFace generalFace;
        Engine::Ref<Engine::Gui::Text> stats;
    };
    struct StatisticsOption : Shared::IDroppable {
        StatisticsOption(StatisticsType type, int pickRate) : SType(type), PickRate(pickRate) {}
        StatisticsType SType;
        int PickRate;
        int Rate() const override { return PickRate; }
    };

    std::array<Team, 2> sides;
    std::vector<StatisticsOption> options;
    std::vector<Engine::Ref<Engine::Object>> regularStatistics;
    Engine::Ref<Engine::Gui::Text> infoText;

    /// The most recently drawn types, newest first.
    const MatchEngine::Utilities::LimitedCollection<StatisticsType>& ShowedStatistics() const { return showedStatistics; }
    float NextCheck() const { return nextCheck; }
    bool IsBusy() const { return isBusy; }

    /// Fills the pop-up with `type`; false when it has nothing to show yet. Throws when the
    /// match's statistics or players are missing.
    bool OpenStatistics(StatisticsType type);
    /// Rolls, draws and opens; false when nothing opened.
    bool CheckStatistics();
    /// Writes the pop-up; a player id of -1 shows no face.
    void EnableStatistics(const std::string& label, const std::string& homeText, const std::string& awayText,
                          int homeId, int awayId);
    static void SetPlayer(PlayerFace& face, const MatchEngine::MatchPlayer& matchPlayer);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnAppearing() override;
    void OnAppeared() override;
    void Deactivated() override;
    void OnDisappeared() override;

    void FirstWhistle(const MatchEngine::Events::FirstWhistleEvent* e);
    void FinalWhistle(const MatchEngine::Events::FinalWhistleEvent* e);

private:
    Engine::Task<> CloseAfterLifeTime(Engine::CancellationToken token);

    MatchEngine::Utilities::LimitedCollection<StatisticsType> showedStatistics{5};
    float nextCheck = 0.0f;
    bool isBusy = true;
    /// The pending close of the pop-up on show; a pop-up closed sooner cancels it, so it never
    /// closes the next one early.
    Engine::CancellationSource lifeTime_;
};

} // namespace Halvex::UI::MatchThemes
