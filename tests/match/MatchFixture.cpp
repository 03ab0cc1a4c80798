/*
 * Builds the small match that the tests drive: one root object holds the manager, markers, goals,
 * both sides and the ball, and the manager is wired to each of them. Both sides write to one
 * shared journal, so entries appear in call order. The constructor leaves the sides without
 * players; a test adds them through Players.
 */
#include "tests/match/MatchFixture.h"

namespace Halvex::Tests {

using namespace Halvex::MatchEngine;

MatchFixture::MatchFixture() {
    World().GetClock().SetTimeScale(1.5f);
    auto& root = Make("Match");
    manager = &root.AddComponent<MatchManager>();
    auto marker = [&](const char* name, float x) {
        auto& m = Make(name, &root);
        m.GetTransform().SetPosition({x, 0.0f, 30.0f});
        return Engine::Ref<Engine::Object>(&m);
    };
    manager->offsideLine1 = marker("OffsideLine1", 0.0f);
    manager->offsideLine2 = marker("OffsideLine2", 100.0f);
    manager->densityPoint1 = marker("Density1", 50.0f);
    manager->densityPoint2 = marker("Density2", 50.0f);

    auto& net1 = Make("GoalNet1", &root).AddComponent<GoalNet>();
    net1.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
    auto& net2 = Make("GoalNet2", &root).AddComponent<GoalNet>();
    net2.GetTransform().SetPosition({100.0f, 0.0f, 30.0f});
    manager->goalNet1 = &net1;
    manager->goalNet2 = &net2;

    home = &Make("Team1", &root).AddComponent<RecordingTeam>();
    home->TeamId = 0;
    home->journal = &journal;
    away = &Make("Team2", &root).AddComponent<RecordingTeam>();
    away->TeamId = 1;
    away->journal = &journal;
    manager->GameTeam1 = home;
    manager->GameTeam2 = away;

    ball = &Make("Ball", &root).AddComponent<Balls::Ball>();
    manager->ball = ball;
    // This has to come after the ball is created, because BallAt writes through the ball pointer.
    BallAt(50.0f);
}

std::vector<Players::PlayerBase*> MatchFixture::Players(RecordingTeam& side, const std::vector<float>& xs,
                                                        bool firstIsKeeper) {
    std::vector<std::unique_ptr<Players::PlayerBase>> made;
    for (size_t i = 0; i < xs.size(); ++i) {
        auto p = std::make_unique<Players::PlayerBase>();
        auto& body = Make("Player" + std::to_string(side.TeamId) + "_" + std::to_string(i));
        body.GetTransform().SetPosition({xs[i], 0.0f, 30.0f});
        p->body = &body;
        p->IsGK = firstIsKeeper && i == 0;
        made.push_back(std::move(p));
    }
    // Ownership of the players moves to the side here, so the returned raw pointers are borrowed
    // from it and must not be deleted by a test.
    side.SetPlayers(std::move(made));
    return side.GamePlayers();
}

} // namespace Halvex::Tests
