#include "presentation/graphics/BallLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "match/balls/Ball.h"

namespace Halvex::Graphics {

Engine::Task<void> BallLoader::LoadBall(int ballType, Engine::Object* holder) {
    activeBallType = ballType;
    activeBall = co_await balls.Instantiate(ballType, holder);
}

Engine::Task<void> BallLoader::LoadRandomBall() {
    // The draw picks an entry, not a key: ball ids need not run 0..N−1, and every draw must
    // find a model.
    if (balls.Entries.empty()) {
        Engine::Log::Warning("[BallLoader] No ball models: the match ball is not drawn");
        co_return;
    }
    MatchEngine::Balls::Ball* ball = MatchEngine::Balls::Ball::Current();
    Engine::Object* holder = ball != nullptr ? ball->ballAssetPoint.Get() : nullptr;
    if (holder == nullptr) {
        Engine::Log::Warning("[BallLoader] No match ball to put a ball model under");
        co_return;
    }
    const int index = Engine::Random::Range(0, static_cast<int>(balls.Entries.size()));
    co_await LoadBall(balls.Entries[static_cast<std::size_t>(index)].Id, holder);
}

void BallLoader::UnloadBall() {
    // The loader outlives the match: without a live model (none loaded, released already, or
    // gone with its match) there is nothing to release.
    if (activeBall.IsAlive()) {
        balls.ReleaseInstantiated(activeBallType, activeBall);
    }
    activeBall = {};
}

} // namespace Halvex::Graphics
