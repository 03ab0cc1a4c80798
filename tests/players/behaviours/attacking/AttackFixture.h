#pragma once
/// A small match for the ball holder's decisions: a manager on a 100 x 60 pitch, the home side
/// attacking the goal at x = 100 and the away side the goal at x = 0, both goals with posts and
/// aiming points, the ball, and tuning whose curves are flat or straight so a test can work the
/// numbers out by hand. Players have recording bodies; a body can be told not to face yet or to
/// refuse a kick.

#include "engine/assets/ResourceStore.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "framework/engineoptions/EngineOptions_ShootingSettings.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/MatchManager.h"
#include "match/MatchTeam.h"
#include "match/balls/Ball.h"
#include "players/TickContext.h"
#include "players/behaviours/BaseBehaviour.h"
#include "tests/players/PlayerTestKit.h"
#include "tests/support/HeadlessWorld.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Halvex::Tests {

/// A recording body that may still be turning or may refuse the kick animation.
class AttackBody : public FakeBody {
public:
    bool faces = true;
    bool refusesKicks = false;
    int looks = 0;
    bool LookTo(float deltaTime, const Engine::Vector3& direction) override {
        FakeBody::LookTo(deltaTime, direction);
        ++looks;
        return faces;
    }
    bool HitBall(const Engine::Vector3& velocity,
                 Halvex::MatchEngine::Players::PlayerAnimatorVariable request,
                 Halvex::MatchEngine::Players::PlayerAnimatorVariable& result, float holdTime,
                 bool disableVolley) override {
        if (refusesKicks) {
            return false;
        }
        return FakeBody::HitBall(velocity, request, result, holdTime, disableVolley);
    }
};

/// A player whose keeper's dive the test switches.
class AttackPlayer : public ListedPlayer {
public:
    using ListedPlayer::ListedPlayer;
    bool diving = false;
    bool IsOnJump() const override { return diving; }
    AttackBody& Body() const { return dynamic_cast<AttackBody&>(*PlayerController()); }
};

class AttackFixture : public HeadlessWorld {
protected:
    static constexpr const char* BODY_TEMPLATE = "Test/AttackBody";

    AttackFixture() {
        Engine::ObjectTemplates::Register(BODY_TEMPLATE, []() -> Engine::Object& {
            Engine::Object& o = Engine::Object::Create("AttackBody");
            o.AddComponent<AttackBody>();
            return o;
        });
        assets.root.Write("Singletons/PlayerBodyTemplate",
                          std::string(R"({"$type": "PlayerBodyTemplate", "PlayerController": {"$asset": ")") +
                              BODY_TEMPLATE + "\"}}");
        WriteSettings();
        assets.root.Write("Singletons/EngineOptions_ShootingSettings",
                          R"({"$type": "EngineOptions_ShootingSettings",
                              "shootPowerModByAngleFree": {"linear": [[0, 0.5], [45, 1]]}})");
        Forget();

        auto& root = Make("Match");
        manager = &root.AddComponent<Halvex::MatchEngine::MatchManager>();
        manager->MatchFlags = static_cast<std::uint32_t>(Halvex::MatchEngine::MatchStatus::Playing);
        ownGoal = &Goal(root, "GoalNet1", 0.0f, 90.0f);
        targetGoal = &Goal(root, "GoalNet2", 100.0f, -90.0f);
        manager->goalNet1 = ownGoal;
        manager->goalNet2 = targetGoal;
        home = &Make("Home", &root).AddComponent<Halvex::MatchEngine::GameTeam>();
        home->TeamId = 0;
        home->Team = std::make_shared<Halvex::MatchEngine::MatchTeam>();
        away = &Make("Away", &root).AddComponent<Halvex::MatchEngine::GameTeam>();
        away->TeamId = 1;
        away->Team = std::make_shared<Halvex::MatchEngine::MatchTeam>();
        manager->GameTeam1 = home;
        manager->GameTeam2 = away;
        ball = &Make("Ball", &root).AddComponent<Halvex::MatchEngine::Balls::Ball>();
        manager->ball = ball;
    }
    ~AttackFixture() override { Forget(); }

    /// Flat, readable tuning: the run's lead by 1, the secure angle 20°, no distance addition,
    /// lofted balls up to 5 m backward, blockers approved beyond 5 m of passer and point, pass
    /// power falling from 1 at 0° to 0.5 at 90° times the distance, pass speed factor 2, 2 m
    /// beyond a long pass, shot chance 25 × tolerance, shots at unit scale; the options "AtFeet"
    /// (priority 1, both kinds), "Lead" (one second of run, priority 2, short only) and "ToGoal"
    /// (a fifth of the way to the goal, running forward only, long only). The fields of the JSON
    /// object `patch` replace or add to these.
    void WriteSettings(const std::string& patch = "{}") {
        nlohmann::json settings = nlohmann::json::parse(R"({"$type": "EngineSettings",
            "PassingAngleCurve": {"linear": [[0, 1], [1, 1]]},
            "CanSeeSecureAngleModifierByBallProgressCurve": {"linear": [[0, 1], [1, 1]]},
            "CanSeeThreadDistanceAdditionByBallProgress": {"linear": [[0, 0], [1, 0]]},
            "CanSeeAngleModByDistanceCurve": {"linear": [[0, 1], [100, 1]]},
            "CrossingBehindDistanceByFieldProgress": {"linear": [[0, 5], [1, 5]]},
            "PassingCrossBlockApproveDistanceToPasserByDistance": {"linear": [[0, 5], [100, 5]]},
            "PassingCrossBlockApproveDistanceToTargetByDistance": {"linear": [[0, 5], [100, 5]]},
            "PassPowerByPassAngleCurve": {"linear": [[0, 1], [90, 0.5]]},
            "PassPowerByAngledPassDistanceCurve": {"linear": [[0, 0], [100, 100]]},
            "PassPowerReceiverSpeedCurve": {"linear": [[0, 2], [100, 2]]},
            "CrossTargetAdditionNormalByDistance": {"linear": [[0, 2], [100, 2]]},
            "AI_ShootToleranceDistanceCurveMod": {"linear": [[0, 1], [100, 1]]},
            "AI_ShootToleranceDividerAngleCurveMod": {"linear": [[0, 1], [180, 1]]},
            "AI_DistanceToAngleCurveMod": {"linear": [[0, 1], [100, 1]]},
            "ShootPowerByDistanceCurve": {"linear": [[0, 1], [100, 1]]},
            "ShootPowerBySkillCurve": {"linear": [[0, 1], [1, 1]]},
            "ShootErrorRemoveByDistance": {"linear": [[0, 1], [100, 1]]},
            "ThroughtPassOptions": [
              {"Name": "AtFeet", "IsEnabled": true, "Priority": 1, "PassTypes": ["ShortPass", "LongPass"]},
              {"Name": "Lead", "IsEnabled": true, "Priority": 2, "TakerVelocityMultiplier": 1,
               "PassTypes": ["ShortPass"]},
              {"Name": "ToGoal", "IsEnabled": true, "Priority": 0, "ToAttackMultiplier": 0.2,
               "OnlyWhenRunningForward": true, "PassTypes": ["LongPass"]},
              {"Name": "Unused", "IsEnabled": false, "Priority": 9}
            ]})");
        settings.merge_patch(nlohmann::json::parse(patch));
        assets.root.Write("Singletons/EngineSettings", settings.dump());
        // Setting the root again drops the assets read so far, so the new file is read.
        Engine::ResourceStore::SetRoot(assets.root.Path());
        Forget();
    }

    static void Forget() {
        PlayerAssets::Forget();
        Halvex::MatchEngine::EngineOptions::EngineOptions_ShootingSettings::ForgetCurrentForTests();
    }

    /// A goal on the line x at z = 30 whose middle faces the pitch (yawed by `yaw`), with posts
    /// 3.66 m either side and aiming points at the posts' insides and the middle.
    Halvex::MatchEngine::GoalNet& Goal(Engine::Object& root, const std::string& name, float x, float yaw) {
        auto& goal = Make(name, &root).AddComponent<Halvex::MatchEngine::GoalNet>();
        goal.GetTransform().SetPosition({x, 0.0f, 30.0f});
        auto& middle = Make(name + "Middle", &root);
        middle.GetTransform().SetPosition({x, 0.0f, 30.0f});
        middle.GetTransform().SetRotation(Engine::AngleAxis(yaw, {0.0f, 1.0f, 0.0f}));
        goal.middlePoint = Engine::Ref<Engine::Object>(&middle);
        auto at = [&](const std::string& n, float z, float y) {
            auto& o = Make(name + n, &root);
            o.GetTransform().SetPosition({x, y, z});
            return Engine::Ref<Engine::Object>(&o);
        };
        goal.leftLimit = at("Left", 26.34f, 0.0f);
        goal.rightLimit = at("Right", 33.66f, 0.0f);
        goal.goalPoints = {at("Point0", 30.0f, 1.0f)};
        return goal;
    }

    /// A player of `side` at `at` with every skill at `skills`, attacking the other side's goal,
    /// physics on, standing. Call `Seat` once all players are made.
    AttackPlayer& Player(Halvex::MatchEngine::GameTeam& side, const Engine::Vector3& at,
                         Halvex::Data::Positions position = Halvex::Data::Positions::CM, int skills = 50) {
        auto p = std::make_unique<AttackPlayer>(
            side, PlayerAssets::Card(position, static_cast<int>(made_.size()) + 1, skills),
            std::vector<std::unique_ptr<Halvex::MatchEngine::Players::Behaviours::BaseBehaviour>>{});
        AttackPlayer& player = *p;
        player.Body().physics = true;
        player.SetPosition(at);
        player.IsGK = position == Halvex::Data::Positions::GK;
        const bool homeSide = &side == home;
        player.toGoalXDirection = homeSide ? 1.0f : -1.0f;
        player.TargetGoalNet = homeSide ? targetGoal->Position() : ownGoal->Position();
        player.PlayerFieldProgress = homeSide ? at.x / 100.0f : 1.0f - at.x / 100.0f;
        made_.push_back({&side, std::move(p)});
        return player;
    }
    /// Hands the players made so far to their sides (the search reads the opponents from there);
    /// once per test, since a side takes its players over afresh.
    void Seat() {
        for (auto* side : {home, away}) {
            std::vector<std::unique_ptr<Halvex::MatchEngine::Players::PlayerBase>> players;
            for (auto& [s, p] : made_) {
                if (s == side && p) {
                    players.push_back(std::move(p));
                }
            }
            side->SetPlayers(std::move(players));
        }
    }
    static void Runs(AttackPlayer& p, const Engine::Vector3& direction, float speed) {
        p.Body().direction = direction;
        p.Body().moveSpeed = speed;
    }
    /// `p` takes the ball at his feet.
    void Holds(AttackPlayer& p) {
        ball->HolderPlayer = &p;
        p.IsHoldingBall = true;
        ball->SetPosition(p.Position() + Engine::Vector3(0.0f, 0.11f, 0.0f));
    }

    /// Hands `behaviour` the home holder's tick: both sides' players, both goals, the ball.
    void Tick(Halvex::MatchEngine::Players::Behaviours::BaseBehaviour& behaviour,
              Halvex::MatchEngine::Players::PlayerBase& player) {
        Halvex::MatchEngine::Players::TickContext tick;
        tick.time = Engine::Time::GameTime();
        tick.deltaTime = 0.02f;
        tick.fieldEndX = 100;
        tick.fieldEndY = 60;
        tick.matchStatus = manager->MatchFlags;
        tick.ball = ball;
        const bool homeSide = player.team == home;
        tick.goalNet = homeSide ? ownGoal : targetGoal;
        tick.targetGoalNet = homeSide ? targetGoal : ownGoal;
        tick.teammates = (homeSide ? home : away)->GamePlayers();
        tick.opponents = (homeSide ? away : home)->GamePlayers();
        behaviour.SetBehaviour(player, tick);
    }

    PlayerAssets assets;
    Halvex::MatchEngine::MatchManager* manager = nullptr;
    Halvex::MatchEngine::GoalNet* ownGoal = nullptr;
    Halvex::MatchEngine::GoalNet* targetGoal = nullptr;
    Halvex::MatchEngine::GameTeam* home = nullptr;
    Halvex::MatchEngine::GameTeam* away = nullptr;
    Halvex::MatchEngine::Balls::Ball* ball = nullptr;

private:
    std::vector<std::pair<Halvex::MatchEngine::GameTeam*, std::unique_ptr<AttackPlayer>>> made_;
};

} // namespace Halvex::Tests
