#include "match/statistics/SetPieces.h"

#include "engine/core/Component.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/balls/Ball.h"

namespace Halvex::MatchEngine::Statistics {

using Halvex::Events::EventManager;

SetPieces::SetPieces(Balls::Ball* matchBall) : ball(matchBall) {
    EventManager::Subscribe(this, &SetPieces::OnThrowIn);
    EventManager::Subscribe(this, &SetPieces::OnOut);
    subscribed_ = true;
}

SetPieces::~SetPieces() {
    Dispose();
}

void SetPieces::Dispose() {
    if (subscribed_) {
        EventManager::UnSubscribe(this, &SetPieces::OnThrowIn);
        EventManager::UnSubscribe(this, &SetPieces::OnOut);
        subscribed_ = false;
    }
}

std::optional<int> SetPieces::LastTouchingSide() const {
    const Balls::Ball* theBall = ball.Get();
    return theBall != nullptr ? AbstractPlayerStatistics::TeamOf(theBall->LastTouchedPlayer) : std::nullopt;
}

void SetPieces::OnThrowIn(const Events::ThrowInEvent* e) {
    if (e == nullptr) {
        return;
    }
    std::optional<int> toucher = LastTouchingSide();
    ThrowIns[toucher && *toucher == 0 ? 1 : 0] += 1;
}

void SetPieces::OnOut(const Events::OutEvent* e) {
    if (e == nullptr || e->Part < 0) {
        return;
    }
    const int defending = e->Part < 2 ? 0 : 1;
    std::optional<int> toucher = LastTouchingSide();
    if (toucher && *toucher != defending) {
        GoalKicks[defending] += 1;
    }
}

} // namespace Halvex::MatchEngine::Statistics
