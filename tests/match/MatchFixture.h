#pragma once
/// A small match on the headless world: a manager on a 100 x 60 pitch, two sides of players
/// placed by the test, both goals, the ball and the line markers.

#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/MatchManager.h"
#include "match/balls/Ball.h"
#include "tests/support/HeadlessWorld.h"

#include <string>
#include <vector>

namespace Halvex::Tests {

/// A side that writes its ticks into a journal, so tests see the order of the driver's calls.
class RecordingTeam : public Halvex::MatchEngine::GameTeam {
public:
    std::vector<std::string>* journal = nullptr;
    Halvex::MatchEngine::BehaveContext last;
    int ticks = 0;
    void Behave(const Halvex::MatchEngine::BehaveContext& context) override {
        GameTeam::Behave(context);
        last = context;
        ++ticks;
        if (journal != nullptr) {
            journal->push_back("team" + std::to_string(TeamId));
        }
    }
};

class MatchFixture : public HeadlessWorld {
protected:
    MatchFixture();

    /// Gives a side players at these x positions (z = 30); the first is the goalkeeper when
    /// `firstIsKeeper`.
    std::vector<Halvex::MatchEngine::Players::PlayerBase*>
    Players(RecordingTeam& side, const std::vector<float>& xs, bool firstIsKeeper = true);
    void BallAt(float x, float z = 30.0f) { ball->SetPosition({x, 0.11f, z}); }
    float LineX(const Engine::Ref<Engine::Object>& marker) const {
        return marker->GetTransform().Position().x;
    }
    void SetFlags(Halvex::MatchEngine::MatchStatus s) { manager->MatchFlags = static_cast<std::uint32_t>(s); }

    std::vector<std::string> journal;
    Halvex::MatchEngine::MatchManager* manager = nullptr;
    RecordingTeam* home = nullptr;
    RecordingTeam* away = nullptr;
    Halvex::MatchEngine::Balls::Ball* ball = nullptr;
};

} // namespace Halvex::Tests
