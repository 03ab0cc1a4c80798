#pragma once
/// A keeper on a 100 × 60 pitch: his side's goal at x = 0 facing +x (or, mirrored, at x = 100
/// facing −x), the other goal opposite, a ball with a body but no gravity, teammates and
/// opponents placed by the test. The bodies record where they were sent and can be told to
/// arrive at once. The frame is a quarter second unless the test asks for another, so game times
/// are exact sums.

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/MatchTeam.h"
#include "match/balls/Ball.h"
#include "match/tactics/BehaviourPreset.h"
#include "match/tactics/ManagerTactics.h"
#include "match/tactics/TacticPreset.h"
#include "match/tactics/TeamTactics.h"
#include "players/behaviours/BaseBehaviour.h"
#include "players/positions/GK.h"
#include "tests/players/PlayerTestKit.h"
#include "tests/support/HeadlessWorld.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Halvex::Tests {

/// The fake body, also keeping the last steering request; with `arrives` it is at the target at
/// once (and says so on the next request).
class KeeperBody : public FakeBody {
public:
    bool arrives = false;
    int moveRequests = 0;
    Engine::Vector3 moveTarget{0.0f};
    bool moveFacing = false;
    MovementType moveType = MovementType::Relax;

    bool MoveTo(float deltaTime, const Engine::Vector3& target, bool faceTowards,
                MovementType type) override {
        ++moveRequests;
        moveTarget = target;
        moveFacing = faceTowards;
        moveType = type;
        const bool there = FakeBody::MoveTo(deltaTime, target, faceTowards, type);
        if (arrives && !there) {
            SetInstantPosition(target);
        }
        return there;
    }
};

/// Draws from a script: each queued value is handed out once, then the generator's own bits.
class ScriptedDraws {
public:
    ScriptedDraws()
        : source_([this]() {
              if (queue_.empty()) {
                  return static_cast<std::uint32_t>(0x9E3779B9u * ++fallback_);
              }
              const std::uint32_t bits = queue_.front();
              queue_.pop_front();
              return bits;
          }) {}
    /// The next integer draw in [0, 100) comes out at `roll`.
    ScriptedDraws& Roll(int roll) {
        queue_.push_back(RollBits(roll));
        return *this;
    }
    /// The next float draw comes out at its lower (0) or upper (1) end.
    ScriptedDraws& Low() {
        queue_.push_back(0u);
        return *this;
    }
    ScriptedDraws& High() {
        queue_.push_back(0xFFFFFFFFu);
        return *this;
    }

private:
    std::deque<std::uint32_t> queue_;
    std::uint32_t fallback_ = 0;
    Engine::Random::ScopedTestSource source_;
};

class KeeperFixture : public HeadlessWorld {
protected:
    static constexpr int FIELD_X = 100;
    static constexpr int FIELD_Y = 60;
    static constexpr float FRAME = 0.25f;

    explicit KeeperFixture(bool mirrored = false, double frameSeconds = FRAME) : HeadlessWorld(frameSeconds) {
        Engine::ObjectTemplates::Register(PlayerAssets::BODY_TEMPLATE, []() -> Engine::Object& {
            Engine::Object& o = Engine::Object::Create("KeeperBody");
            o.AddComponent<KeeperBody>();
            return o;
        });
        homeSide = &Make("Home").AddComponent<MatchEngine::GameTeam>();
        homeSide->Team = std::make_shared<MatchEngine::MatchTeam>();
        homeSide->Team->AILevel = Data::AILevel::Legendary;
        awaySide = &Make("Away").AddComponent<MatchEngine::GameTeam>();
        awaySide->Team = std::make_shared<MatchEngine::MatchTeam>();
        OneChaser(*homeSide);
        OneChaser(*awaySide);

        ownGoal = &Goal("OwnGoal", mirrored ? 100.0f : 0.0f, mirrored ? -1.0f : 1.0f);
        otherGoal = &Goal("OtherGoal", mirrored ? 0.0f : 100.0f, mirrored ? 1.0f : -1.0f);

        auto& ballObject = Make("Ball");
        ballBody = &ballObject.AddComponent<Engine::Physics::RigidBody>();
        ballBody->SetUseGravity(false);
        ball = &ballObject.AddComponent<MatchEngine::Balls::Ball>();
        ball->SetPosition({50.0f, 0.0f, 30.0f});

        team.push_back(nullptr);
        MakeKeeper(50);
    }

    /// A new keeper with every skill at `skills`, one metre out in front of the middle of his goal.
    void MakeKeeper(int skills) {
        ball->ForgetPlayers();
        if (keeper) {
            keeper->Dispose();
        }
        keeper = std::make_unique<MatchEngine::Players::Positions::GK>(
            homeSide, PlayerAssets::Card(Data::Positions::GK, 1, skills), nullptr);
        keeper->SetPosition(OnPitch(1.0f, 30.0f));
        // In play, as after the kick-off placement.
        Body().physics = true;
        // The positioning mistake stays where the test puts it.
        keeper->nextPositionMistakeCalculation = 1.0e9f;
        team[0] = keeper.get();
    }

    /// The side's tactics send one player after a loose ball.
    static void OneChaser(MatchEngine::GameTeam& side) {
        namespace T = MatchEngine::Tactics;
        T::BehaviourPreset preset;
        preset.howManyPlayersWillChaseTheBall = Engine::KeyframeCurve{{0.0f, 1.0f}};
        T::TacticPreset tactic;
        tactic.behaviours.Entries.push_back({T::TeamBehaviour::BallChasing, preset});
        auto manager = std::make_shared<T::ManagerTactics>();
        manager->Presets.Entries.push_back({T::TacticPresetTypes::Balanced, tactic});
        auto tactics = std::make_shared<T::TeamTactics>();
        tactics->managerTactics = manager;
        side.Team->TeamTactics = tactics;
    }

    /// Writes a tuning asset and makes the next read load it afresh.
    void WriteAsset(const std::string& path, const std::string& json) {
        assets.root.Write(path, json);
        Engine::ResourceStore::SetRoot(assets.root.Path());
        PlayerAssets::Forget();
    }

    MatchEngine::GoalNet& Goal(const std::string& name, float x, float facing) {
        auto& goal = Make(name).AddComponent<MatchEngine::GoalNet>();
        goal.GetTransform().SetPosition({x, 0.0f, 30.0f});
        goal.GetTransform().SetRotation(Engine::LookRotation({facing, 0.0f, 0.0f}));
        return goal;
    }

    /// `x` metres out from the own goal line (mirrored with the goals), at `z`.
    Engine::Vector3 OnPitch(float x, float z) const {
        return ownGoal->Direction().x > 0.0f ? Engine::Vector3(x, 0.0f, z)
                                             : Engine::Vector3(static_cast<float>(FIELD_X) - x, 0.0f, z);
    }

    /// A field player of the keeper's side (or the other) standing at `at`.
    ListedPlayer& Teammate(const Engine::Vector3& at) { return Add(*homeSide, at, team); }
    ListedPlayer& Opponent(const Engine::Vector3& at) { return Add(*awaySide, at, them); }

    /// The keeper's upkeep and his behaviours' context for a tick at game time `time`.
    void Tick(float time) {
        MatchEngine::Players::TickContext tick;
        tick.time = time;
        tick.deltaTime = FRAME;
        tick.fieldEndX = FIELD_X;
        tick.fieldEndY = FIELD_Y;
        tick.teamBehaviour = MatchEngine::Tactics::TeamBehaviour::BallChasing;
        tick.offsideLine = 50.0f;
        tick.ourOffsideLine = 50.0f;
        tick.ball = ball;
        tick.goalNet = ownGoal;
        tick.targetGoalNet = otherGoal;
        tick.teammates = team;
        tick.opponents = them;
        for (MatchEngine::Players::Behaviours::BaseBehaviour* b : keeper->Behaviours()) {
            b->SetBehaviour(*keeper, tick);
        }
        keeper->Behave(tick);
    }
    /// A tick at the current game time.
    void Tick() { Tick(Engine::Time::GameTime()); }

    /// The keeper's behaviour of class `B`; fails the test when his list has none.
    template <class B> B& Behaviour() {
        for (MatchEngine::Players::Behaviours::BaseBehaviour* b : keeper->Behaviours()) {
            if (auto* found = dynamic_cast<B*>(b)) {
                return *found;
            }
        }
        ADD_FAILURE() << "the keeper has no such behaviour";
        throw std::runtime_error("missing behaviour");
    }

    KeeperBody& Body() const { return *dynamic_cast<KeeperBody*>(keeper->PlayerController()); }
    static KeeperBody& BodyOf(MatchEngine::Players::PlayerBase& p) {
        return *dynamic_cast<KeeperBody*>(p.PlayerController());
    }

    /// The ball comes to the keeper's hands from a shot by an opponent (or from `lastHolder`).
    void Catch(MatchEngine::Players::PlayerBase* lastHolder) {
        ball->LastHolder = lastHolder;
        ball->Hold(keeper.get());
    }

    PlayerAssets assets;
    MatchEngine::GameTeam* homeSide = nullptr;
    MatchEngine::GameTeam* awaySide = nullptr;
    MatchEngine::GoalNet* ownGoal = nullptr;
    MatchEngine::GoalNet* otherGoal = nullptr;
    Engine::Physics::RigidBody* ballBody = nullptr;
    MatchEngine::Balls::Ball* ball = nullptr;
    std::unique_ptr<MatchEngine::Players::Positions::GK> keeper;
    std::vector<MatchEngine::Players::PlayerBase*> team;
    std::vector<MatchEngine::Players::PlayerBase*> them;

private:
    ListedPlayer& Add(MatchEngine::GameTeam& side, const Engine::Vector3& at,
                      std::vector<MatchEngine::Players::PlayerBase*>& list) {
        auto p = std::make_unique<ListedPlayer>(
            side, PlayerAssets::Card(Data::Positions::CB, static_cast<int>(players_.size()) + 2),
            std::vector<std::unique_ptr<MatchEngine::Players::Behaviours::BaseBehaviour>>{});
        p->SetPosition(at);
        p->Body().physics = true;
        list.push_back(p.get());
        players_.push_back(std::move(p));
        return *players_.back();
    }

    std::vector<std::unique_ptr<ListedPlayer>> players_;
};

} // namespace Halvex::Tests
