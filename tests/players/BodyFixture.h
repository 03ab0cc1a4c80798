#pragma once
/// Players with a real body: a template with the CodeBasedController, a rigid body and a capsule,
/// the animator companion, and a model below it with the humanoid bones, the shipped player animator
/// controller, the event receiver and the three ball points. The tuning assets are written by the fixture so
/// that turning, first touches and kicks follow numbers the tests can reason about.

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanBone.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "framework/database/PlayerEntry.h"
#include "match/GameTeam.h"
#include "match/MatchManager.h"
#include "match/MatchStatus.h"
#include "match/MatchTeam.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"
#include "players/playercontroller/CodeBasedController.h"
#include "players/playercontroller/PlayerAnimator.h"
#include "players/playercontroller/PlayerBallPoint.h"
#include "players/playercontroller/PlayerEventReceiver.h"
#include "tests/engine/animation/AnimationFixture.h"
#include "tests/players/PlayerTestKit.h"
#include "tests/support/HeadlessWorld.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace Halvex::Tests {

class BodyTest : public HeadlessWorld {
public:
    static constexpr const char* BODY_TEMPLATE = "Test/CodeBody";
    using Controller = Halvex::MatchEngine::Players::PlayerController::CodeBasedController;

protected:
    BodyTest() {
        std::filesystem::copy(std::filesystem::path(Engine::ResourceStore::DefaultRoot()) / "Animation",
                              root_.Path() / "Animation",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        Engine::ObjectTemplates::Register(BODY_TEMPLATE, &BodyTest::BuildBody);
        // The shipped tuning, with hardness 3 × 3 + 1 = 10 (an agility of 50 turns at a rate of 5
        // per second), a first-touch difficulty of 70 everywhere, a flat pass-speed curve and the
        // skill modifiers of a new asset (a top speed of 80 runs 4 m/s).
        const std::filesystem::path shipped = Engine::ResourceStore::DefaultRoot();
        std::filesystem::copy(shipped / "Singletons", root_.Path() / "Singletons",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        Patch("Singletons/EngineSettings", R"({
            "AgileToDirectionAngleDifferencyHardness": {"linear": [[0, 3], [180, 3]]},
            "AgileToDirectionMoveSpeedHardness": {"linear": [[0, 3], [10, 3]]},
            "BallControlHeightMultiplierCurve": {"linear": [[0, 1], [5, 1]]},
            "BallControlDifficultyCurveByImpactPulseCurve": {"linear": [[0, 70], [2, 70]]},
            "PassPowerReceiverSpeedCurve": {"linear": [[0, 1], [100, 1]]},
            "TopSpeedModifier": 0.05, "AccerelationModifier": 0.05, "AgilityModifier": 1,
            "DribbleModifier": 1, "StrengthModifier": 1})");
        Patch("Singletons/EngineOptions_BallHitAnimations",
              R"({"BallHitActionBlockers": ["Tackling"], "Header_VelMulti": 0.5})");
        root_.Write("Singletons/PlayerBodyTemplate",
                    std::string(R"({"$type": "PlayerBodyTemplate", "PlayerController": {"$asset": ")") +
                        BODY_TEMPLATE + "\"}}");
        PlayerAssets::Forget();

        Engine::Object& m = Make("MatchManager");
        manager = &m.AddComponent<Halvex::MatchEngine::MatchManager>();
        manager->MatchFlags = static_cast<std::uint32_t>(Halvex::MatchEngine::MatchStatus::Playing);
        ball = &Make("Ball").AddComponent<Halvex::MatchEngine::Balls::Ball>();
        ball->SetPosition({50.0f, 0.1f, 30.0f});
        home = &Make("Home").AddComponent<Halvex::MatchEngine::GameTeam>();
        home->Team = std::make_shared<Halvex::MatchEngine::MatchTeam>();
        away = &Make("Away").AddComponent<Halvex::MatchEngine::GameTeam>();
        away->Team = std::make_shared<Halvex::MatchEngine::MatchTeam>();
    }
    ~BodyTest() override { PlayerAssets::Forget(); }

    /// Overwrites the fields of `patch` in the asset file at `path` (without extension).
    void Patch(const std::string& path, const std::string& patch) {
        const std::filesystem::path file = root_.Path() / (path + ".json");
        std::ifstream in(file);
        nlohmann::json asset = nlohmann::json::parse(in);
        asset.merge_patch(nlohmann::json::parse(patch));
        root_.Write(path, asset.dump());
    }

    static Engine::Object& BuildBody() {
        Engine::Object& root = Engine::Object::Create("PlayerBody");
        root.AddComponent<Engine::Physics::RigidBody>();
        root.AddComponent<Engine::Physics::CapsuleCollider>();
        Engine::Object& model = Engine::Object::Create("Model", &root);
        AddHumanoidBones(model);
        auto controller =
            Engine::ResourceStore::Get<Engine::AnimatorController>("Animation/PlayerController");
        model.AddComponent<Engine::Animator>(controller);
        model.AddComponent<Halvex::MatchEngine::Players::PlayerController::PlayerEventReceiver>();
        auto& points = model.AddComponent<Halvex::MatchEngine::Players::PlayerController::PlayerBallPoint>();
        Engine::Object& feet = Engine::Object::Create("BallPointNormal", &model);
        feet.GetTransform().SetLocalPosition({0.0f, 0.11f, 0.4f});
        points.ballPoints[2] = Engine::Ref<Engine::Object>(&feet);
        root.AddComponent<Halvex::MatchEngine::Players::PlayerController::PlayerAnimator>();
        root.AddComponent<Controller>();
        return root;
    }

    /// A player of `side` (home or away) with every raw skill at `skills`, 180 cm and `weight` kg.
    std::unique_ptr<Halvex::MatchEngine::Players::PlayerBase>
    Player(Halvex::MatchEngine::GameTeam* side, int skills = 50,
           Halvex::Data::Positions position = Halvex::Data::Positions::ST, int weight = 80) {
        auto card = PlayerAssets::Card(position, 9, skills);
        card->Player->weight = weight;
        card->Player->height = 180;
        return std::make_unique<Halvex::MatchEngine::Players::PlayerBase>(side, card, nullptr);
    }
    static Controller& Body(Halvex::MatchEngine::Players::PlayerBase& p) {
        return *dynamic_cast<Controller*>(p.PlayerController());
    }
    static Engine::Animator& Anim(Halvex::MatchEngine::Players::PlayerBase& p) {
        return *p.body.Get()->GetComponentInChildren<Engine::Animator>(true);
    }

    Halvex::MatchEngine::MatchManager* manager = nullptr;
    Halvex::MatchEngine::Balls::Ball* ball = nullptr;
    Halvex::MatchEngine::GameTeam* home = nullptr;
    Halvex::MatchEngine::GameTeam* away = nullptr;

private:
    TempResourceRoot root_;
};

} // namespace Halvex::Tests
