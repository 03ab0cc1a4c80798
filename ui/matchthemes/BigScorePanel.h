#pragma once
/// The large board: both logos, names, score and clock, and under each team the goals of the
/// match, one row per goal. It shows for 3 s at every kick-off, and as the info board after a
/// goal and at the final whistle, when the goals' rows are revealed one by one.
///
/// The 100 rows (50 a side) are made once, at the first upcoming match the board sees, hidden,
/// and reused by later matches. Its timers are not cancelled when it closes; they end with the
/// board itself.

#include "engine/assets/TemplateRef.h"
#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/gui/Image.h"
#include "framework/events/UIEvents.h"
#include "framework/loaders/StaticPool.h"
#include "ui/ScoreboardPanel.h"
#include "ui/matchthemes/ScoreboardScorerMember.h"

namespace Halvex::UI::MatchThemes {

class BigScorePanel : public ScoreboardPanel {
public:
    using ScorerPool = Loaders::StaticPool<Events::ScoreboardScorerMember, Database::PlayerEntry>;

    static constexpr int MAX_GOAL_PER_TEAM = 50;
    static constexpr int REVEAL_STEP_MILLISECONDS = 200;
    static constexpr int KICKOFF_SHOW_MILLISECONDS = 3000;

    Engine::Ref<Engine::Object> homeScorerHolder;
    Engine::Ref<Engine::Object> awayScorerHolder;
    /// One scorer row, made by reference.
    Engine::TemplateRef scorerElementAsset;
    Engine::Ref<Engine::Gui::Image> homeTeamLogo;
    Engine::Ref<Engine::Gui::Image> awayTeamLogo;

    bool IsInitialized() const { return isInitialized; }
    ScorerPool& HomeScorersPool() { return homeScorersPool; }
    ScorerPool& AwayScorersPool() { return awayScorersPool; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnEventCalled(const MatchEvents::UpcomingMatchEvent* e) override;

    void UpcomingMatch(const MatchEvents::UpcomingMatchEvent* e);
    void OnGoalScored(const MatchEngine::Events::GoalScoredEvent* e);
    void OnInfoBoard(const Events::InfoboardEvent* e);
    void Kickoff(const MatchEngine::Events::KickOffEvent* e);

private:
    Engine::Task<> Initialize();
    Engine::Task<ScorerPool> InitScorerBoard(Engine::Ref<Engine::Object> holder);
    Engine::Task<> AddScorer(bool side, std::shared_ptr<Database::PlayerEntry> scorer, int minute);
    Engine::Task<> Reveal(std::vector<Events::ScoreboardScorerMember*> rows);
    Engine::Task<> ShowForKickoff();
    void Clear();

    bool isInitialized = false;
    /// The rows are being made: a second upcoming match meanwhile does not make them again.
    bool initializing_ = false;
    ScorerPool homeScorersPool;
    ScorerPool awayScorersPool;
};

} // namespace Halvex::UI::MatchThemes
