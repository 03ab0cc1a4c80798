/*
 * Follows one pass at a time from kick to control. A pass or cross raises the passer's totals and
 * makes him the pending passer; the next control event settles that pass, refreshes the
 * percentages and clears it. The order of events decides the result, since passerTeamId and
 * passerId are the only link between them.
 */
#include "match/statistics/Passing.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/statistics/StatisticsRounding.h"

namespace Halvex::MatchEngine::Statistics {

using Halvex::Events::EventManager;

Passing::Passing(std::span<const int> ids) {
    InitList(PlayerPassing, ids);
    InitList(PlayerSuccesfulPasses, ids);
    EventManager::Subscribe(this, &Passing::OnPass);
    EventManager::Subscribe(this, &Passing::OnCross);
    EventManager::Subscribe(this, &Passing::OnControl);
    subscribed_ = true;
}

Passing::~Passing() {
    Dispose();
}

void Passing::Dispose() {
    if (!subscribed_) {
        return;
    }
    EventManager::UnSubscribe(this, &Passing::OnPass);
    EventManager::UnSubscribe(this, &Passing::OnCross);
    EventManager::UnSubscribe(this, &Passing::OnControl);
    subscribed_ = false;
}

void Passing::OnPass(const Events::PlayerPassEvent* e) {
    if (e != nullptr) {
        ProcessPass(e->Player);
    }
}

void Passing::OnCross(const Events::PlayerCrossEvent* e) {
    if (e != nullptr) {
        ProcessPass(e->Player);
    }
}

void Passing::ProcessPass(const Players::PlayerBase* passer) {
    std::optional<int> team = TeamOf(passer);
    std::optional<int> id = IdOf(passer);
    if (!team || !id) {
        return;
    }
    // A second pass before any control replaces the pending one; the first stays in Passes and can
    // no longer succeed.
    passerTeamId = *team;
    passerId = *id;
    Engine::Log::Info("Process Pass: {0}", passerId);
    Passes[passerTeamId] += 1;
    if (!AddTo(PlayerPassing, passerId, 1)) {
        Engine::Log::Error("Pass failed.");
        Engine::Log::Error("Passer id : {0}", passerId);
        for (const auto& [listed, count] : PlayerPassing) {
            Engine::Log::Error("{0}", listed);
        }
    }
}

void Passing::OnControl(const Events::PlayerControlBallEvent* e) {
    if (e == nullptr) {
        return;
    }
    std::optional<int> team = TeamOf(e->Player);
    if (passerTeamId != -1 && team && *team == passerTeamId) {
        if (PlayerSuccesfulPasses.find(passerId) == PlayerSuccesfulPasses.end()) {
            return; // an unlisted passer changes nothing, the pending pass included
        }
        SuccesfulPasses[passerTeamId] += 1;
        PlayerSuccesfulPasses[passerId] += 1;
    }
    // Both sides are recomputed on a control by either. With 2 of 3 passes successful, 200 / 3
    // gives 66.67 before rounding; the casts keep the fraction that integer division would drop.
    for (int t = 0; t < TEAM_COUNT; ++t) {
        PassingPercentage[t] =
            Passes[t] == 0
                ? 0
                : RoundToWhole(static_cast<float>(SuccesfulPasses[t] * 100) / static_cast<float>(Passes[t]));
    }
    // Cleared whichever side took the ball, so a later control cannot credit the same pass.
    passerTeamId = -1;
    passerId = -1;
}

} // namespace Halvex::MatchEngine::Statistics
