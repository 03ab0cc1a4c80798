/*
 * Runs the large score panel from match events. The upcoming match sets the logos and starts
 * building a fixed pool of scorer rows for each side, goals fill rows from those pools, and the
 * info board reveals or clears them. Work that waits runs as spawned tasks, so handlers return at
 * once and the tasks check their rows again after each wait. The rows are usable only once
 * isInitialized is set, after both pools are complete.
 */
#include "ui/matchthemes/BigScorePanel.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "framework/database/LogoEntry.h"
#include "framework/database/TeamEntry.h"
#include "framework/events/EventManager.h"
#include "ui/graphics/TeamLogoMaterial.h"

namespace Halvex::UI::MatchThemes {

namespace {

using Halvex::Events::EventManager;
namespace Ev = MatchEngine::Events;
using Events::ScoreboardScorerMember;

// When the image, the material asset, the team or its logo is missing, the image stays as it was.
void ShowLogo(const Engine::Ref<Engine::Gui::Image>& image, const std::shared_ptr<Database::TeamEntry>& team) {
    Engine::Gui::Image* target = image.Get();
    Graphics::TeamLogoMaterial* materials = Graphics::TeamLogoMaterial::Current();
    if (target == nullptr || materials == nullptr || !team || !team->TeamLogo) {
        return;
    }
    target->SetMaterial(materials->GetColoredMaterial(*team->TeamLogo));
}

} // namespace

void BigScorePanel::OnEnable() {
    ScoreboardPanel::OnEnable();
    // Each subscription here has its counterpart in OnDisable; an event added to one must be added
    // to the other.
    EventManager::Subscribe<Ev::GoalScoredEvent>(this, &BigScorePanel::OnGoalScored);
    EventManager::Subscribe<Events::InfoboardEvent>(this, &BigScorePanel::OnInfoBoard);
    EventManager::Subscribe<MatchEvents::UpcomingMatchEvent>(this, &BigScorePanel::UpcomingMatch);
    EventManager::Subscribe<Ev::KickOffEvent>(this, &BigScorePanel::Kickoff);
}

void BigScorePanel::OnDisable() {
    ScoreboardPanel::OnDisable();
    EventManager::UnSubscribe<Ev::GoalScoredEvent>(this, &BigScorePanel::OnGoalScored);
    EventManager::UnSubscribe<Events::InfoboardEvent>(this, &BigScorePanel::OnInfoBoard);
    EventManager::UnSubscribe<MatchEvents::UpcomingMatchEvent>(this, &BigScorePanel::UpcomingMatch);
    EventManager::UnSubscribe<Ev::KickOffEvent>(this, &BigScorePanel::Kickoff);
}

void BigScorePanel::OnEventCalled(const MatchEvents::UpcomingMatchEvent* e) {
    if (e == nullptr) {
        return;
    }
    ScoreboardPanel::OnEventCalled(e);
    ShowLogo(homeTeamLogo, e->details.homeTeam);
    ShowLogo(awayTeamLogo, e->details.awayTeam);
    if (isInitialized) {
        // The rows stay as they are shown; the next reveal skips them.
        for (ScorerPool* pool : {&homeScorersPool, &awayScorersPool}) {
            for (ScoreboardScorerMember* row : pool->Members()) {
                row->SetIsActive(false);
            }
        }
    }
}

void BigScorePanel::UpcomingMatch(const MatchEvents::UpcomingMatchEvent* /*e*/) {
    Engine::Spawn(Initialize());
}

Engine::Task<> BigScorePanel::Initialize() {
    // Building the rows takes several waits, and another upcoming match can arrive meanwhile.
    // initializing_ turns away a second run during that time and isInitialized does so afterwards,
    // so the rows are made once.
    if (isInitialized || initializing_) {
        co_return;
    }
    initializing_ = true;
    homeScorersPool = co_await InitScorerBoard(homeScorerHolder);
    awayScorersPool = co_await InitScorerBoard(awayScorerHolder);
    initializing_ = false;
    isInitialized = true;
}

Engine::Task<BigScorePanel::ScorerPool> BigScorePanel::InitScorerBoard(Engine::Ref<Engine::Object> holder) {
    ScorerPool pool(scorerElementAsset, holder.Get(), false);
    for (int i = 0; i < MAX_GOAL_PER_TEAM; ++i) {
        Engine::Ref<Engine::Object> row = co_await scorerElementAsset.InstantiateAsync(holder.Get(), false);
        Engine::Object* object = row.Get();
        if (object == nullptr) {
            throw std::runtime_error("[BigScorePanel] a scorer row was destroyed as it was made");
        }
        // Rows start switched off and are kept for reuse, so a goal needs no loading of a row.
        object->SetActive(false);
        pool.Add(object->GetComponent<ScoreboardScorerMember>());
    }
    co_return pool;
}

void BigScorePanel::OnGoalScored(const Ev::GoalScoredEvent* e) {
    if (e == nullptr) {
        return;
    }
    // The task gets its own copies of the event's values and does not depend on the event after
    // its first wait.
    Engine::Spawn(AddScorer(e->Side, e->Scorer, e->Minute));
}

Engine::Task<> BigScorePanel::AddScorer(bool side, std::shared_ptr<Database::PlayerEntry> scorer, int minute) {
    // A side of true means the away team.
    ScorerPool& pool = side ? awayScorersPool : homeScorersPool;
    ScoreboardScorerMember* row = isInitialized ? pool.Get() : nullptr;
    if (row == nullptr) {
        // The score labels have counted it; only its row is missing.
        Engine::Log::Warning("[BigScorePanel] No scorer row for the goal of minute {0}", minute);
        co_return;
    }
    // Filling the row may wait, and the row can be destroyed in that time, so it is held by handle
    // and looked up again.
    Engine::Ref<ScoreboardScorerMember> kept(row);
    co_await row->SetMember(std::move(scorer));
    if (ScoreboardScorerMember* still = kept.Get()) {
        still->SetMinute(minute);
        // The row is made active last, once scorer and minute are set, so a reveal that runs
        // during the wait passes over it.
        still->SetIsActive(true);
    }
}

void BigScorePanel::OnInfoBoard(const Events::InfoboardEvent* e) {
    // A null event is the signal to hide the board; any other event shows it.
    if (e != nullptr) {
        // The two sides are revealed side by side, and the panel appears without waiting for
        // either.
        Engine::Spawn(Reveal(homeScorersPool.Members()));
        Engine::Spawn(Reveal(awayScorersPool.Members()));
        Appear();
        return;
    }
    Clear();
    Disappear();
}

Engine::Task<> BigScorePanel::Reveal(std::vector<ScoreboardScorerMember*> rows) {
    // The plain pointers become handles before the first wait, after which a row may no longer
    // exist.
    std::vector<Engine::Ref<ScoreboardScorerMember>> kept(rows.begin(), rows.end());
    for (const Engine::Ref<ScoreboardScorerMember>& ref : kept) {
        ScoreboardScorerMember* row = ref.Get();
        if (row == nullptr || !row->IsActive()) {
            continue;
        }
        // Only active rows cost a step. With three of them the last is marked after about three
        // steps, however many inactive rows lie between.
        co_await Engine::Delay(REVEAL_STEP_MILLISECONDS);
        if (ScoreboardScorerMember* still = ref.Get()) {
            still->MarkAsActive();
        }
    }
}

void BigScorePanel::Clear() {
    // Until both pools are built there is nothing to reset.
    if (!isInitialized) {
        return;
    }
    for (ScorerPool* pool : {&homeScorersPool, &awayScorersPool}) {
        for (ScoreboardScorerMember* row : pool->Members()) {
            row->MarkAsDeactive();
        }
    }
}

void BigScorePanel::Kickoff(const Ev::KickOffEvent* /*e*/) {
    Engine::Spawn(ShowForKickoff());
}

Engine::Task<> BigScorePanel::ShowForKickoff() {
    Appear();
    // The panel stays up for this fixed time; the wait holds up only this task, not the kick-off
    // handler.
    co_await Engine::Delay(KICKOFF_SHOW_MILLISECONDS);
    Disappear();
}

} // namespace Halvex::UI::MatchThemes
